// The reader's command line and the headless host, end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/screenshot.h"
#include "support/run.h"

namespace {

// Starts the reader on a prepared folder and judges it from outside: by its exit code, its two
// output streams and the files it leaves behind. Runs that need an issue begin with
// PrepareDemoRun; those that should stop at the command line, the script or the issue table get a
// bare temporary folder. Finished runs and the help text end with 0, refused input with 64 and a
// message on the error stream.
TEST(HostRun, ScriptedRunWritesScreenshots) {
  const std::string dir = vktest::PrepareDemoRun("shots");
  vktest::ReaderOptions options;
  options.cwd = dir;
  // The name after shot becomes a PNG of that name in the run's current folder, which is where the
  // test looks for it.
  options.script = "wait 200\nshot logo\n";
  options.args = {"NOSOUND", "NOANIM"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  vktest::Image image;
  ASSERT_TRUE(vktest::ReadPng(dir + "/logo.png", image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  // The console banner reached standard output as UTF-8.
  EXPECT_NE(run.out.find("VORNIKAL #14 * Az igazs\xC3\xA1g oda\xC3\xA1t van..."), std::string::npos);
}

TEST(HostRun, HostOptionsAreTakenOffTheCommandLine) {
  const std::string dir = vktest::MakeTempDir("opts");
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.args = {"--help"};
  vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0);
  // One help text has to cover both the program's bare words and the host's dashed options.
  for (const char* word : {"NOSOUND", "NOXMS", "SETUP", "KIMENT", "NOANIM", "--headless", "--play"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  options.args = {"--frobnicate"};
  run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
  // The first newline must also be the last byte: for "ab\n" both sides are 2. Empty text would
  // give npos on both sides, so this check relies on the one above finding the option's name.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
}

TEST(HostRun, BadScriptIsReportedWithItsLine) {
  const std::string dir = vktest::MakeTempDir("badscript");
  vktest::ReaderOptions options;
  options.cwd = dir;
  // The first line is valid, so the reported number has to come from counting lines from 1.
  options.script = "wait 10\nkey NoSuchKey\n";
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace

namespace {

TEST(HostRun, ScriptPathNeverTurnsOnASwitch) {
  // The script lies in a folder whose name holds a switch word: the host
  // takes --play and its value off the program's command line.
  const std::string dir = vktest::PrepareDemoRun("path");
  const std::string kiment_dir = dir + "/KIMENT_NOSOUND";
  std::filesystem::create_directory(kiment_dir);
  vktest::WriteWholeFile(kiment_dir + "/s.vks", "wait 100\n");
  vktest::ReaderOptions options;
  options.cwd = dir;
  // The path goes in through --play itself, not through the script field, so the folder's name
  // really is on the command line.
  options.args = {"--play", kiment_dir + "/s.vks", "NOANIM", "NOSOUND"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The export's progress text holds "kiment" in lower case, while the folder's name is in
  // capitals: a match would mean that the export ran.
  EXPECT_EQ(run.out.find("kiment"), std::string::npos) << run.out;
}

TEST(HostRun, SigtermEndsTheRunLikeAClosedWindow) {
  const std::string dir = vktest::PrepareDemoRun("sigterm");
  // The shell's wait hands over the reader's own status, which goes to rc.txt. A process killed by
  // an unhandled SIGTERM would show 128 + 15 = 143 there, so 0 means that the reader caught the
  // signal and left by itself.
  const std::string command =
      "cd '" + dir +
      "' && (" VK14_BINARY " --headless --drive-c drive_c --play /dev/stdin NOSOUND NOANIM > out.txt 2>&1 & "
      "pid=$!; sleep 1; kill -TERM $pid; wait $pid; echo $? > rc.txt) <<'EOF2'\n"
      "wait 600000000\nEOF2\n";
  // This status is that of the closing echo, not the reader's.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(vktest::ReadWholeFile(dir + "/rc.txt"), "0\n");
  // The quit screen's motto reached standard output, the settings were written.
  EXPECT_NE(vktest::ReadWholeFile(dir + "/out.txt").find("l\xC3\xA1ngész"), std::string::npos);
  EXPECT_TRUE(vktest::FileExists(dir + "/VK#14.CFG"));
}

}  // namespace

namespace {

// A table that cannot be read is a usage error; a readable row whose
// numbers do not fit the directory (negative, past 32 bits, sums that would
// overflow, past 64 bits) is the data-file error at start.
TEST(HostRun, DamagedIssueTableIsRefused) {
  const std::string dir = vktest::MakeTempDir("table");
  vktest::WriteWholeFile(dir + "/VK#14.DAT", std::string(100, 'x'));
  const struct {
    const char* text;
    int code;
  } cases[] = {{"", 64},
               {"key 0x1FF\n", 64},
               {"key 0x6B\nFOMENU.TXT zero 5 1\n", 64},
               {"key 0x6B\nFOMENU.TXT 0 5\n", 64},
               {"key 0x6B\nFOMENU.TXT 0 -5 1\n", 1},
               {"key 0x6B\nFOMENU.TXT 2147483647 1 1\n", 1},
               {"key 0x6B\nFOMENU.TXT 9223372036854775807 9223372036854775807 1\n", 1},
               {"key 0x6B\nFOMENU.TXT 0 99999999999999999999999 1\n", 1},
               {"key 0x6B\nFOMENU.TXT 0 5 65536\n", 1}};
  for (const auto& c : cases) {
    vktest::WriteWholeFile(dir + "/T.TBL", c.text);
    vktest::ReaderOptions options;
    options.cwd = dir;
    options.args = {"--issue-table", dir + "/T.TBL"};
    const vktest::ReaderRun run = vktest::RunReader(options);
    EXPECT_EQ(run.exit_code, c.code) << c.text;
    if (c.code == 64) {
      EXPECT_NE(run.err.find("cannot read the issue table"), std::string::npos) << c.text;
    } else {
      EXPECT_NE(run.out.find("Hiba a DAT file-ban!"), std::string::npos) << c.text << run.out;
    }
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  }
  EXPECT_EQ(vktest::ReadWholeFile(dir + "/VK#14.DAT"), std::string(100, 'x'));
}

}  // namespace
