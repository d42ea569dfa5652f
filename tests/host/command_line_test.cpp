// The reader's command line end to end, and where it finds the issue.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <cstdio>

#include "host/command_line.h"
#include "host/usage.h"
#include "host/places.h"
#include "support/run.h"

namespace {

// Runs the reader in a given folder with given arguments and an optional script, and judges it by
// exit code, standard output and standard error. The table tests further down start no reader:
// they hand arguments to ParseCommandLine and plain facts to ChoosePlaces and compare what comes
// back. The last test fills ReaderOptions itself, because it also needs an environment setting in
// front of the command.
vktest::ReaderRun RunIn(const std::string& dir, std::vector<std::string> args,
                        const std::string& script = "") {
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.args = std::move(args);
  options.script = script;
  return vktest::RunReader(options);
}

TEST(CommandLine, HelpVersionAndRefusedOptions) {
  const std::string dir = vktest::MakeTempDir("cmdline");
  for (const char* help : {"-h", "--help"}) {
    const vktest::ReaderRun run = RunIn(dir, {help});
    EXPECT_EQ(run.exit_code, 0) << help;
    EXPECT_EQ(run.out, host::UsageText()) << help;
  }
  const vktest::ReaderRun version = RunIn(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // The whole text is compared, so anything extra on standard output fails, and a new version
  // number has to be entered here too.
  EXPECT_EQ(version.out, "vk14 (VORNIKAL #14 reader) 1.0.0\n");

  // Refused: one line on standard error and the usage code, which is none of
  // the program's own (0, 1, 2, 3, 5, 100) nor the watchdog's.
  for (std::vector<std::string> args : {std::vector<std::string>{"--frobnicate"},
                                        {"--timeout"},
                                        {"--audio", "loud"},
                                        {"--play", dir + "/no-such-script"}}) {
    const vktest::ReaderRun run = RunIn(dir, args);
    EXPECT_EQ(run.exit_code, host::kUsageExitCode) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    // The first newline has to be the last byte, which rules out a second line after the message.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  for (int code : {0, 1, 2, 3, 5, 100, 124}) EXPECT_NE(host::kUsageExitCode, code);
}

TEST(CommandLine, SwitchesWithDashesAreSwitches) {
  const std::string dir = vktest::PrepareDemoRun("dashes");
  // The XMS upload writes its progress line; NOXMS in any spelling leaves it out.
  const std::string script = "wait 200\nclose\n";
  // This run without NOXMS is the control: it shows that the line does appear, so its absence from
  // the other two runs can be put down to the switch.
  const vktest::ReaderRun plain = RunIn(dir, {"NOSOUND", "NOANIM"}, script);
  const vktest::ReaderRun upper = RunIn(dir, {"NOSOUND", "NOANIM", "NOXMS"}, script);
  const vktest::ReaderRun dashed = RunIn(dir, {"--nosound", "--noanim", "--noxms"}, script);
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(dashed.exit_code, 0) << dashed.err;
  EXPECT_NE(plain.out.find("XMS mem"), std::string::npos) << plain.out;
  EXPECT_EQ(upper.out.find("XMS mem"), std::string::npos) << upper.out;
  EXPECT_EQ(dashed.out, upper.out);
}

// Arguments meant for the program arrive in their order with dashes, slashes and case untouched. A
// near miss such as --versions is refused rather than passed on, and so is --drive-c without its
// value. Help wins even after a switch.
TEST(CommandLine, ParserSplitsHostOptionsFromSwitches) {
  using Action = host::ParsedCommandLine::Action;
  const struct {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> program_args;
  } cases[] = {
      {{"--noxms", "/NoSound", "x"}, Action::kRun, {"--noxms", "/NoSound", "x"}},
      {{"--play", "KIMENT.vks", "--no-xms-driver"},
       Action::kRun,
       {}},  // values and test options are the host's
      {{"--setup=yes"}, Action::kRun, {"--setup=yes"}},
      {{"NOANIM", "-h"}, Action::kHelp, {}},
      {{"--versions"}, Action::kRefuse, {}},
      {{"--drive-c"}, Action::kRefuse, {}},
  };
  for (const auto& c : cases) {
    const host::ParsedCommandLine parsed = host::ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action) << c.args[0];
    // The empty lists in the help and refusal rows are fillers and claim nothing, as the program's
    // arguments are compared for a run alone.
    if (c.action == Action::kRun) {
      EXPECT_EQ(parsed.options.program_args, c.program_args) << c.args[0];
    }
  }
}

TEST(Places, IssueAndUserFilesByWhereTheReaderRuns) {
  const struct {
    const char* what;
    host::PlaceFacts facts;
    host::Places places;
  } cases[] = {
      // facts: current holds VK#14.DAT, current is the executable's folder,
      // issue table given, executable folder, it holds the issue, share
      // folder, it holds the issue, user data home.
      {"magazine folder",
       {true, false, false, "/usr/bin", false, "/usr/share/vornikal14", true, "/home/u/.local/share"},
       {"", "", "/home/u/.local/share/vornikal14/drive_c"}},
      {"fixture issue table",
       {false, false, true, "/b", true, "/share/vornikal14", false, "/d"},
       {"", "", "/d/vornikal14/drive_c"}},
      {"installed",
       {false, false, false, "/usr/bin", false, "/usr/share/vornikal14", true, "/d"},
       {"/d/vornikal14", "/usr/share/vornikal14", "/d/vornikal14/drive_c"}},
      {"build folder, run from elsewhere",
       {false, false, false, "/src/build", true, "/src/share/vornikal14", false, "/d"},
       {"/d/vornikal14", "/src/build", "/d/vornikal14/drive_c"}},
      {"build folder, run inside it",
       {true, true, false, "/src/build", true, "/src/share/vornikal14", false, "/d"},
       {"/d/vornikal14", "/src/build", "/d/vornikal14/drive_c"}},
      {"no issue anywhere",
       {false, false, false, "/opt/x", false, "/opt/share/vornikal14", false, "/d"},
       {"", "", "/d/vornikal14/drive_c"}},
      // Without a user data folder an installed or build-folder issue is
      // only read: the issue's folder is the current one, writes refused.
      {"no home, installed",
       {false, false, false, "/usr/bin", false, "/usr/share/vornikal14", true, ""},
       {"/usr/share/vornikal14", "/usr/share/vornikal14", "/usr/share/vornikal14", true}},
      {"no home, inside the build folder",
       {true, true, false, "/src/build", true, "/src/share/vornikal14", false, ""},
       {"/src/build", "/src/build", "/src/build", true}},
      {"no home, a magazine folder of the user's",
       {true, false, false, "/usr/bin", false, "/usr/share/vornikal14", true, ""},
       {"", "", "vornikal14/drive_c"}},
  };
  for (const auto& c : cases) {
    const host::Places got = host::ChoosePlaces(c.facts);
    EXPECT_EQ(got.run_folder, c.places.run_folder) << c.what;
    EXPECT_EQ(got.issue_folder, c.places.issue_folder) << c.what;
    EXPECT_EQ(got.drive_c, c.places.drive_c) << c.what;
    EXPECT_EQ(got.read_only, c.places.read_only) << c.what;
  }
}

}  // namespace

namespace {

// Before: run inside its build folder the reader kept the bookmarks there,
// and a clean rebuild deleted them. Now they go to the user's data folder.
TEST(Places, ARunInsideTheBuildFolderKeepsNothingThere) {
  const std::string home = vktest::MakeTempDir("build-run-home");
  const std::string build = VK14_BUILD_DIR;
  const bool settings_before = vktest::FileExists(build + "/VK#14.CFG");
  const bool sound_before = vktest::FileExists(build + "/SOUND.CFG");
  vktest::ReaderOptions options;
  options.cwd = build;
  options.shell_prefix = "XDG_DATA_HOME='" + home + "'";
  options.script = "key Enter\nwait 15000\nkey Enter\nwait 500\nkey Alt+4\nwait 300\n";
  options.args = {"--drive-c", home + "/c", "--audio", "off", "NOANIM"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(vktest::FileSize(home + "/vornikal14/VK#14.CFG"), 772u);
  EXPECT_EQ(vktest::FileSize(home + "/vornikal14/SOUND.CFG"), 14u);
  EXPECT_EQ(vktest::FileExists(build + "/VK#14.CFG"), settings_before);
  EXPECT_EQ(vktest::FileExists(build + "/SOUND.CFG"), sound_before);
}

// Before: with HOME unset and no XDG_DATA_HOME a run in the build folder
// rewrote its VK#14.DAT (NOXMS) and wrote VK#14.CFG and vornikal14/drive_c
// there; run elsewhere it filled the current folder. Now it reads the
// issue, writes nothing anywhere, and says so in one line.
TEST(Places, WithoutAHomeTheReaderWritesNothing) {
  const std::string build = VK14_BUILD_DIR;
  const std::string elsewhere = vktest::MakeTempDir("no-home");
  const auto names = [](const std::string& dir) {
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) found.insert(e.path().filename().string());
    return found;
  };
  const std::string dat = vktest::ReadWholeFile(build + "/VK#14.DAT");
  for (const std::string& cwd : {build, elsewhere}) {
    SCOPED_TRACE(cwd);
    const std::set<std::string> before = names(cwd);
    vktest::ReaderOptions options;
    options.cwd = cwd;
    options.shell_prefix = "env -u HOME -u XDG_DATA_HOME";
    // The sound question, a search, a bookmark set and listed, F2, the end.
    options.script = std::string("key Enter\n") + vktest::kToMenu + vktest::kSession + "key Alt+4\nkey `\nkey F2\n";
    options.args = {"--audio", "off", "NOANIM", "NOXMS"};
    const vktest::ReaderRun run = vktest::RunReader(options);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("vk14: no user data folder (HOME or XDG_DATA_HOME, absolute): reading " + build +
                           ", writing nothing; bookmarks last for this session\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(names(cwd), before);
    EXPECT_TRUE(vktest::ReadWholeFile(build + "/VK#14.DAT") == dat) << "the installed data file changed";
  }
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
