// The user's state file: keys kept across saves, replaced whole, never
// written through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/user_state.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// Drives one UserState through a missing file, a merge and a removal, then checks the exact bytes
// on disk. The test never makes the two nested folders, so the first Set has to, and Get before it
// must give "" rather than fail.
TEST(UserState, EachSaveKeepsTheOtherKeys) {
  const std::string dir = vktest::MakeTempDir("state") + "/deep/vornikal14";
  const host::UserState state(dir);
  EXPECT_EQ(state.Get("sound-output"), "");
  ASSERT_TRUE(state.Set({{"sound-output", "USB_Fejhallgato"}}));
  ASSERT_TRUE(state.Set({{"window", "1280x960"}, {"fullscreen", "1"}}));
  EXPECT_EQ(state.Get("sound-output"), "USB_Fejhallgato");
  EXPECT_EQ(state.Get("window"), "1280x960");
  // The file holds one key=value per line, so a value is cut at its first newline: "a\nb" is
  // stored as "a", and no stray line "b" can be read back as an entry.
  ASSERT_TRUE(state.Set({{"fullscreen", ""}, {"sound-output", "a\nb"}}));  // "" removes; one line each
  EXPECT_EQ(state.Get("fullscreen"), "");
  EXPECT_EQ(state.Get("sound-output"), "a");
  // A removed key loses its whole line; an empty "fullscreen=" left behind would fail here.
  EXPECT_EQ(vktest::ReadWholeFile(dir + "/reader.state"), "sound-output=a\nwindow=1280x960\n");
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "reader.state") << "a temporary file was left";
}

TEST(UserState, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
  const std::string dir = vktest::MakeTempDir("state-link");
  // The target holds a valid entry, so a Get that followed the link would return "x" instead of
  // "".
  std::ofstream(dir + "/elsewhere") << "sound-output=x\n";
  fs::create_symlink(dir + "/elsewhere", dir + "/reader.state");
  const host::UserState state(dir);
  EXPECT_EQ(state.Get("sound-output"), "");
  // Set must report failure and leave the link in place, not swap it for a regular file.
  EXPECT_FALSE(state.Set({{"sound-output", "y"}}));
  EXPECT_EQ(vktest::ReadWholeFile(dir + "/elsewhere"), "sound-output=x\n");
  EXPECT_TRUE(fs::is_symlink(dir + "/reader.state"));
  // With an empty folder name nothing is stored: Get gives "" and Set returns false.
  EXPECT_TRUE(host::UserState("").Get("x").empty());
  EXPECT_FALSE(host::UserState("").Set({{"x", "1"}}));
}

}  // namespace
