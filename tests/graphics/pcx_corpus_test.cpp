// Pictures nobody here made (old games' and libraries' files, and files
// ImageMagick writes) decode to the same colours as ImageMagick's own
// decoding; pictures that are not 256-colour draw nothing and do no harm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/pcx.h"
#include "support/rig.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using vktest::Rig;

namespace {

const fs::path kCorpus = fs::path(VK14_CORPUS_DIR) / "pcx";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

bool HaveImageMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// ImageMagick's decoding as 8-bit RGB rows.
bool MagickRgb(const fs::path& pcx, const fs::path& out, int& width, int& height, std::vector<uint8_t>& rgb) {
  const std::string size_file = (out.string() + ".size");
  const std::string cmd = "identify -format '%w %h' '" + pcx.string() + "' > '" + size_file +
                          "' && convert '" + pcx.string() + "' -depth 8 'rgb:" + out.string() + "'";
  if (std::system(cmd.c_str()) != 0) return false;
  std::ifstream(size_file) >> width >> height;
  rgb = ReadBytes(out);
  return rgb.size() == static_cast<size_t>(width) * height * 3;
}

// Shows the file with the picture viewer and compares the screenshot taken
// during its wait with ImageMagick's colours, reduced to the DAC's 6 bits.
void ExpectSameAsMagick(const fs::path& pcx) {
  SCOPED_TRACE(pcx.filename().string());
  Rig rig("shot view\nkey a\n");
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(MagickRgb(pcx, rig.dir() / "magick.rgb", width, height, rgb));
  rig.Add("PIC.PCX", ReadBytes(pcx));
  rig.Bind();
  vk::ViewPicture("PIC.PCX");

  const bool full = (width == 320 && height == 200) || (width == 640 && height == 480);
  const bool small = !full && width <= 320 && height <= 200;
  const int screen_w = (full ? width : small ? 320 : 640), screen_h = (full ? height : small ? 200 : 480);
  const int left = full ? 0 : (screen_w - width) / 2, top = full ? 0 : (screen_h - height) / 2;
  vktest::Image shot;
  ASSERT_TRUE(vktest::ReadPng((rig.dir() / "view.png").string(), shot));
  ASSERT_EQ(shot.width * screen_h, shot.height * screen_w);
  const int scale = shot.width / screen_w;
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      const uint32_t want = vktest::DacRgb(p[0] >> 2, p[1] >> 2, p[2] >> 2);
      const uint32_t got = shot.at((left + x) * scale, (top + y) * scale);
      if (got != want && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " want " << want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(PcxCorpus, RealPicturesMatchImageMagick) {
  if (kCorpus.empty() || !fs::exists(kCorpus)) GTEST_SKIP() << "no corpus";
  if (!HaveImageMagick()) GTEST_SKIP() << "no ImageMagick";
  int seen = 0;
  for (const fs::path& dir : {kCorpus, kCorpus / "generated"})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".pcx") {
        ExpectSameAsMagick(e.path());
        ++seen;
      }
  EXPECT_GT(seen, 0);
}

// Needs no corpus: ImageMagick writes the pictures.
TEST(PcxMagick, PicturesWrittenByImageMagickMatch) {
  if (!HaveImageMagick()) GTEST_SKIP() << "no ImageMagick";
  const fs::path dir = fs::temp_directory_path() / ("vk14_magick_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Made {
    const char* name;
    const char* recipe;
  };
  // An odd width ImageMagick stores without a filler byte, a small one for
  // the 320x200 mode, a whole screen and one between the two modes.
  const Made made[] = {
      {"odd33.pcx", "logo: -resize 33x25!"},
      {"rose.pcx", "rose:"},
      {"screen.pcx", "logo: -resize 640x480!"},
      {"wide.pcx", "wizard: -resize 417x301!"},
  };
  for (const Made& m : made) {
    const fs::path out = dir / m.name;
    const std::string cmd =
        std::string("convert ") + m.recipe + " -colors 256 -type Palette 'PCX:" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    ExpectSameAsMagick(out);
  }
  fs::remove_all(dir);
}

TEST(PcxCorpus, PicturesThatAreNot256ColourDrawNothing) {
  if (kCorpus.empty() || !fs::exists(kCorpus / "other")) GTEST_SKIP() << "no corpus";
  for (const auto& e : fs::directory_iterator(kCorpus / "other")) {
    SCOPED_TRACE(e.path().filename().string());
    Rig rig;
    rig.Add("NOT.PCX", ReadBytes(e.path()));
    rig.Bind();
    Rig::FillScreen(0x11);
    for (int i = 0; i < 256; ++i) vk::SetColour(static_cast<uint8_t>(i), 40, 80, 120);
    const auto memory_before = pc::Vga().memory;
    const auto dac_before = pc::Vga().dac;
    vk::ShowScreenPicture("NOT.PCX");
    vk::DrawPicture("NOT.PCX", 100, 100, false);
    vk::ViewPicture("NOT.PCX");
    EXPECT_TRUE(pc::Vga().memory == memory_before);
    EXPECT_TRUE(pc::Vga().dac == dac_before);
    EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);
  }
}

}  // namespace
