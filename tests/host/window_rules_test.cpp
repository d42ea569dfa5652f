// The window's pure decisions: where the screen goes, how large the window
// opens, which renderer and video driver, where screenshots go.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/sdl/screenshot.h"
#include "host/viewport.h"

namespace {

TEST(WindowViewport, FitsEveryModeAt4To3SharpWherePossible) {
  struct Case {
    int source_w, source_h, out_w, out_h;
    host::Viewport want;
  };
  const Case cases[] = {
      // Whole multiples of 640x480: one exact copy.
      {640, 480, 640, 480, {0, 0, 640, 480, 640, 480}},
      {640, 480, 1280, 960, {0, 0, 1280, 960, 1280, 960}},
      // Between whole scales: the largest 4:3 box, the source upscaled by
      // the smallest whole factor that covers it, then smoothed down into
      // it; between 1x and 2x too, where a smoothed 1x would blur.
      {640, 480, 1000, 700, {33, 0, 933, 700, 1280, 960}},
      {640, 480, 880, 660, {0, 0, 880, 660, 1280, 960}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080, 1920, 1440}},
      {640, 480, 1300, 2000, {0, 512, 1300, 975, 1920, 1440}},
      // Smaller than the screen: a smooth fit of the source itself.
      {640, 480, 320, 240, {0, 0, 320, 240, 640, 480}},
      // 320x200 and the text screen are shown at 4:3 as a monitor did.
      {320, 200, 640, 480, {0, 0, 640, 480, 640, 600}},
      {320, 200, 1600, 1200, {0, 0, 1600, 1200, 1600, 1200}},
      {640, 400, 1280, 960, {0, 0, 1280, 960, 1280, 1200}},
      // Degenerate sizes never divide by zero.
      {0, 0, 0, 0, {0, 0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const host::Viewport v = host::FitScreen(c.source_w, c.source_h, c.out_w, c.out_h);
    SCOPED_TRACE(std::to_string(c.source_w) + "x" + std::to_string(c.source_h) + " in " +
                 std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
    EXPECT_EQ(v.w, c.want.w);
    EXPECT_EQ(v.h, c.want.h);
    EXPECT_EQ(v.stage_w, c.want.stage_w);
    EXPECT_EQ(v.stage_h, c.want.stage_h);
    EXPECT_LE(v.x + v.w, std::max(1, c.out_w));
    EXPECT_LE(v.y + v.h, std::max(1, c.out_h));
  }
}

// Whole-only: the largest whole multiple that fits, centred, exact for
// 640x480 at any window size.
TEST(WindowViewport, WholeOnlyKeepsToWholeMultiples) {
  struct Case {
    int source_w, source_h, out_w, out_h;
    host::Viewport want;
  };
  const Case cases[] = {
      {640, 480, 1000, 700, {180, 110, 640, 480, 640, 480}},
      {640, 480, 1920, 1080, {320, 60, 1280, 960, 1280, 960}},
      {640, 480, 500, 400, {-70, -40, 640, 480, 640, 480}},  // smaller than 1x: cut, never shrunk
      {320, 200, 1300, 1000, {10, 20, 1280, 960, 1280, 1000}},
  };
  for (const Case& c : cases) {
    const host::Viewport v = host::FitScreen(c.source_w, c.source_h, c.out_w, c.out_h, true);
    SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
    EXPECT_EQ(v.w, c.want.w);
    EXPECT_EQ(v.h, c.want.h);
    EXPECT_EQ(v.stage_w, c.want.stage_w);
    EXPECT_EQ(v.stage_h, c.want.stage_h);
  }
}

TEST(WindowViewport, OpensAtTheLargestScaleThatFitsTheDesktop) {
  struct Case {
    int usable_w, usable_h;
    double scale;
    int window_w, window_h;
  };
  // Laptops and old desktops get a fractional (sharp) window above 1x where
  // no whole 2x fits; from 2x on, whole multiples.
  const Case cases[] = {{1024, 768, 1.4333, 916, 687},  {1366, 738, 1.3708, 876, 657},
                        {1280, 1000, 1.9167, 1224, 918}, {1920, 1050, 2, 1280, 960},
                        {1360, 1040, 2, 1280, 960},      {2560, 1400, 2, 1280, 960},
                        {3840, 2100, 4, 2560, 1920},     {800, 500, 1, 640, 480},
                        {0, 0, 1, 640, 480}};
  for (const Case& c : cases) {
    const double scale = host::LargestWindowScale(c.usable_w, c.usable_h, 40, 80);
    EXPECT_NEAR(scale, c.scale, 1e-3) << c.usable_w << "x" << c.usable_h;
    int w = 0, h = 0;
    host::WindowSizeAt(scale, w, h);
    EXPECT_EQ(w, c.window_w) << c.usable_w << "x" << c.usable_h;
    EXPECT_EQ(h, c.window_h) << c.usable_w << "x" << c.usable_h;
    EXPECT_LE(w, std::max(640, c.usable_w - 40));
  }
}

TEST(WindowRenderer, SoftwareUnlessAGpuPays) {
  struct Case {
    host::RendererFacts facts;
    bool accelerated;
  };
  const Case cases[] = {
      {{false, false, true, 4, ""}, false},  // no GPU, even fullscreen
      {{true, true, true, 4, ""}, false},    // a GL that draws on the CPU
      {{true, false, false, 1, ""}, false},  // the plain 640x480 window
      {{true, false, false, 2, ""}, false},
      {{true, false, false, 3, ""}, true},  // a large window on a GPU
      {{true, false, true, 1, ""}, true},   // fullscreen on a GPU
      {{false, false, false, 1, "opengl"}, true},
      {{true, false, true, 4, "software"}, false},
  };
  for (const Case& c : cases) {
    const host::RendererChoice choice = host::ChooseRenderer(c.facts);
    EXPECT_EQ(choice.accelerated, c.accelerated) << choice.reason;
    EXPECT_FALSE(choice.reason.empty());
  }
}

TEST(WindowVideoDriver, OnlyRealDisplaysTheEnvironmentPointsTo) {
  std::map<std::string, std::string> env;
  auto get = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  for (const char* name : {"offscreen", "dummy", "evdev", "x11", "wayland"}) {
    EXPECT_FALSE(host::WorthTryingVideoDriver(name, get)) << name;
  }
  EXPECT_TRUE(host::WorthTryingVideoDriver("KMSDRM", get));  // finds its own device or fails quietly
  env["DISPLAY"] = "";
  EXPECT_FALSE(host::WorthTryingVideoDriver("x11", get));
  env["DISPLAY"] = ":0";
  EXPECT_TRUE(host::WorthTryingVideoDriver("x11", get));
  EXPECT_FALSE(host::WorthTryingVideoDriver("offscreen", get));
  env["WAYLAND_DISPLAY"] = "wayland-0";
  EXPECT_TRUE(host::WorthTryingVideoDriver("wayland", get));
}

TEST(Screenshot, PicturesFolderAsXdgUserDirNamesIt) {
  struct Case {
    const char* home;
    const char* env_dir;
    std::string user_dirs;
    std::string want;
  };
  const Case cases[] = {
      {"/home/a", nullptr, "", "/home/a/Pictures"},
      {"/home/a", nullptr, "# comment\nXDG_PICTURES_DIR=\"$HOME/K\xC3\xA9pek\"\n", "/home/a/K\xC3\xA9pek"},
      {"/home/a", nullptr, "XDG_PICTURES_DIR=\"/data/pics/\"\n", "/data/pics"},
      {"/home/a", "/from/env", "", "/from/env"},
      {"/home/a", "/from/env", "XDG_PICTURES_DIR=\"$HOME/P\"", "/home/a/P"},
      // "$HOME" alone means "not set"; a relative path is not a form it writes.
      {"/home/a", nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/a/Pictures"},
      {"/home/a", nullptr, "XDG_PICTURES_DIR=\"pics\"\n", "/home/a/Pictures"},
      {nullptr, nullptr, "", "./Pictures"},
  };
  for (const Case& c : cases) {
    auto env = [&](const char* name) -> const char* {
      if (std::string(name) == "HOME") return c.home;
      if (std::string(name) == "XDG_PICTURES_DIR") return c.env_dir;
      return nullptr;
    };
    EXPECT_EQ(host::PicturesFolder(env, c.user_dirs), c.want) << c.user_dirs;
  }
}

}  // namespace
