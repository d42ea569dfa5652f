// Whole runs of the reader through the headless host: start-up errors,
// switches, the data file put back, the quit screen and the settings file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <fcntl.h>

#include <cstdio>

#include "support/rig.h"
#include "format/codepage.h"
#include "session/session.h"
#include "shell/shell.h"

namespace {

using namespace vktest;

// The code stays -1 unless the process exits by itself, so a crash can't pass for an expected exit
// code.
struct RunResult {
  int code = -1;
  std::string out;
};

// Runs the reader in the current directory with a script.
RunResult RunVk14(const std::string& script, const std::string& options = "") {
  WriteBytes("script.txt", std::vector<uint8_t>(script.begin(), script.end()));
  // The options go in unquoted, so the shell splits "NOSOUND NOXMS" into two arguments. Only
  // standard output is captured; standard error is dropped.
  const std::string command =
      std::string("'") + VK14_BINARY +
      "' --headless --timeout 60 --issue-table VK#14.TBL --play script.txt --drive-c cdrive " + options +
      " 2>/dev/null";
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The reader's own texts are stored in code page 852, while the captured output is compared as
// UTF-8.
std::string Text(const char* magazine_bytes) { return vk::Utf8FromCp852(magazine_bytes); }

const std::string kBanner = Text(vk::ConsoleBanner);
const std::string kMotto = "Az igazság felismeréséhez néha inkább bátorság kell, nem lángész...";
// Past the logo effect, one key for the viewer, yes to the exit question.
const std::string kReadAndLeave = "wait 15000\nkey Enter\nwait 100\nkey i\n";

class ShellRun : public ::testing::Test {
 protected:
  // The order matters to the size checks: SEARCH.TXT is entry 3 here, so tests that keep this
  // issue use offset(3).
  ShellRun()
      : issue_({{"FOMENU.TXT", Pattern(300, 1)},
                {"MENUKEP.PCX", Pattern(40, 2)},
                {"DATA.BIN", Pattern(70001, 3)},
                {"SEARCH.TXT", LeftSearchPage(500)}}) {
    issue_.WriteTable("VK#14.TBL");
    fs::create_directories("cdrive");
  }
  uintmax_t DatSize() const { return fs::file_size(FixtureIssue::kDat); }

  TempDir dir_;
  FixtureIssue issue_;
};

TEST_F(ShellRun, StartUpErrorsEndWithTheirCodes) {
  {
    // The data file stays missing for the second block as well. Getting code 5 there instead of 3
    // shows that the display is checked before the data file.
    fs::remove(FixtureIssue::kDat);
    const RunResult r = RunVk14(kReadAndLeave);
    EXPECT_EQ(r.code, 3);
    // The folder looked in and how to start the demo issue follow.
    EXPECT_EQ(r.out, kBanner + "\n\nHIBA: Hiányzik a .DAT file!\nItt kerestem: " +
                         fs::current_path().string() + " - a demó számhoz: sh scripts/run-reader.sh\n");
  }
  {
    // Before the banner: only the error's own line.
    const RunResult r = RunVk14(kReadAndLeave, "--no-display");
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.out, Text(vk::ErrorMessage(5)) + "\n");
  }
}

TEST_F(ShellRun, BuffersNeedMoreThan30000BytesEach) {
  // The limit lies between 60000, which still ends with code 2, and 60001, which runs through.
  // 30001 bytes fail too, so having room for one buffer is not enough.
  const std::pair<const char*, int> cases[] = {{"30000", 2}, {"30001", 2}, {"60000", 2}, {"60001", 0}};
  for (auto [bytes, code] : cases) {
    const RunResult r = RunVk14(kReadAndLeave, std::string("--mem-free ") + bytes + " NOXMS NOANIM NOSOUND");
    EXPECT_EQ(r.code, code) << bytes;
    if (code == 2) {
      EXPECT_EQ(r.out, kBanner + "\n\n" + Text(vk::ErrorMessage(2)) + "\n") << bytes;
    }
  }
}

TEST_F(ShellRun, DataFileIsCutBehindALeftSearchPageOnlyWithoutXms) {
  // Switch words anywhere in any argument, in any case.
  for (const char* args : {"NOSOUND NOXMS", "nosound /noxms", "xnoxmsx NOANIM nosound", "NOSOUND+NOXMS",
                           "noanim NoXms NOSOUND"}) {
    // Each run cuts the data file, so it is built again for every set of arguments, and the table
    // is written again to go with it. This issue has three entries, which makes SEARCH.TXT entry
    // 2.
    issue_ = FixtureIssue({{"FOMENU.TXT", Pattern(300, 1)},
                           {"DATA.BIN", Pattern(70001, 3)},
                           {"SEARCH.TXT", LeftSearchPage(500)}});
    issue_.WriteTable("VK#14.TBL");
    const RunResult r = RunVk14(kReadAndLeave, args);
    EXPECT_EQ(r.code, 0) << args;
    EXPECT_EQ(r.out.find("XMS"), std::string::npos) << args << r.out;
    // The cut leaves two bytes of the search entry: the file ends at the entry's offset plus 2.
    EXPECT_EQ(DatSize(), static_cast<uintmax_t>(issue_.offset(2)) + 2) << args;
  }
  // A data file as built keeps every byte in both modes; with the XMS copy
  // a left search page stays too.
  for (const bool left : {false, true}) {
    for (const char* args : {"NOSOUND NOANIM NOXMS", "NOSOUND NOANIM"}) {
      // A left page without XMS is the case that gets cut, covered by the loop above. Three
      // combinations remain, and in each the file must stay the same byte for byte.
      if (left && std::string(args).find("NOXMS") != std::string::npos) continue;
      issue_ = FixtureIssue({{"FOMENU.TXT", Pattern(300, 1)},
                             {"DATA.BIN", Pattern(70001, 3)},
                             {"SEARCH.TXT", left ? LeftSearchPage(500) : Pattern(500, 4)}});
      issue_.WriteTable("VK#14.TBL");
      const auto before = ReadBytes(FixtureIssue::kDat);
      const RunResult r = RunVk14(kReadAndLeave, args);
      EXPECT_EQ(r.code, 0) << args;
      EXPECT_EQ(ReadBytes(FixtureIssue::kDat), before) << args << (left ? " left page" : "");
    }
  }
  // Runs once more on the issue left by the last round, this time to see that the XMS loading line
  // is printed.
  const RunResult r = RunVk14(kReadAndLeave, "NOSOUND NOANIM");
  EXPECT_NE(r.out.find("Az adatok feltöltése az XMS memóriába: ["), std::string::npos) << r.out;
}

TEST_F(ShellRun, NormalEndShowsTheQuitScreenAndWritesSettings) {
  // The reader has to run with a data file it may not write to, and the last check wants the write
  // permission still off afterwards.
  fs::permissions(FixtureIssue::kDat, fs::perms::owner_write, fs::perm_options::remove);  // read-only
  const RunResult r = RunVk14(kReadAndLeave, "NOXMS NOANIM NOSOUND");
  EXPECT_EQ(r.code, 0);
  // The banner comes twice, once at the start and once on the quit screen, where the motto follows
  // it.
  EXPECT_EQ(r.out, kBanner + "\n\n" + kBanner + "\n\n" + kMotto + "\n");
  EXPECT_EQ(fs::file_size("VK#14.CFG"), 772u);
  EXPECT_EQ(fs::status(FixtureIssue::kDat).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(ShellRun, ClosedWindowEndsCleanly) {
  // Closed while the first page waits for a key.
  const RunResult r = RunVk14("wait 15000\nclose\n", "NOXMS NOSOUND");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(kMotto), std::string::npos) << r.out;
  EXPECT_EQ(fs::file_size("VK#14.CFG"), 772u);
  EXPECT_EQ(DatSize(), static_cast<uintmax_t>(issue_.offset(3)) + 2);
}

TEST_F(ShellRun, QuitScreenShowsKilepAsStored) {
  // Bytes of code page 852: A0 is á, 94 is ö and 81 is ü. Each hex escape ends at the next letter,
  // since t, s, n and k are not hex digits.
  const std::string farewell = "Viszl\xA0t!\r\nK\x94sz\x94nj\x81k.\r\n";
  issue_ = FixtureIssue({{"FOMENU.TXT", Pattern(300, 1)},
                         {"KILEP.TXT", std::vector<uint8_t>(farewell.begin(), farewell.end())},
                         {"SEARCH.TXT", {}}});
  issue_.WriteTable("VK#14.TBL");
  const RunResult r = RunVk14(kReadAndLeave, "NOANIM NOSOUND");
  EXPECT_EQ(r.code, 0);
  // The stored CR LF pairs come out as single line feeds. With KILEP.TXT in the issue its text
  // takes the place of the motto, which must not appear.
  EXPECT_NE(r.out.find(Text("Viszl\xA0t!\n") + Text("K\x94sz\x94nj\x81k.\n")), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(kMotto), std::string::npos);
}

TEST_F(ShellRun, ExportRunEndsBeforeSoundAndXms) {
  const auto before = ReadBytes(FixtureIssue::kDat);
  // The script is empty, so the export has to finish without any key.
  const RunResult r = RunVk14("", "kiment");
  EXPECT_EQ(r.code, 0);
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // output begins with the banner.
  EXPECT_EQ(r.out.rfind(kBanner + "\n\n", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("XMS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(kMotto), std::string::npos) << r.out;
  // No settings file of either kind may appear, because the run ends before the steps that write
  // them.
  EXPECT_FALSE(fs::exists("SOUND.CFG"));
  EXPECT_FALSE(fs::exists("VK#14.CFG"));
  EXPECT_EQ(ReadBytes(FixtureIssue::kDat), before);
}

TEST_F(ShellRun, TerminationSignalEndsLikeAClosedWindow) {
  for (int signal_number : {SIGTERM, SIGINT}) {
    // Removed so that the size check at the end can't be met by the file from the previous
    // signal's run.
    fs::remove("VK#14.CFG");
    // A script that keeps the first page waiting for a long time.
    WriteBytes("script.txt", {});
    // The second wait is far longer than the test, so only the signal can end the run.
    const std::string script = "wait 15000\nwait 2000000000\nkey Enter\n";
    WriteBytes("script.txt", std::vector<uint8_t>(script.begin(), script.end()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to a file instead of a pipe, so the test can look at it while the reader is
    // still running.
    posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {VK14_BINARY,  "--headless", "--issue-table", "VK#14.TBL", "--play",
                                     "script.txt", "--drive-c",  "cdrive",        "NOSOUND",   "NOXMS"};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Spawned directly, not through popen as in RunVk14, because the signal needs the process id
    // of the reader itself and not that of a shell.
    ASSERT_EQ(posix_spawn(&pid, VK14_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Wait until the start-up is through (the banner's empty line is out).
    for (int i = 0; i < 200 && ReadBytes("out.txt").size() < kBanner.size() + 2; ++i) {
      // Polls at most 200 times, about two seconds in all, then goes on even if the banner has not
      // come.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    // True only if the reader caught the signal and exited by itself; the default action would
    // report death by signal instead.
    ASSERT_TRUE(WIFEXITED(status)) << signal_number;
    EXPECT_EQ(WEXITSTATUS(status), 0) << signal_number;
    const auto out = ReadBytes("out.txt");
    EXPECT_NE(std::string(out.begin(), out.end()).find(kMotto), std::string::npos) << signal_number;
    EXPECT_EQ(fs::file_size("VK#14.CFG"), 772u) << signal_number;
    EXPECT_EQ(DatSize(), static_cast<uintmax_t>(issue_.offset(3)) + 2) << signal_number;
  }
}

TEST(ShellRunFull, XmsLineAndCutBackOnTheFullSizeIssue) {
  const fs::path full = fs::path(VK14_BUILD_DIR) / "fullissue";
  // The full-size issue is a build product, so the test is skipped where it has not been made.
  if (!fs::exists(full / "VK#14.DAT")) GTEST_SKIP() << "no full-size issue in " << full;
  TempDir dir;
  // Works on copies, so a run that changed the data file would not touch the build folder.
  fs::copy_file(full / "VK#14.DAT", FixtureIssue::kDat);
  fs::copy_file(full / "VK#14.TBL", "VK#14.TBL");
  fs::create_directories("cdrive");
  const uintmax_t built = fs::file_size(FixtureIssue::kDat);

  RunResult r = RunVk14("wait 15000\nclose\n", "NOSOUND NOANIM");
  EXPECT_EQ(r.code, 0);
  // The finished progress line has 26 dots between the brackets. Only the start of the output is
  // compared, as the quit screen comes after it.
  const std::string line = "Az adatok feltöltése az XMS memóriába: [" + std::string(26, '.') + " ] Kész! \n";
  EXPECT_EQ(r.out.substr(0, kBanner.size() + 2 + line.size()), kBanner + "\n\n" + line);
  EXPECT_EQ(fs::file_size(FixtureIssue::kDat), built);

  const auto before = ReadBytes(FixtureIssue::kDat);
  // Without XMS a left search page would be cut, but this issue must come through unchanged.
  r = RunVk14("wait 15000\nclose\n", "NOSOUND NOANIM NOXMS");
  EXPECT_EQ(r.code, 0);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not the contents of
  // both files.
  EXPECT_TRUE(ReadBytes(FixtureIssue::kDat) == before) << "the data file changed";
}

}  // namespace
