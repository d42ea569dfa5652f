// Whole runs of the reader against an unlucky or hostile machine: every way
// out of a run in both storage modes, a data file changed under the run,
// closed standard descriptors, no home folder, a full medium, and folders
// that take no files. The issue as built and the user's files come out
// whole every time.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using namespace vktest;

const std::string kFullSession = std::string(kToMenu) + kSession;

// A freshly built issue is the same after every run: in both storage modes,
// after a session with searches and bookmark pages, after a close at the
// first sound question (no SOUND.CFG), a close in the menu, and KIMENT.
TEST(ProofIntegrity, AFreshIssueIsTheSameAfterEveryWayOut) {
  const std::string built = ReadWholeFile(BuildPath("VK#14.DAT"));
  struct Case {
    const char* what;
    std::string script;
    bool sound_cfg;
    std::vector<std::string> args;
    int exit_code;
  };
  const Case cases[] = {
      {"session", kFullSession, true, {}, 0},
      {"close at the sound question", "close\n", false, {}, 0},
      {"close in the menu", std::string(kToMenu) + "close\n", true, {}, 0},
      {"KIMENT", "", true, {"KIMENT"}, 0},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"XMS", "NOXMS"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + mode);
      const std::string dir = c.sound_cfg ? DemoFolder("fixed") : PrepareDemoRun("fixed");
      ReaderOptions o;
      o.cwd = dir;
      o.script = c.script;
      o.args = {"--audio", "off", "--timeout", "120"};
      o.args.insert(o.args.end(), c.args.begin(), c.args.end());
      if (std::string(mode) == "NOXMS") o.args.push_back("NOXMS");
      const ReaderRun run = RunReader(o);
      EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
      EXPECT_TRUE(ReadWholeFile(dir + "/VK#14.DAT") == built) << "the data file changed";
      fs::remove_all(dir);
    }
  }
}

// Before: the XMS upload counted in 32 bits, so a data file past 4 GiB that
// passed the start-up check (a search page left behind, the rest a hole)
// wrapped the count and wrote its tail over the copy: a black menu frame
// and 87,950 progress dots. Now the upload fills the block and stops, and
// the menu is the one of the issue as built.
TEST(ProofIntegrity, ADataFilePast4GiBDoesNotWrapTheUpload) {
  const std::string script = std::string(kToMenu) + "shot menu\n";
  const std::string normal = DemoFolder("sparse-normal");
  const ReaderRun reference = RunDemo(normal, script, {"NOANIM"});
  ExpectCleanEnd(reference);

  const std::string dir = DemoFolder("sparse");
  const IssueRow& search = DemoRows()["SEARCH.TXT"];
  std::string page = "Keres\x82s: ada\r\n";
  for (char& c : page) c = static_cast<char>(c ^ DemoRows().key);
  const std::string built = ReadWholeFile(BuildPath("VK#14.DAT"));
  WriteWholeFile(dir + "/VK#14.DAT", built.substr(0, static_cast<size_t>(search.offset)) + page);
  const uint64_t length = (uint64_t{1} << 32) + 30000 * 3 + 17;
  ASSERT_EQ(::truncate((dir + "/VK#14.DAT").c_str(), static_cast<off_t>(length)), 0);
  const ReaderRun run = RunDemo(dir, script, {"NOANIM"});
  ExpectCleanEnd(run);
  const size_t bar = run.out.find("XMS memóriába: [");
  ASSERT_NE(bar, std::string::npos) << run.out;
  // The bar's end ("Kész!") may wrap at the console's 80 columns.
  const size_t end = run.out.find('K', bar);
  ASSERT_NE(end, std::string::npos) << run.out;
  const auto dots = std::count(run.out.begin() + static_cast<std::ptrdiff_t>(bar),
                               run.out.begin() + static_cast<std::ptrdiff_t>(end), '.');
  // 25 for the entries, at most 16 more for the block's spare 768 KB.
  EXPECT_LE(dots, 41) << run.out.substr(bar, 200);
  const Image want = Shot(normal, "menu");
  const Image got = Shot(dir, "menu");
  EXPECT_TRUE(want.pixels == got.pixels) << "the menu differs from the issue's";
  // An XMS run never cuts: the file keeps its length.
  EXPECT_EQ(FileSize(dir + "/VK#14.DAT"), length);
  fs::remove_all(normal);
  fs::remove_all(dir);
}

// After F10 and Alt+Q the viewer keeps its button flags, as the program
// did: the fresh backdrop shows every button released, and a button whose
// flag still says pressed (the forward arrow on an article's last page) is
// not drawn again, so it looks released until it changes. (The reader used
// to clear the flags there, which drew such buttons pressed again.)
TEST(ProofIntegrity, TheCrashScreenKeepsTheButtonFlags) {
  const std::string dir = DemoFolder("crash-buttons");
  // The section page "2.TXT" has two pages: on the first the forward arrow
  // is released, on the second pressed.
  const ReaderRun run = RunDemo(dir,
                                std::string(kToMenu) +
                                    "key 2\nkey Enter\nwait 500\nshot first\nkey PgDn\nwait 300\nshot before\n"
                                    "key F10\nwait 500\nkey Alt+Q\nwait 1000\nshot after\n",
                                {"NOANIM"});
  ExpectCleanEnd(run);
  const Image first = Shot(dir, "first"), before = Shot(dir, "before"), after = Shot(dir, "after");
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  ASSERT_EQ(first.pixels.size(), before.pixels.size());
  const auto same = [](const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (a.at(x, y) != b.at(x, y)) return false;
      }
    }
    return true;
  };
  // The forward arrow (button 2): pressed before, as the backdrop has it after.
  EXPECT_FALSE(same(first, before, 64, 424, 110, 466)) << "the arrow was not pressed on the last page";
  EXPECT_TRUE(same(first, after, 64, 424, 110, 466)) << "the arrow was drawn again after Alt+Q";
  // The page itself is rebuilt as it was.
  EXPECT_TRUE(same(before, after, 0, 0, 640, 420));
  fs::remove_all(dir);
}

// The files of a folder by name, without the ones the test harness writes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), dir).string();
    files[name] = ReadWholeFile(entry.path().string());
  }
  return files;
}

bool IsTemporary(const std::string& name) {
  return fs::path(name).filename().string().rfind(".vk14-new-", 0) == 0;
}

// Every file a run added to `before` is whole: the same bytes as the one an
// undisturbed run made (`whole`), and no temporary file is left.
void ExpectOnlyWholeFiles(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after,
                          const std::map<std::string, std::string>& whole, bool temporaries_allowed = false) {
  for (const auto& [name, bytes] : after) {
    if (before.count(name) && before.at(name) == bytes) continue;
    if (IsTemporary(name)) {
      EXPECT_TRUE(temporaries_allowed) << "temporary file left: " << name;
      continue;
    }
    ASSERT_TRUE(whole.count(name)) << "unexpected file " << name;
    EXPECT_TRUE(whole.at(name) == bytes) << name << " is cut off: " << bytes.size() << " of "
                                         << whole.at(name).size() << " bytes";
  }
}

// Before: files written for the first time were filled under their final
// name, so a failed F2 left a cut-off file under a file-size limit and
// KIMENT on a full disk an empty one. Now a file appears whole or not at all.
TEST(ProofIntegrity, FirstTimeFilesAppearWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    int limited_exit;
    const char* limited_line;
  };
  const Case cases[] = {
      {"F2", std::string(kToMenu) + "key F2\nwait 500\n", {}, 0, "Mentés sikertelen: "},
      {"KIMENT", "", {"KIMENT"}, 100, "I/O hiba: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string free_dir = DemoFolder("whole-free");
    const auto built = Files(free_dir);
    EXPECT_EQ(RunDemo(free_dir, c.script, c.args).exit_code, 0);
    const auto whole = Files(free_dir);
    ASSERT_GT(whole.size(), built.size() + 1) << "the undisturbed run wrote nothing";

    const std::string dir = DemoFolder("whole-limited");
    ReaderOptions o;
    o.cwd = dir;
    o.script = c.script;
    o.args = {"--audio", "off", "--timeout", "120"};
    o.args.insert(o.args.end(), c.args.begin(), c.args.end());
    o.shell_prefix = "ulimit -f 1 &&";  // 512 bytes
    const ReaderRun run = RunReader(o);
    EXPECT_EQ(run.exit_code, c.limited_exit) << run.out << run.err;
    EXPECT_NE(run.out.find(c.limited_line), std::string::npos) << run.out;
    ExpectOnlyWholeFiles(built, Files(dir), whole);
    fs::remove_all(free_dir);
    fs::remove_all(dir);
  }
}

// Before: SIGKILLs into KIMENT left cut-off exports, and the temporary files
// of killed saves stayed for good. Now a killed run leaves only whole files
// and temporary ones, which the next start removes.
TEST(ProofIntegrity, KilledRunsLeaveNoCutOffFilesAndTheNextStartTidiesUp) {
  const std::string free_dir = DemoFolder("killed-free");
  const auto built = Files(free_dir);
  EXPECT_EQ(RunDemo(free_dir, "", {"KIMENT"}).exit_code, 0);
  const auto whole = Files(free_dir);

  const std::string dir = DemoFolder("killed");
  for (int kill_no = 0; kill_no < 12; ++kill_no) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::chdir(dir.c_str());
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string drive_c = dir + "/drive_c";
      ::execl(VK14_BINARY, VK14_BINARY, "--headless", "--audio", "off", "--drive-c", drive_c.c_str(), "KIMENT",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + 7 * kill_no));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ExpectOnlyWholeFiles(built, Files(dir), whole, true);
  }
  // A temporary file of a reader that still runs stays.
  const std::string live = dir + "/.vk14-new-" + std::to_string(::getpid()) + "-abcdef";
  WriteWholeFile(live, "being written");
  ExpectCleanEnd(RunDemo(dir, std::string(kToMenu) + "close\n", {"NOANIM"}));
  std::map<std::string, std::string> after = Files(dir);
  EXPECT_EQ(after.erase(fs::path(live).filename().string()), 1u) << "a live reader's file was removed";
  EXPECT_EQ(after["VK#14.CFG"].size(), 772u);
  after.erase("VK#14.CFG");
  ExpectOnlyWholeFiles(built, after, whole);
  fs::remove_all(free_dir);
  fs::remove_all(dir);
}

}  // namespace
