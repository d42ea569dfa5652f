// The ways a run ends, through whole runs of the reader: signals, a closed
// standard output, the headless timeout and an I/O error all keep the
// session (settings written, data file cut back); F2 that cannot write goes
// on reading; exports in UTF-8; the quit screen's last line; a replay
// script that holds a button; the page-number field of a long article.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "format/codepage.h"
#include "support/rig.h"
#include "support/run.h"
#include "support/screenshot.h"

namespace {

using namespace vktest;

struct Spawned {
  int code = -1;   // exit code, -1 when ended by a signal
  int signal = 0;  // the signal that ended it
  long max_rss_kb = 0;
  std::string out, err;
};

// kClosed starts the reader with standard output and error closed.
enum class Stdout { kFile, kClosedPipe, kClosed };

// Starts vk14 headless in the current folder on the fixture issue with
// script.txt; standard output goes to out.txt, or into a pipe whose reader
// has gone (every write fails, as with `vk14 | head -c 10`).
pid_t Start(const std::vector<std::string>& extra, Stdout mode = Stdout::kFile) {
  std::vector<std::string> args = {VK14_BINARY, "--headless", "--issue-table", "VK#14.TBL",
                                   "--play",    "script.txt", "--drive-c",     "cdrive"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipe_fds[2] = {-1, -1};
  if (mode == Stdout::kClosed) {
    for (int fd = 1; fd <= 2; ++fd) posix_spawn_file_actions_addclose(&actions, fd);
  } else if (mode == Stdout::kFile) {
    posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    EXPECT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  }
  if (mode != Stdout::kClosed) {
    posix_spawn_file_actions_addopen(&actions, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, VK14_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  return pid;
}

Spawned Finish(pid_t pid) {
  Spawned r;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.max_rss_kb = usage.ru_maxrss;
  r.out = ReadWholeFile("out.txt");
  r.err = ReadWholeFile("err.txt");
  return r;
}

Spawned RunScript(const std::string& script, const std::vector<std::string>& extra,
                  Stdout mode = Stdout::kFile) {
  WriteWholeFile("script.txt", script);
  return Finish(Start(extra, mode));
}

std::string Text(const char* magazine_bytes) { return vk::Utf8FromCp852(magazine_bytes); }

// The main menu: a title line, a line with o" and u", a link to a binary
// entry (followed with Enter, it is extracted into the run folder).
const std::string kMenu = "F\x94men\x81\r\nT\x93r\x96 \x98T\r\n\xEF'DATA.BIN'Adat\xEF\xEF\r\nV\x82ge\r\n";
const std::string kImpresum = "Impresszum \x93\r\n";
// The first page of the menu, a bookmark in slot 1, then a long wait that
// only a signal or the timeout ends.
const std::string kBookmarkThenWait = "wait 15000\nkey Alt+1\nwait 2000000000\n";

class RunEnd : public ::testing::Test {
 protected:
  RunEnd() { Build({}); }
  void Build(const std::vector<FixtureEntry>& extra) {
    std::vector<FixtureEntry> entries = {
        {"FOMENU.TXT", Bytes(kMenu)}, {"IMPRESUM.TXT", Bytes(kImpresum)}, {"DATA.BIN", Pattern(40000, 3)}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    entries.push_back({"SEARCH.TXT", LeftSearchPage(500)});
    search_row_ = entries.size() - 1;
    issue_ = std::make_unique<FixtureIssue>(entries);
    issue_->WriteTable("VK#14.TBL");
    fs::create_directories("cdrive");
  }
  // The settings file holds the bookmark of slot 1 on the main menu.
  static void ExpectBookmark(const std::string& settings_path) {
    const std::string settings = ReadWholeFile(settings_path);
    ASSERT_EQ(settings.size(), 772u) << settings_path;
    EXPECT_EQ(settings.substr(2 + 77, 11), "\x0A"
                                           "FOMENU.TXT");
  }
  // The disk-mode run cut the data file behind SEARCH.TXT's first two bytes.
  void ExpectCutBack() const {
    EXPECT_EQ(fs::file_size(FixtureIssue::kDat), static_cast<uintmax_t>(issue_->offset(search_row_)) + 2);
  }

  TempDir dir_;
  std::unique_ptr<FixtureIssue> issue_;
  size_t search_row_ = 0;
};

TEST_F(RunEnd, HangUpAndClosedStdoutKeepTheSession) {
  {
    SCOPED_TRACE("SIGHUP");
    WriteWholeFile("script.txt", kBookmarkThenWait);
    const pid_t pid = Start({"NOSOUND", "NOXMS", "NOANIM"});
    // Start-up is through once the banner's empty line is out.
    for (int i = 0; i < 500 && ReadWholeFile("out.txt").find("\n\n") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGHUP);
    const Spawned r = Finish(pid);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(kMotto), std::string::npos) << r.out;
    ExpectBookmark("VK#14.CFG");
    ExpectCutBack();
  }
  {
    SCOPED_TRACE("standard output closed by its reader");
    Build({});
    fs::remove("VK#14.CFG");
    const Spawned r =
        RunScript("wait 15000\nkey Alt+1\nwait 1000\n", {"NOSOUND", "NOXMS", "NOANIM"}, Stdout::kClosedPipe);
    EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.code, 0) << r.err;
    ExpectBookmark("VK#14.CFG");
    ExpectCutBack();
  }
}

// Before: started with its standard descriptors closed, the reader opened
// the data file on descriptor 2, and the timeout's line landed inside it.
TEST_F(RunEnd, ClosedStandardDescriptorsNeverReachTheIssue) {
  const std::string built = ReadWholeFile(FixtureIssue::kDat);
  const Spawned r = RunScript(kBookmarkThenWait, {"--timeout", "2", "NOSOUND", "NOXMS", "NOANIM"}, Stdout::kClosed);
  EXPECT_EQ(r.code, 124);
  ExpectBookmark("VK#14.CFG");
  // Only the search page left behind is cut away.
  const size_t cut = static_cast<size_t>(issue_->offset(search_row_)) + 2;
  EXPECT_TRUE(ReadWholeFile(FixtureIssue::kDat) == built.substr(0, cut)) << "the data file was written";
}

// Before: another data file copied over the issue in place while a disk-mode
// reader ran got its bytes cut at the old search page. Now the run ends with
// the I/O report, the file stays as copied and the session is kept.
TEST_F(RunEnd, ADataFileOverwrittenInPlaceIsNeverCut) {
  WriteWholeFile("script.txt", kBookmarkThenWait);
  const pid_t pid = Start({"NOSOUND", "NOXMS", "NOANIM"});
  for (int i = 0; i < 500 && ReadWholeFile("out.txt").find("\n\n") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string other = ReadWholeFile(FixtureIssue::kDat) + std::string(3000, 'y');
  {
    std::ofstream in_place(FixtureIssue::kDat, std::ios::binary | std::ios::in | std::ios::out);
    in_place.write(other.data(), static_cast<std::streamsize>(other.size()));
  }
  kill(pid, SIGTERM);
  const Spawned r = Finish(pid);
  EXPECT_EQ(r.code, 100) << r.out << r.err;
  EXPECT_NE(r.out.find("I/O hiba: levágás - VK#14.DAT (DOS hibakód: 32)"), std::string::npos) << r.out;
  EXPECT_TRUE(ReadWholeFile(FixtureIssue::kDat) == other) << "the data file was cut";
  ExpectBookmark("VK#14.CFG");
}

TEST_F(RunEnd, TimeoutStopsLikeAClosedWindow) {
  const Spawned r = RunScript(kBookmarkThenWait, {"--timeout", "1", "NOSOUND", "NOXMS", "NOANIM"});
  EXPECT_EQ(r.code, 124);
  EXPECT_NE(r.err.find("took longer than 1 s"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(kMotto), std::string::npos) << r.out;
  ExpectBookmark("VK#14.CFG");
  ExpectCutBack();
}

TEST_F(RunEnd, IoErrorEndStillKeepsTheSession) {
  // The run folder cannot be written: extracting the linked entry fails.
  ::chmod(".", 0555);
  const Spawned r =
      RunScript("wait 15000\nkey Alt+1\nwait 100\nkey Enter\nwait 1000\n", {"NOSOUND", "NOXMS", "NOANIM"});
  ::chmod(".", 0755);
  EXPECT_EQ(r.code, 100);
  EXPECT_NE(r.out.find("I/O hiba: létrehozás - DATA.BIN (DOS hibakód: 5)"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists("DATA.BIN"));
  ExpectBookmark("cdrive/VK#14/VK#14.CFG");
  ExpectCutBack();
}

TEST_F(RunEnd, ExportsNameTheirFileAndWriteUtf8OnRequest) {
  // IMPRESUM.TXT as stored, then the menu without its title and markup.
  const std::string body = "T\x93r\x96 \x98T\r\nAdat\r\nV\x82ge\r\n";
  const std::string as_stored = kImpresum + body;
  const std::string utf8 = "Impresszum ő\nTőrű ŰT\nAdat\nVége\n";
  ASSERT_EQ(vk::Utf8FromMagazine(kImpresum), "Impresszum ő\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  for (const Case& c : {Case{{}, as_stored}, Case{{"--export-utf8"}, utf8}}) {
    SCOPED_TRACE(c.args.empty() ? "F2" : "F2 in UTF-8");
    fs::remove("FOMENU.TXT");
    std::vector<std::string> args = {"NOSOUND", "NOANIM"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Spawned r = RunScript("wait 15000\nkey F2\nwait 500\n", args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadWholeFile("FOMENU.TXT"), c.expected);
    const std::string named = "Kimentve: " + (fs::current_path() / "FOMENU.TXT").string() + "\n";
    EXPECT_NE(r.out.find(named), std::string::npos) << r.out;
  }
  {
    SCOPED_TRACE("KIMENT in UTF-8");
    fs::remove("FOMENU.TXT");
    const Spawned r = RunScript("", {"KIMENT", "--export-utf8"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadWholeFile("FOMENU.TXT"), utf8);
    EXPECT_EQ(r.out.find("Kimentve"), std::string::npos) << r.out;
  }
}

TEST_F(RunEnd, LongExportsConvertAcrossTheirWrites) {
  // 40000 bytes of CR LF pairs: the 30000-byte buffer splits one pair.
  std::string lines = "Cim\r\n";
  for (int i = 0; i < 20000; ++i) lines += i == 14998 ? "\x96\r\n" : "\r\n";
  Build({{"HOSSZU.TXT", Bytes(lines)}});
  const Spawned r = RunScript("", {"KIMENT", "--export-utf8"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string out = ReadWholeFile("HOSSZU.TXT");
  EXPECT_EQ(out, "Impresszum ő\n" + std::string(14998, '\n') + "ű\n" + std::string(20000 - 14999, '\n'));
}

TEST_F(RunEnd, QuitScreenLastLineWithoutLineEnd) {
  Build({{"KILEP.TXT", Bytes("Viszl\xA0t!\r\nUtols\xA2 sor")}});
  const Spawned r = RunScript("wait 15000\nclose\n", {"NOSOUND", "NOANIM"});
  EXPECT_EQ(r.code, 0);
  const std::string tail = Text("Viszl\xA0t!\n") + Text("Utols\xA2 sor\n");
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

TEST_F(RunEnd, HeldButtonThenAKeyEndsByItself) {
  // The button is held over the page while a key and the script's end
  // arrive: the run ends on virtual time, long before the timeout.
  const Spawned r =
      RunScript("wait 15000\nmove 300 300\ndown left\nkey Esc\n", {"--timeout", "30", "NOSOUND", "NOANIM"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(kMotto), std::string::npos) << r.out;
}

// The page-number field of the demo issue's frame, with the main menu's
// page count set to 1234 in the table.
TEST(RunEndDemo, PageFieldOfAThousandPagesStaysInItsFrame) {
  const std::string dir = PrepareDemoRun("page_field");
  std::string table = ReadWholeFile(dir + "/VK#14.TBL");
  const size_t at = table.find("FOMENU.TXT ");
  ASSERT_NE(at, std::string::npos);
  const size_t end = table.find('\n', at);
  const size_t last_space = table.rfind(' ', end);
  const std::string plain_table = table;
  table.replace(last_space + 1, end - last_space - 1, "1234");
  WriteWholeFile(dir + "/long.tbl", table);
  const std::string script = std::string(kToMenu) + "shot first\nkey End\nwait 500\nshot last\n";
  ReaderRun run =
      RunReader({dir, script, {"--issue-table", "long.tbl", "--audio", "off", "NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  run = RunReader({dir, std::string(kToMenu) + "shot frame\n", {"--audio", "off", "NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0);
  Image frame, first, last;
  ASSERT_TRUE(ReadPng(dir + "/frame.png", frame));
  ASSERT_TRUE(ReadPng(dir + "/first.png", first));
  ASSERT_TRUE(ReadPng(dir + "/last.png", last));
  // Right of the field's seven cells the frame is as on a one-page article.
  for (int y = 64; y < 96; ++y) {
    for (int x = 545 + 56; x < 640; ++x) {
      ASSERT_EQ(first.at(x, y), frame.at(x, y)) << x << "," << y;
      ASSERT_EQ(last.at(x, y), frame.at(x, y)) << x << "," << y;
    }
  }
  // "1/1234 " then "1234   ": the cells 5 to 7 are blank again.
  for (int y = 71; y < 87; ++y) {
    for (int x = 545 + 32; x < 545 + 56; ++x)
      ASSERT_EQ(last.at(x, y), last.at(545 + 55, 71)) << x << "," << y;
  }
  bool ink_in_cell_6 = false;
  for (int y = 71; y < 87; ++y) {
    for (int x = 545 + 40; x < 545 + 48; ++x) ink_in_cell_6 |= first.at(x, y) != first.at(545 + 55, 71);
  }
  EXPECT_TRUE(ink_in_cell_6) << "the first shot shows the count";
}

// A long --wav run: the samples go to the file as they are made, so the
// reader's memory does not grow with the length of the run. (A child's peak
// memory includes what the test process held when it started the child, so
// both runs start from the same test process state and only the WAV headers
// are read.)
TEST(RunEndDemo, LongWavRunStreamsToItsFile) {
  auto run = [](const std::string& dir, int wait_ms) {
    WriteWholeFile(dir + "/script.txt", std::string(kToMenu) + "wait " + std::to_string(wait_ms) + "\n");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const Spawned r = Finish(Start({"--wav", "music.wav", "NOANIM"}));
    fs::current_path(old);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.max_rss_kb;
  };
  auto check_header = [](const std::string& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::string header(44, '\0');
    in.read(header.data(), 44);
    const uint64_t size = fs::file_size(wav);
    // A whole header with the sizes of what follows it.
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(vk::Get32(header, 4), size - 8);
    EXPECT_EQ(header.substr(36, 4), "data");
    EXPECT_EQ(vk::Get32(header, 40), size - 44);
    return size;
  };
  // Under AddressSanitizer freed blocks wait in a quarantine whose size grows
  // with the run's churn; the children skip it so only held memory counts.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string saved = asan != nullptr ? asan : "";
  setenv("ASAN_OPTIONS", (saved + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
  const std::string short_dir = DemoFolder("wav_short"), long_dir = DemoFolder("wav_long");
  const long short_kb = run(short_dir, 10'000);
  const long long_kb = run(long_dir, 250'000);
  if (asan != nullptr) setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else unsetenv("ASAN_OPTIONS");
  // 240 s more music: 42 MB more file, and no more memory.
  EXPECT_GT(check_header(long_dir + "/music.wav"), check_header(short_dir + "/music.wav") + 40'000'000u);
  EXPECT_LT(long_kb - short_kb, 4 * 1024) << short_kb << " KB, then " << long_kb << " KB";
}

}  // namespace
