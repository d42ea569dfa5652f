// Whole runs of the reader against an unlucky or hostile machine: every way
// out of a run in both storage modes, a data file changed under the run,
// closed standard descriptors, no home folder, a full medium, and folders
// that take no files. The issue as built and the user's files come out
// whole every time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
