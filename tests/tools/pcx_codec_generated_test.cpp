// The pictures as vk14_pcxgen writes them: sizes, the palette rules
// of the places where the reader draws them, and streams that the reader's
// own decoding rules turn into the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "format/pcx_codec.h"

namespace {

namespace fs = std::filesystem;
using vk::IndexedImage;

// The build supplies this path as a macro. The commands below wrap it in quotes so that a path
// with blanks stays one argument.
constexpr const char* kPcxgen = VK14_PCXGEN;

// Both corners belong to the rectangle, so a width is x2 - x1 + 1 and a loop over it runs to x2
// inclusive.
struct Rect {
  int x1, y1, x2, y2;
};
// Button n stands at index n - 1, in screen coordinates of the 640x480 frame. The table gives the
// expected picture sizes and the places compared with MENUKEP.PCX: button 1 is 55 - 20 + 1 = 36
// wide and 461 - 427 + 1 = 35 high.
constexpr Rect kButtons[8] = {
    {20, 427, 55, 461},   {66, 430, 105, 460},  {114, 425, 203, 464}, {214, 423, 319, 462},
    {330, 426, 415, 472}, {424, 426, 527, 464}, {538, 427, 567, 462}, {574, 427, 631, 464},
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened comes back as an
// empty vector, not as an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the tool once for the whole suite.
class PcxGenerated : public testing::Test {
 protected:
  // The process id in the name keeps test runs that go on side by side out of each other's
  // directory. The exit code is only stored here; SetUp() checks it, so a failed tool run fails
  // each test of the fixture.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("vk14_pcxgen_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    const std::string command = std::string("\"") + kPcxgen + "\" \"" + dir_.string() + "\"";
    exit_code_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override { ASSERT_EQ(exit_code_, 0); }

  // Decodes a picture at its first use and keeps it for the rest of the run. Map nodes do not
  // move, so a test may hold one reference while it asks for further pictures. A picture that
  // fails to decode is reported once and cached as an empty image.
  static const IndexedImage& Picture(const std::string& name) {
    static std::map<std::string, IndexedImage> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
      auto decoded = vk::ReadPcxFile((dir_ / name).string());
      EXPECT_TRUE(decoded.has_value()) << name;
      it = cache.emplace(name, decoded.value_or(IndexedImage{})).first;
    }
    return it->second;
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  static inline fs::path dir_;
  // Starts at -1 so that a tool that was never run does not pass for a success.
  static inline int exit_code_ = -1;
};

// Button(3, true) gives GOMB3BE.PCX, the pressed state, and Button(3, false) gives GOMB3KI.PCX,
// the released one.
std::string Button(int n, bool pressed) {
  return "GOMB" + std::to_string(n) + (pressed ? "BE.PCX" : "KI.PCX");
}

TEST_F(PcxGenerated, EveryPictureHasItsSize) {
  std::map<std::string, std::pair<int, int>> sizes = {
      {"ZKLOGO.PCX", {640, 480}},   {"MENUKEP.PCX", {640, 480}}, {"ANIMKEP.PCX", {640, 480}},
      {"OPTICSU.PCX", {20, 40}},    {"MANDEL.PCX", {640, 480}},  {"PLAZMA.PCX", {320, 200}},
      {"GRAFIKON.PCX", {200, 120}}, {"VAROS.PCX", {480, 360}},   {"FLOPPY.PCX", {160, 96}},
      {"JOYSTICK.PCX", {128, 96}},  {"BOLYGO.PCX", {144, 112}},  {"ROBOT.PCX", {97, 128}},
      {"KAZETTA.PCX", {160, 80}},   {"CSILLAG.PCX", {200, 64}},  {"PARTY.PCX", {640, 480}},
      {"KOKORONA.PCX", {640, 480}}, {"TUZ.PCX", {320, 200}},     {"ALAGUT.PCX", {320, 200}},
      {"VASMADAR.PCX", {320, 200}}, {"TORONY.PCX", {118, 126}},  {"CDLEMEZ.PCX", {110, 94}},
      {"BORITEK.PCX", {142, 78}},   {"KUPOLA.PCX", {150, 94}},
  };
  for (int n = 1; n <= 8; ++n) {
    const Rect& r = kButtons[n - 1];
    // Both states share one size because they are drawn at the same place.
    sizes[Button(n, true)] = sizes[Button(n, false)] = {r.x2 - r.x1 + 1, r.y2 - r.y1 + 1};
  }
  for (const auto& [name, size] : sizes) {
    const IndexedImage& img = Picture(name);
    EXPECT_EQ(img.width, size.first) << name;
    EXPECT_EQ(img.height, size.second) << name;
  }
  // BIZTOS and OPTIO fit where the reader puts them.
  EXPECT_LE(188 + Picture("BIZTOS.PCX").width, 640);
  EXPECT_LE(204 + Picture("BIZTOS.PCX").height, 480);
  // With its corner at (59,144) the dialog may be at most 522 wide and 257 high.
  EXPECT_LE(59 + Picture("OPTIO.PCX").width, 581);
  EXPECT_LE(144 + Picture("OPTIO.PCX").height, 401);
}

// Walks a stream the way the reader draws a positioned picture: C0h is a
// pixel, runs may cross rows, and an odd width skips one byte after every
// row. The result must equal what a standard decoder sees.
std::vector<uint8_t> DecodeLikeTheReader(const std::vector<uint8_t>& file, int width, int height) {
  std::vector<uint8_t> pixels;
  size_t pos = 128;
  // The palette takes 768 bytes and its 0Ch marker one, so the pixel stream stops 769 bytes before
  // the end.
  const size_t end = file.size() - 769;  // the 0Ch before the palette is not a pixel here
  int column = 1;
  while (pos < end) {
    uint8_t code = file[pos++];
    int count = 1;
    // C5h 07h stands for five pixels of colour 7, while C0h falls through as a single pixel of
    // that value.
    if (code > 0xC0) {
      count = code - 0xC0;
      code = pos < end ? file[pos++] : 0;
    }
    for (int i = 0; i < count; ++i) {
      pixels.push_back(code);
      // The filler is skipped as soon as a row is full, even inside a run. A row of 97 pixels
      // therefore needs its filler as a byte of its own: a run of 98 would put its last pixel into
      // the next row.
      if (++column > width) {
        column = 1;
        if (width & 1) ++pos;
      }
    }
  }
  EXPECT_EQ(pixels.size(), static_cast<size_t>(width) * height);
  return pixels;
}

TEST_F(PcxGenerated, StreamsDecodeTheSameUnderTheReadersRules) {
  for (const std::string& name : Names()) {
    const std::vector<uint8_t> file = ReadBytes(dir_ / name);
    const IndexedImage& img = Picture(name);
    // An empty image means that decoding failed, and the stream checks below would have nothing to
    // compare with.
    ASSERT_FALSE(img.pixels.empty()) << name;
    EXPECT_EQ(file[file.size() - 769], 0x0C) << name;
    EXPECT_EQ(DecodeLikeTheReader(file, img.width, img.height), img.pixels) << name;
  }
}

TEST_F(PcxGenerated, InterfaceArtKeepsToTheFramePalette) {
  const IndexedImage& menu = Picture("MENUKEP.PCX");
  auto rgb = [](const IndexedImage& img, int i) {
    return std::vector<int>{img.palette[i * 3], img.palette[i * 3 + 1], img.palette[i * 3 + 2]};
  };
  EXPECT_EQ(rgb(menu, 0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(menu, 108), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(rgb(menu, 109), (std::vector<int>{0, 0, 0}));
  // These pictures must carry the same palette as the frame, entry for entry, so that drawing one
  // leaves the colours on screen right.
  std::vector<std::string> over_menu = {"MENUKEP.PCX", "BIZTOS.PCX", "OPTIO.PCX", "OPTICSU.PCX"};
  for (int n = 1; n <= 8; ++n) {
    over_menu.push_back(Button(n, true));
    over_menu.push_back(Button(n, false));
  }
  for (const std::string& name : over_menu) {
    const IndexedImage& img = Picture(name);
    EXPECT_EQ(img.palette, menu.palette) << name;
    // Allowed are 0 to 99 and the fixed entries 108 (white) and 109 (black). The loop stops at the
    // first bad pixel to give one failure per picture.
    for (uint8_t c : img.pixels)
      if (!(c < 100 || c == 108 || c == 109)) {
        ADD_FAILURE() << name << " uses colour " << int(c);
        break;
      }
  }
}

// Indices from 110 up do not overlap with those the interface art may use, so loading an inline
// picture's colours there leaves the frame unchanged.
TEST_F(PcxGenerated, InlinePicturesUseOnlyTheirOwnColours) {
  for (const char* name : {"FLOPPY.PCX", "JOYSTICK.PCX", "BOLYGO.PCX", "ROBOT.PCX", "KAZETTA.PCX",
                           "CSILLAG.PCX", "TORONY.PCX", "CDLEMEZ.PCX", "BORITEK.PCX", "KUPOLA.PCX"}) {
    const IndexedImage& img = Picture(name);
    for (uint8_t c : img.pixels)
      if (c < 110) {
        ADD_FAILURE() << name << " uses colour " << int(c);
        break;
      }
  }
}

TEST_F(PcxGenerated, LogoLeavesColour254ToTheParticles) {
  const IndexedImage& logo = Picture("ZKLOGO.PCX");
  size_t black = 0;
  for (uint8_t c : logo.pixels) {
    ASSERT_NE(c, 254);
    black += c == 0;
  }
  EXPECT_GT(black, logo.pixels.size() / 2);  // the particles need room to drift
  // The sum must exceed 480, an average above 160 per component: entry 254 has to be bright
  // although no pixel of the logo uses it.
  EXPECT_GT(logo.palette[254 * 3] + logo.palette[254 * 3 + 1] + logo.palette[254 * 3 + 2], 3 * 160);
  EXPECT_EQ(logo.palette[0] + logo.palette[1] + logo.palette[2], 0);
}

// The places the reader draws into must be black on the frame and the
// dialogs, and the released buttons must be exactly what the frame shows.
TEST_F(PcxGenerated, FrameLeavesTheReadersFieldsBlack) {
  const IndexedImage& menu = Picture("MENUKEP.PCX");
  // The rectangle is in screen coordinates; ox and oy are the screen position of the picture's top
  // left corner. For OPTIO.PCX at (59,144) the field's corner (261,180) is read at pixel (202,36).
  auto all_black = [](const IndexedImage& img, Rect r, int ox, int oy) {
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        if (img.at(x - ox, y - oy) != 0) return false;
    return true;
  };
  EXPECT_TRUE(all_black(menu, {29, 70, 508, 85}, 0, 0)) << "title field";
  EXPECT_TRUE(all_black(menu, {544, 70, 599, 85}, 0, 0)) << "page-number field";
  EXPECT_TRUE(all_black(menu, {11, 115, 639, 403}, 0, 0)) << "text grid";
  EXPECT_TRUE(all_black(menu, {626, 194, 638, 283}, 0, 0)) << "volume gauge";
  EXPECT_TRUE(all_black(Picture("OPTIO.PCX"), {261, 180, 532, 201}, 59, 144)) << "search field";
  EXPECT_TRUE(all_black(Picture("ANIMKEP.PCX"), {160, 140, 479, 339}, 0, 0)) << "animation area";

  for (int n = 1; n <= 8; ++n) {
    const IndexedImage& released = Picture(Button(n, false));
    const IndexedImage& pressed = Picture(Button(n, true));
    bool same = true;
    for (int y = 0; y < released.height && same; ++y)
      for (int x = 0; x < released.width && same; ++x)
        same = menu.at(kButtons[n - 1].x1 + x, kButtons[n - 1].y1 + y) == released.at(x, y);
    EXPECT_TRUE(same) << Button(n, false) << " differs from MENUKEP.PCX";
    EXPECT_NE(pressed.pixels, released.pixels) << n;
  }
}

}  // namespace

namespace {

// The tool's own rule check refuses pictures that would show wrongly where
// the reader draws them, and says which rule and which picture.
TEST_F(PcxGenerated, CheckRefusesBrokenArt) {
  struct Case {
    const char* name;
    int x, y;
    uint8_t colour;
    const char* message;
  };
  // Each case spoils one pixel. Colour 4 is itself allowed in GOMB2KI.PCX, so only the comparison
  // with the frame can refuse it; the other colours break a range rule.
  const Case cases[] = {
      {"MENUKEP.PCX", 300, 20, 105, "MENUKEP.PCX pixel (300,20) has colour 105"},
      {"GOMB3BE.PCX", 5, 5, 200, "GOMB3BE.PCX pixel (5,5) has colour 200"},
      {"BOLYGO.PCX", 0, 0, 12, "BOLYGO.PCX pixel (0,0) has colour 12"},
      {"ZKLOGO.PCX", 1, 1, 254, "colour 254"},
      {"GOMB2KI.PCX", 3, 3, 4, "GOMB2KI.PCX differs from MENUKEP.PCX"},
  };
  const fs::path broken = dir_.string() + "_broken";
  for (const Case& c : cases) {
    // A fresh directory per case leaves just one picture to check, so the message cannot stem from
    // an earlier case.
    fs::remove_all(broken);
    fs::create_directories(broken);
    // A copy is changed here, because the cached picture serves the other tests too.
    IndexedImage img = Picture(c.name);
    img.at(c.x, c.y) = c.colour;
    ASSERT_TRUE(vk::WritePcxFile((broken / c.name).string(), img));
    const fs::path log = broken / "log.txt";
    const std::string command =
        std::string("\"") + kPcxgen + "\" --check \"" + broken.string() + "\" 2>\"" + log.string() + "\"";
    EXPECT_NE(std::system(command.c_str()), 0) << c.name;
    const std::vector<uint8_t> text = ReadBytes(log);
    EXPECT_NE(std::string(text.begin(), text.end()).find(c.message), std::string::npos)
        << c.name << ": " << std::string(text.begin(), text.end());
  }
  // An untouched copy passes.
  fs::remove_all(broken);
  // This run shows that the refusals above come from the changed pixel and not from the check mode
  // itself.
  fs::copy(dir_, broken);
  EXPECT_EQ(std::system((std::string("\"") + kPcxgen + "\" --check \"" + broken.string() + "\"").c_str()), 0);
  fs::remove_all(broken);
}

}  // namespace
