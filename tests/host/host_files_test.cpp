// What the headless host reads and writes for the user: replay scripts
// with bounded lines and numbers whose errors name only the line, and the
// files of --shots and --wav, never written through a link and under their
// name only when whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using namespace vktest;

// Before: `wait` past 2^32-1 wrapped, a 10 MB `text` line cost 1.26 GB and
// 19.5 s, and errors echoed the script's raw bytes to the terminal. Now each
// is a usage error naming the line, at once.
TEST(HostScript, BoundsAndErrorsThatNameOnlyTheLine) {
  const std::string dir = MakeTempDir("script-bounds");
  const std::string hostile = "\x1b]0;EVIL\x07";  // a terminal title sequence
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {"wait 100\nwait 4294967296\n", "script line 2: expected milliseconds, 0..4294967295"},
      {"wait 99999999999999999999999\n", "script line 1: expected milliseconds"},
      {"wait -1\n", "script line 1: expected milliseconds"},
      {"wait 5x\n", "script line 1: expected milliseconds"},
      {"move 4096 10\n", "script line 1: expected X Y, each 0..4095"},
      {"click 10 -1\n", "script line 1: expected X Y"},
      {"# fine\ntext " + std::string(10'000'000, 'a') + "\n", "script line 2: longer than 4096 bytes"},
      {"key " + hostile + "\n", "script line 1: not a key name"},
      {hostile + "\n", "script line 1: not a command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ReaderOptions o;
    o.cwd = dir;
    o.script = c.script;
    const auto start = std::chrono::steady_clock::now();
    const ReaderRun run = RunReader(o);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exit_code, 64) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("EVIL"), std::string::npos) << "raw script bytes echoed";
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "raw script bytes echoed";
    EXPECT_LT(seconds, 5.0);
  }
  // The largest wait and line are still taken.
  ReaderOptions o;
  o.cwd = dir;
  o.script = "wait 4294967295\ntext " + std::string(4091, 'a') + "\nclose\n";
  o.args = {"--timeout", "1"};
  const ReaderRun run = RunReader(o);
  EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;
  fs::remove_all(dir);
}

// Before: --shots and --wav opened their files with fopen, truncating and
// following a link placed at the name. Now a link stays a link, the file it
// points to keeps its bytes, and the run says it could not write.
TEST(HostScript, ShotsAndWavNeverWriteThroughALink) {
  const std::string dir = DemoFolder("host-links");
  const std::string victim = dir + "/victim.txt";
  WriteWholeFile(victim, "keep me");
  fs::create_symlink(victim, dir + "/menu.png");
  fs::create_symlink(victim, dir + "/music.wav");
  const ReaderRun run =
      RunDemo(dir, std::string(kToMenu) + "shot menu\nshot other\n", {"--wav", "music.wav"}, true);
  EXPECT_EQ(ReadWholeFile(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir + "/menu.png"));
  EXPECT_TRUE(fs::is_symlink(dir + "/music.wav"));
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  // A plain name is written whole, and nothing temporary is left behind.
  Image other;
  EXPECT_TRUE(ReadPng(dir + "/other.png", other));
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string().rfind(".vk14-new-", 0), 0u) << entry.path();
  }
  fs::remove_all(dir);
}

}  // namespace
