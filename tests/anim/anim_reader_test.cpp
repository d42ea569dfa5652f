// The opening animation in the whole reader: it plays inside its frame
// picture after the logo, and NOANIM leaves it out.
#include <gtest/gtest.h>

#include <string>

#include "support/screenshot.h"
#include "support/run.h"

namespace {

// Screen pixel of the animation's planet (animation pixel (262, 170)).
constexpr int kPlanetX = 160 + 262, kPlanetY = 140 + 170;

bool Bluish(uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return b > 100 && b > r + 40 && b >= g;
}

int LitPixelsInFrameArea(const vktest::Image& shot) {
  int lit = 0;
  for (int y = 140; y < 340; ++y)
    for (int x = 160; x < 480; ++x) lit += shot.at(x, y) != 0;
  return lit;
}

TEST(AnimReader, OpeningAnimationPlaysInsideItsFrameUnlessNoanim) {
  // A key ends the logo; 2.2 s later the ship is on its way; at 12 s the
  // main menu is up in both runs.
  const std::string script = "wait 300\nkey Space\nwait 1900\nshot during\nwait 10000\nshot after\n";
  vktest::Image during[2], after[2];
  for (int noanim = 0; noanim < 2; ++noanim) {
    SCOPED_TRACE(noanim ? "NOANIM" : "with animation");
    vktest::ReaderOptions options;
    options.cwd = vktest::PrepareDemoRun("anim");
    options.script = script;
    options.args = {"NOSOUND"};
    if (noanim) options.args.push_back("NOANIM");
    const vktest::ReaderRun run = vktest::RunReader(options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_TRUE(vktest::ReadPng(options.cwd + "/during.png", during[noanim]));
    ASSERT_TRUE(vktest::ReadPng(options.cwd + "/after.png", after[noanim]));
    ASSERT_EQ(during[noanim].width, 640);
  }
  // With the animation: the planet is there and the frame area is busy.
  EXPECT_TRUE(Bluish(during[0].at(kPlanetX, kPlanetY))) << std::hex << during[0].at(kPlanetX, kPlanetY);
  EXPECT_GT(LitPixelsInFrameArea(during[0]), 5000);
  // Without it the menu is already up, as it is in both runs later on.
  EXPECT_NE(during[0].at(kPlanetX, kPlanetY), during[1].at(kPlanetX, kPlanetY));
  EXPECT_EQ(during[1].pixels, after[1].pixels);
  EXPECT_EQ(after[0].pixels, after[1].pixels);
}

}  // namespace
