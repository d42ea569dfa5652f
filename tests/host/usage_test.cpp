// --help and the man page against what the reader really takes and does:
// every option the command line accepts, every switch, key and exit code
// is named by both, and the command line takes no option they do not name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/usage.h"
#include "session/switches.h"
#include "support/run.h"

namespace {

// roff's spelling of a name in the man page.
std::string InRoff(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// A valid value for an option's placeholder.
std::string ValueFor(std::string_view placeholder) {
  if (placeholder == "N") return "2";
  if (placeholder == "SEC") return "5";
  if (placeholder == "off") return "off";
  if (placeholder == "BYTES") return "600000";
  if (placeholder == "KB") return "64";
  return "x";
}

struct Texts {
  std::string help, man;
};

const Texts& ReaderTexts() {
  static const Texts texts = [] {
    vktest::ReaderOptions options;
    options.cwd = vktest::MakeTempDir("usage");
    options.headless = false;
    options.args = {"--help"};
    Texts t;
    t.help = vktest::RunReader(options).out;
    t.man = vktest::ReadWholeFile(vktest::BuildPath("dist/vk14.1"));
    return t;
  }();
  return texts;
}

TEST(Usage, HelpAndManPageNameEveryOptionSwitchKeyAndExitCode) {
  const Texts& t = ReaderTexts();
  ASSERT_FALSE(t.help.empty());
  ASSERT_FALSE(t.man.empty());
  EXPECT_EQ(t.man.find('%'), std::string::npos) << "a table marker was left in the man page";
  for (const host::HostOption& o : host::kHostOptions) {
    EXPECT_NE(t.help.find("  " + std::string(o.alias.empty() ? o.name : o.alias)), std::string::npos) << o.name;
    EXPECT_NE(t.help.find(std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value))),
              std::string::npos)
        << o.name;
    EXPECT_NE(t.man.find(InRoff(o.name)), std::string::npos) << o.name;
  }
  for (const vk::SwitchWord& s : vk::kSwitches) {
    EXPECT_NE(t.help.find("  " + std::string(s.word) + " "), std::string::npos) << s.word;
    EXPECT_NE(t.man.find(".B " + std::string(s.word) + "\n"), std::string::npos) << s.word;
  }
  for (const host::KeyHelp& k : host::kKeys) {
    EXPECT_NE(t.help.find("  " + std::string(k.keys)), std::string::npos) << k.keys;
    EXPECT_NE(t.man.find(".B " + InRoff(k.keys) + "\n"), std::string::npos) << k.keys;
  }
  // The exit codes the reader has: the program's own (normal end, sound
  // library or foreign data file, no memory, no data file, no display, I/O
  // error), the host's (refused command line, issue open in another reader,
  // headless timeout).
  const std::vector<int> codes = {0, 1, 2, 3, 5, 64, 75, 100, 124};
  std::vector<int> listed;
  for (const host::ExitCode& e : host::kExitCodes) listed.push_back(e.code);
  EXPECT_EQ(listed, codes);
  for (const int code : codes) {
    const std::string n = std::to_string(code);
    EXPECT_NE(t.help.find("\n  " + n + " "), std::string::npos) << code;
    EXPECT_NE(t.man.find(".B " + n + "\n"), std::string::npos) << code;
  }
  // What the old texts had drifted from.
  for (const char* name : {"--scale", "--verbose", "--export-utf8", "--shots", "--wav", "--timeout"}) {
    EXPECT_NE(t.man.find(InRoff(name)), std::string::npos) << name;
  }
  EXPECT_NE(t.man.find("F12"), std::string::npos);
}

TEST(Usage, TheCommandLineTakesExactlyTheListedOptions) {
  for (const host::HostOption& o : host::kHostOptions) {
    for (const std::string_view spelling : {o.name, o.alias}) {
      if (spelling.empty()) continue;
      std::vector<std::string> args{std::string(spelling)};
      if (!o.value.empty()) args.push_back(ValueFor(o.value));
      const host::ParsedCommandLine parsed = host::ParseCommandLine(args);
      EXPECT_NE(parsed.action, host::ParsedCommandLine::Action::kRefuse) << spelling << ": " << parsed.error;
      EXPECT_TRUE(parsed.options.program_args.empty()) << spelling;
    }
  }
  for (const char* unlisted : {"--scales", "--Help", "--wine", "-v"}) {
    const host::ParsedCommandLine parsed = host::ParseCommandLine({unlisted});
    const bool refused = parsed.action == host::ParsedCommandLine::Action::kRefuse;
    // A single-dash word is the program's (it holds no switch, so it is
    // ignored, as under DOS).
    EXPECT_EQ(refused, std::string(unlisted).rfind("--", 0) == 0) << unlisted;
  }
}

}  // namespace
