// The reader's command line and the headless host, end to end.
#include <gtest/gtest.h>

#include "support/png_read.h"
#include "support/run_reader.h"

namespace {

// Drives the reader with scripts and arguments and checks what a caller would see: exit code,
// output text and the screenshot file. A run that finishes and a request for help both give 0; an
// unknown option or a faulty script gives 2 with the cause on the error stream.
TEST(HostRun, ScriptedRunWritesScreenshots) {
  const std::string dir = vktest::PrepareDemoRun("shots");
  vktest::ReaderOptions options;
  options.cwd = dir;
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
  // Program words and host options must both appear in the same help text, on standard output.
  for (const char* word : {"NOSOUND", "NOXMS", "SETUP", "KIMENT", "NOANIM", "--headless", "--play"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  options.args = {"--frobnicate"};
  run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--frobnicate"), std::string::npos);
  // Position of the first newline equals the last index only if nothing follows it. The name check
  // before it rules out empty text, where both sides would be npos.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
}

TEST(HostRun, BadScriptIsReportedWithItsLine) {
  const std::string dir = vktest::MakeTempDir("badscript");
  vktest::ReaderOptions options;
  options.cwd = dir;
  // Only the second line is faulty, which pins the count to start at 1.
  options.script = "wait 10\nkey NoSuchKey\n";
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace
