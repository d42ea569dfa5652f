// The program's own screens with the pictures: the logo with its
// drifting pixels, the menu frame, the buttons pressed and released, and the
// exit question, from whole runs and in process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "format/pcx_codec.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "support/rig.h"
#include "host/frame_png.h"
#include "host/render.h"
#include "support/screenshot.h"
#include "support/run.h"

namespace fs = std::filesystem;
using vktest::Rig;

namespace {

const fs::path kPictures = fs::path(VK14_BUILD_DIR) / "issue" / "assets" / "pcxgen";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Colour of picture pixel (x, y) as the screen shows it under the picture's
// own palette.
uint32_t PictureColour(const vk::IndexedImage& image, int x, int y) {
  const uint8_t i = image.at(x, y);
  return vktest::DacRgb(image.palette[3 * i] >> 2, image.palette[3 * i + 1] >> 2,
                        image.palette[3 * i + 2] >> 2);
}

// Counts the pixels of the shot inside the picture placed at (left, top)
// (its rows up to `rows`) that differ from it, leaving out the pointer's box
// at the mouse position (mx, my).
int Mismatches(const vktest::Image& shot, const vk::IndexedImage& image, int left, int top, int rows,
               int mx, int my) {
  int wrong = 0;
  for (int y = 0; y < image.height && y < rows; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int sx = left + x, sy = top + y;
      if (sx > mx && sx <= mx + 16 && sy > my && sy <= my + 16) continue;
      wrong += shot.at(sx, sy) != PictureColour(image, x, y);
    }
  return wrong;
}

TEST(GraphicsScreens, LogoMenuAndExitQuestionInAWholeRun) {
  if (!fs::exists(kPictures / "MENUKEP.PCX")) GTEST_SKIP() << "issue pictures not built";
  const std::string dir = vktest::MakeTempDir("graphics_screens");
  vktest::CopyInto(vktest::BuildPath("VK#14.DAT"), dir);
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.args = {"NOSOUND", "NOANIM"};
  options.script = "wait 1000\nshot logo1\nwait 1500\nshot logo2\nkey Space\nwait 1500\nshot menu\n"
                   "key Esc\nwait 500\nshot exit\nkey n\nwait 500\nkey Esc\nwait 500\nkey i\nwait 500\n";
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0) << run.err;

  // The particles: between the two logo shots only pixels that are black
  // in one and the particle colour in the other have changed.
  vktest::Image logo1, logo2;
  ASSERT_TRUE(vktest::ReadPng(dir + "/logo1.png", logo1));
  ASSERT_TRUE(vktest::ReadPng(dir + "/logo2.png", logo2));
  ASSERT_EQ(logo1.pixels.size(), logo2.pixels.size());
  std::set<uint32_t> changed_colours;
  int changed = 0;
  for (size_t i = 0; i < logo1.pixels.size(); ++i)
    if (logo1.pixels[i] != logo2.pixels[i]) {
      ++changed;
      changed_colours.insert(logo1.pixels[i]);
      changed_colours.insert(logo2.pixels[i]);
    }
  EXPECT_GT(changed, 50);
  EXPECT_EQ(changed_colours.size(), 2u);
  EXPECT_TRUE(changed_colours.count(0));

  // The menu frame's head band (below it the viewer draws its page and
  // button states), and the exit question over it; the pointer sits at the
  // mouse's start place.
  const auto menu_picture = vk::ReadPcxFile((kPictures / "MENUKEP.PCX").string());
  const auto question = vk::ReadPcxFile((kPictures / "BIZTOS.PCX").string());
  ASSERT_TRUE(menu_picture && question);
  vktest::Image menu, exit_shot;
  ASSERT_TRUE(vktest::ReadPng(dir + "/menu.png", menu));
  ASSERT_TRUE(vktest::ReadPng(dir + "/exit.png", exit_shot));
  ASSERT_EQ(menu.width, 640);
  EXPECT_EQ(Mismatches(menu, *menu_picture, 0, 0, 56, 320, 240), 0);
  EXPECT_EQ(Mismatches(exit_shot, *question, 188, 204, 480, 320, 240), 0);
}

TEST(GraphicsScreens, ButtonsPressedAndReleased) {
  if (!fs::exists(kPictures / "MENUKEP.PCX")) GTEST_SKIP() << "issue pictures not built";
  Rig rig("", false);
  rig.Add("MENUKEP.PCX", ReadBytes(kPictures / "MENUKEP.PCX"));
  for (int n = 1; n <= 8; ++n)
    for (const char* state : {"BE", "KI"}) {
      const std::string name = "GOMB" + std::to_string(n) + state + ".PCX";
      rig.Add(name, ReadBytes(kPictures / name));
    }
  rig.Bind();
  vk::ShowScreenPicture("MENUKEP.PCX");
  for (uint8_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(int{n});
    const auto& rect = vk::ButtonTable[n - 1];
    for (bool pressed : {true, false}) {
      vk::SetButton(n, pressed);
      host::Frame frame;
      host::RenderFrame(frame);
      const std::string shot =
          (rig.dir() / ("button" + std::to_string(n) + (pressed ? "in" : "out") + ".png")).string();
      ASSERT_TRUE(host::WriteFramePng(shot, frame));
      if (const char* keep = std::getenv("VK14_KEEP_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / fs::path(shot).filename(), fs::copy_options::overwrite_existing);
      vktest::Image image;
      ASSERT_TRUE(vktest::ReadPng(shot, image));
      const auto picture = vk::ReadPcxFile(
          (kPictures / ("GOMB" + std::to_string(n) + (pressed ? "BE" : "KI") + ".PCX")).string());
      ASSERT_TRUE(picture);
      // The buttons are drawn without their palette: the menu's colours.
      const auto menu_palette = vk::ReadPcxFile((kPictures / "MENUKEP.PCX").string())->palette;
      vk::IndexedImage under_menu = *picture;
      under_menu.palette = menu_palette;
      EXPECT_EQ(Mismatches(image, under_menu, rect.x1, rect.y1, 480, -100, -100), 0);
    }
  }
}

}  // namespace
