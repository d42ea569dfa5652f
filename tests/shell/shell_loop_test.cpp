// Switch matching, error exits and the main loop's dispatch, in process.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "support/rig.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "session/history.h"
#include "session/session.h"
#include "shell/shell.h"

namespace {

using namespace vktest;

TEST(ShellSwitches, FoundAnywhereInAnyArgumentInAnyCase) {
  struct Case {
    std::vector<std::string> args;
    const char* word;
    bool found;
  };
  // A word counts when it occurs anywhere within one argument, with case ignored, so "NOSOUNDS"
  // and "NOSOUND+NOANIM" both match. "kiment", "NoXms" shows that later arguments are searched
  // too, and "NO SOUND" that a space inside the word breaks the match.
  const Case cases[] = {
      {{}, "NOSOUND", false},
      {{"/nosound"}, "NOSOUND", true},
      {{"xnosoundx"}, "NOSOUND", true},
      {{"NOSOUNDS"}, "NOSOUND", true},
      {{"NOSOUND+NOANIM"}, "NOANIM", true},
      {{"kiment", "NoXms"}, "NOXMS", true},
      {{"NOXMS"}, "KIMENT", false},
      {{"NO SOUND"}, "NOSOUND", false},
      {{"setup"}, "SETUP", true},
  };
  for (const Case& c : cases) {
    // Both are built anew for each case, and the machine, declared second, is destroyed before the
    // directory.
    TempDir dir;
    Machine machine("", c.args);
    EXPECT_EQ(vk::HasSwitch(c.word), c.found) << c.word << " in " << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(ShellErrorExit, PrintsItsMessageOrNothing) {
  // Codes 4 and 7 expect an empty console: the exit carries its code but prints no text.
  const std::pair<uint8_t, std::string> cases[] = {
      {3, "HIBA: Hiányzik a .DAT file!\n"}, {4, ""}, {99, "EZ A RÉSZ MÉG NINCS BEFEJEZVE!\n"}, {7, ""}};
  for (const auto& [code, text] : cases) {
    TempDir dir;
    Machine machine;
    try {
      vk::ErrorExit(code);
      // Reached only if ErrorExit returns; it has to leave by throwing ProgramExit.
      ADD_FAILURE();
    } catch (const pc::ProgramExit& exit) {
      EXPECT_EQ(exit.code, code);
    }
    EXPECT_EQ(machine.console(), text);
  }
}

class ShellLoop : public ::testing::Test {
 protected:
  ShellLoop()
      : issue_({{"FOMENU.TXT", Pattern(10, 1)}, {"ADAT.ZIP", Pattern(30001, 2)}, {"SEARCH.TXT", {}}}) {
    OpenIssue(issue_.table());
  }
  // Members are built in this order, so the directory and the machine exist before the issue is
  // made and its table opened in the constructor body.
  TempDir dir_;
  Machine machine_;
  FixtureIssue issue_;
};

TEST_F(ShellLoop, OtherExtensionsAreSavedAndReturnToTheirPage) {
  // The pass must take this entry back off the history: page 3 and link 2 become current again and
  // the count drops to 0.
  vk::PushHistory({"14-01-02.TXT", 3, 2});
  vk::Session().Current.Name = "ADAT.ZIP";
  EXPECT_TRUE(vk::MainLoopPass());
  // Entries count from zero in the order given to the fixture, so plain(1) is ADAT.ZIP.
  EXPECT_EQ(ReadBytes("ADAT.ZIP"), issue_.plain(1));
  EXPECT_EQ(vk::Session().Current.Name, "14-01-02.TXT");
  EXPECT_EQ(vk::Session().Current.Page, 3);
  EXPECT_EQ(vk::Session().Current.Link, 2);
  EXPECT_EQ(vk::History().Count, 0);
}

TEST_F(ShellLoop, MissingModuleAndMissingEntryJustReturn) {
  // None of these names is in the fixture's table, and "AB" has no extension at all. Each must
  // still return true and go back to the pushed page.
  for (const char* target : {"NINCS.MOD", "NINCS.S3M", "NINCS.DAT", "AB"}) {
    vk::PushHistory({"FOMENU.TXT", 1, 3});
    vk::Session().Current.Name = target;
    EXPECT_TRUE(vk::MainLoopPass()) << target;
    EXPECT_EQ(vk::Session().Current.Name, "FOMENU.TXT") << target;
    EXPECT_EQ(vk::Session().Current.Page, 1) << target;
    // A failed lookup must not leave an empty file behind under the target's name.
    EXPECT_FALSE(fs::exists(target)) << target;
  }
}

}  // namespace
