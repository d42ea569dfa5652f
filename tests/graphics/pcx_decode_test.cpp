// Picture decoding into the screen: run-length codes, rows, filler bytes,
// banks, block ends, palettes, damaged entries and the picture viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/pcx.h"
#include "graphics/pcx_fixture.h"
#include "platform/keyboard.h"
#include "support/rig.h"
#include "support/screenshot.h"

using vktest::AppendRun;
using vktest::MakePcx;
using vktest::PcxSpec;
using vktest::Rig;

namespace {

struct CodeCase {
  const char* what;
  std::vector<uint8_t> stream;
  int pixels;  // how many pixels of `colour` at the start of row 0
  uint8_t colour;
};

TEST(PcxDecode, RunLengthCodes) {
  const CodeCase cases[] = {
      {"C0h is a single pixel of colour 192", {0xC0}, 1, 192},
      {"C1h 05h is one pixel of colour 5", {0xC1, 0x05}, 1, 5},
      {"FFh 07h is 63 pixels of colour 7", {0xFF, 0x07}, 63, 7},
      {"a literal below C0h", {0x2A}, 1, 0x2A},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    PcxSpec layout;
    layout.width = 64;
    layout.stream = c.stream;
    layout.stream.push_back(0x33);  // a marker right behind
    rig.Add("P.PCX", MakePcx(layout));
    rig.Bind();
    Rig::FillScreen(0xEE);
    vk::DrawPicture("P.PCX", 10, 20, false);
    for (int i = 0; i < c.pixels; ++i) ASSERT_EQ(Rig::Pixel(10 + i, 20), c.colour) << i;
    EXPECT_EQ(Rig::Pixel(10 + c.pixels, 20), 0x33);
    EXPECT_EQ(Rig::Pixel(11 + c.pixels, 20), 0xEE);  // nothing more drawn
    EXPECT_EQ(Rig::Pixel(9, 20), 0xEE);
  }
}

TEST(PcxDecode, RunCrossesRowEndAndOddRowsSkipTheirFiller) {
  Rig rig;
  // 10 wide: a run of 10 starting 4 before the end of row 0.
  PcxSpec even;
  even.width = 10;
  even.height = 2;
  AppendRun(even.stream, 6, 1);
  AppendRun(even.stream, 10, 2);
  AppendRun(even.stream, 4, 3);
  rig.Add("EVEN.PCX", MakePcx(even));
  // 33 wide: every row carries a filler byte (here a tell-tale 9) that must
  // not be drawn.
  PcxSpec odd;
  odd.width = 33;
  odd.height = 3;
  for (int row = 0; row < 3; ++row) {
    AppendRun(odd.stream, 33, static_cast<uint8_t>(10 + row));
    odd.stream.push_back(9);
  }
  rig.Add("ODD.PCX", MakePcx(odd));
  rig.Bind();
  Rig::FillScreen(0xEE);

  vk::DrawPicture("EVEN.PCX", 100, 50, false);
  const uint8_t row0[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
  const uint8_t row1[] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(Rig::Pixel(100 + x, 50), row0[x]) << x;
    EXPECT_EQ(Rig::Pixel(100 + x, 51), row1[x]) << x;
  }
  EXPECT_EQ(Rig::Pixel(110, 50), 0xEE);

  vk::DrawPicture("ODD.PCX", 200, 300, false);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 33; ++x) ASSERT_EQ(Rig::Pixel(200 + x, 300 + row), 10 + row);
    EXPECT_EQ(Rig::Pixel(233, 300 + row), 0xEE);
  }
}

TEST(PcxDecode, DrawsAcrossTheBankEndWithAnyGranularity) {
  for (uint8_t granularity : {uint8_t{64}, uint8_t{4}}) {
    SCOPED_TRACE(int{granularity});
    Rig rig("", true, granularity);
    PcxSpec layout;
    layout.width = 4;
    layout.height = 2;
    layout.stream = {1, 2, 3, 4, 5, 6, 7, 8};
    rig.Add("B.PCX", MakePcx(layout));
    rig.Bind();
    const uint64_t calls = pc::Vga().bank_calls;
    vk::DrawPicture("B.PCX", 255, 102, false);
    // Bank 0 before the lookup and at the start, bank 1 for the second
    // pixel; the second row stays in bank 1.
    EXPECT_EQ(pc::Vga().bank_calls - calls, 3u);
    // (255, 102) is offset 65535, the last byte of bank 0.
    EXPECT_EQ(pc::Vga().memory[65535], 1);
    EXPECT_EQ(pc::Vga().memory[65536], 2);
    EXPECT_EQ(Rig::Pixel(258, 102), 4);
    EXPECT_EQ(Rig::Pixel(255, 103), 5);
    EXPECT_EQ(Rig::Pixel(258, 103), 8);
    EXPECT_EQ(vk::Screen().CurrentBank, 1);
  }
}

TEST(PcxDecode, RunHeaderAsLastByteOfABlockTakesItsValueFromTheNext) {
  Rig rig;
  // 29999 literal bytes fill the first block up to its last byte, which is
  // the header of a run of 5 whose value opens the second block.
  PcxSpec layout;
  layout.width = 640;
  layout.height = 60;
  for (int i = 0; i < 29999; ++i) layout.stream.push_back(static_cast<uint8_t>(i % 100));
  layout.stream.push_back(0xC5);
  layout.stream.push_back(77);
  layout.stream.push_back(78);
  rig.Add("BIG.PCX", MakePcx(layout));
  rig.Bind();
  Rig::FillScreen(0xEE);
  vk::DrawPicture("BIG.PCX", 0, 0, false);
  const size_t after = 29999;
  EXPECT_EQ(pc::Vga().memory[after - 1], (29998 % 100));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(pc::Vga().memory[after + i], 77) << i;
  EXPECT_EQ(pc::Vga().memory[after + 5], 78);
  EXPECT_EQ(pc::Vga().memory[after + 6], 0xEE);
}

TEST(PcxDecode, PaletteOwnership) {
  Rig rig;
  PcxSpec layout;
  layout.width = 2;
  layout.stream = {200, 201};
  rig.Add("IN.PCX", MakePcx(layout));
  rig.Bind();
  for (int i = 0; i < 256; ++i) vk::SetColour(static_cast<uint8_t>(i), 4, 8, 12);

  vk::DrawPicture("IN.PCX", 0, 0, true);
  for (int i = 0; i < 110; ++i) ASSERT_EQ(Rig::Dac(i), (std::array<uint8_t, 3>{1, 2, 3})) << i;
  for (int i = 110; i < 256; ++i)
    ASSERT_EQ(Rig::Dac(i),
              (std::array<uint8_t, 3>{uint8_t(i >> 2), uint8_t((255 - i) >> 2), uint8_t((i / 2) >> 2)}))
        << i;

  // Without the flag the palette is not touched; a missing name with the
  // flag leaves 110..255 black.
  for (int i = 0; i < 256; ++i) vk::SetColour(static_cast<uint8_t>(i), 4, 8, 12);
  vk::DrawPicture("IN.PCX", 0, 0, false);
  EXPECT_EQ(Rig::Dac(200), (std::array<uint8_t, 3>{1, 2, 3}));
  vk::DrawPicture("NONE.PCX", 0, 0, true);
  EXPECT_EQ(Rig::Dac(109), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Rig::Dac(110), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Rig::Dac(255), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(PcxDecode, ScreenPictureFillsTheScreenAndLoadsAllColours) {
  Rig rig;
  PcxSpec layout;
  layout.width = 640;
  layout.height = 480;
  for (int y = 0; y < 480; ++y) {
    AppendRun(layout.stream, 320, static_cast<uint8_t>(y));
    AppendRun(layout.stream, 320, static_cast<uint8_t>(255 - (y & 0x7F)));
  }
  layout.before_palette = 0xC3;  // decoded as a pixel past the screen's end
  rig.Add("FULL.PCX", MakePcx(layout));
  rig.Bind();
  vk::ShowScreenPicture("full.pcx");
  EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);
  for (int y : {0, 101, 102, 103, 300, 479}) {
    EXPECT_EQ(Rig::Pixel(0, y), static_cast<uint8_t>(y));
    EXPECT_EQ(Rig::Pixel(639, y), static_cast<uint8_t>(255 - (y & 0x7F)));
  }
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Rig::Dac(i)[1], uint8_t((255 - i) >> 2)) << i;
  // Nothing landed in video memory behind the screen.
  for (size_t i = 640 * 480; i < pc::Vga().memory.size(); ++i) ASSERT_EQ(pc::Vga().memory[i], 0) << i;
}

TEST(PcxDecode, EntriesThatCannotBePicturesDrawNothing) {
  struct Bad {
    const char* what;
    PcxSpec layout;
    int32_t size;  // 0: as built
  };
  auto base = [] {
    PcxSpec s;
    s.width = 8;
    s.height = 8;
    AppendRun(s.stream, 64, 5);
    return s;
  };
  std::vector<Bad> cases;
  cases.push_back({"size below header and palette", base(), 895});
  {
    Bad b{"4 bits per pixel", base(), 0};
    b.layout.bits_per_pixel = 4;
    cases.push_back(b);
  }
  {
    Bad b{"three planes", base(), 0};
    b.layout.planes = 3;
    cases.push_back(b);
  }
  {
    Bad b{"not run-length coded", base(), 0};
    b.layout.encoding = 0;
    cases.push_back(b);
  }
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Add("BAD.PCX", MakePcx(c.layout));
    rig.Bind();
    if (c.size) rig.SetSize("BAD.PCX", c.size);
    Rig::FillScreen(0xEE);
    for (int i = 0; i < 256; ++i) vk::SetColour(static_cast<uint8_t>(i), 4, 8, 12);
    vk::ShowScreenPicture("BAD.PCX");
    vk::DrawPicture("BAD.PCX", 0, 0, false);
    vk::ViewPicture("BAD.PCX");  // returns at once: no key is waited for
    EXPECT_EQ(Rig::Pixel(0, 0), 0xEE);
    EXPECT_EQ(Rig::Pixel(3, 3), 0xEE);
    EXPECT_EQ(Rig::Dac(0), (std::array<uint8_t, 3>{1, 2, 3}));
  }
  // Xmax below Xmin (and Ymax below Ymin) are refused too.
  for (int field : {8, 10}) {
    Rig rig;
    std::vector<uint8_t> bytes = MakePcx(base());
    bytes[4] = bytes[6] = 20;  // Xmin = Ymin = 20, above the maxima
    bytes[field == 8 ? 6 : 4] = 0;
    rig.Add("NEG.PCX", bytes);
    rig.Bind();
    Rig::FillScreen(0xEE);
    vk::DrawPicture("NEG.PCX", 0, 0, false);
    EXPECT_EQ(Rig::Pixel(0, 0), 0xEE) << field;
  }
}

TEST(PcxDecode, PicturesThatDoNotFitWrapAndRunOffTheEnd) {
  Rig rig;
  PcxSpec layout;
  layout.width = 20;
  layout.height = 10;
  AppendRun(layout.stream, 200, 9);
  rig.Add("EDGE.PCX", MakePcx(layout));
  rig.Bind();
  Rig::FillScreen(0);
  // Past the right edge: the rest of each row lands at the next row's start.
  vk::DrawPicture("EDGE.PCX", 630, 10, false);
  EXPECT_EQ(Rig::Pixel(639, 10), 9);
  EXPECT_EQ(Rig::Pixel(9, 11), 9);
  EXPECT_EQ(Rig::Pixel(10, 11), 0);
  // Past the bottom: rows beyond the screen are dropped, nothing wraps to
  // the top and nothing is stored behind the screen.
  vk::DrawPicture("EDGE.PCX", 100, 475, false);
  EXPECT_EQ(Rig::Pixel(100, 479), 9);
  EXPECT_EQ(Rig::Pixel(100, 0), 0);
  for (size_t i = 640 * 480; i < pc::Vga().memory.size(); ++i) ASSERT_EQ(pc::Vga().memory[i], 0) << i;
}

struct ViewCase {
  const char* what;
  uint16_t width, height;
  int screen_width, screen_height;  // of the mode it is shown in
  int x, y;                         // where its top-left pixel lands
};

TEST(PcxDecode, ViewPictureCentresInTheRightMode) {
  const ViewCase cases[] = {
      {"100x50 in 320x200", 100, 50, 320, 200, 110, 75},
      {"400x300 in 640x480", 400, 300, 640, 480, 120, 90},
      {"320x200 as a screen picture", 320, 200, 320, 200, 0, 0},
  };
  // Entry i of the test palette is (i, 255 - i, i / 2).
  const auto colour = [](int i) {
    return vktest::DacRgb(uint8_t(i >> 2), uint8_t((255 - i) >> 2), uint8_t((i / 2) >> 2));
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A shot while the picture is up, then a key that ends the wait.
    Rig rig("shot view\nkey a\n");
    PcxSpec layout;
    layout.width = c.width;
    layout.height = c.height;
    for (int y = 0; y < c.height; ++y) {
      AppendRun(layout.stream, c.width - 1, static_cast<uint8_t>(1 + y % 100));
      layout.stream.push_back(0xC1);
      layout.stream.push_back(0xF0);  // the last pixel of each row
    }
    rig.Add("V.PCX", MakePcx(layout));
    rig.Bind();
    Rig::FillScreen(0);
    vk::ViewPicture("V.PCX");
    EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);  // restored after the wait

    vktest::Image shot;
    ASSERT_TRUE(vktest::ReadPng((rig.dir() / "view.png").string(), shot));
    // The shot may be scaled up by an integer factor.
    ASSERT_EQ(shot.width * c.screen_height, shot.height * c.screen_width);
    const int scale = shot.width / c.screen_width;
    const auto at = [&](int x, int y) { return shot.at(x * scale, y * scale); };
    EXPECT_EQ(at(c.x, c.y), colour(1));
    EXPECT_EQ(at(c.x + c.width - 1, c.y), colour(0xF0));
    EXPECT_EQ(at(c.x, c.y + c.height - 1), colour(1 + (c.height - 1) % 100));
    if (c.x > 0) {
      EXPECT_EQ(at(c.x - 1, c.y), colour(0));
    }
  }
}

TEST(PcxDecode, WaitKeyOrClickSavesOnF2AndEndsOnAKeyOrButton) {
  Rig rig("key F2\nwait 50\nkey Up\n");
  PcxSpec layout;
  layout.width = 4;
  layout.stream = {1, 2, 3, 4};
  const std::vector<uint8_t> bytes = MakePcx(layout);
  rig.Add("SAVE.PCX", bytes);
  rig.Bind();
  vk::WaitKeyOrClick("SAVE.PCX");
  std::ifstream saved(rig.dir() / "SAVE.PCX", std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(got, bytes);
  // Both codes of the ending key were read.
  EXPECT_TRUE(pc::Keyboard().buffer.empty());
  EXPECT_FALSE(pc::Keyboard().scan_pending);

  Rig clicked("click 10 10 right\n");
  EXPECT_NO_THROW(vk::WaitKeyOrClick("NONE.PCX"));
}

}  // namespace

namespace {

// Random streams behind plausible headers, drawn anywhere: whatever comes
// out on the screen, nothing is stored behind it and nothing crashes.
TEST(PcxDecode, RandomStreamsStayOnTheScreen) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  Rig rig;
  for (int i = 0; i < 40; ++i) {
    PcxSpec layout;
    layout.width = static_cast<uint16_t>(1 + next() % 900);
    layout.height = static_cast<uint16_t>(1 + next() % 600);
    layout.bytes_per_line = static_cast<uint16_t>(next() % 3 == 0 ? next() % 1000 : 0);
    const size_t length = next() % 70000;
    for (size_t k = 0; k < length; ++k) layout.stream.push_back(static_cast<uint8_t>(next()));
    rig.Add("R" + std::to_string(i) + ".PCX", MakePcx(layout));
  }
  rig.Bind();
  for (int i = 0; i < 40; ++i) {
    const std::string name = "R" + std::to_string(i) + ".PCX";
    vk::DrawPicture(name, static_cast<uint16_t>(next() % 700), static_cast<uint16_t>(next() % 520),
                    i % 2 == 0);
    vk::ShowScreenPicture(name);
    if (pc::Vga().mode != pc::VideoMode::kVesa640) vk::SetGraphicsMode();
  }
  for (size_t i = 640 * 480; i < pc::Vga().memory.size(); ++i) ASSERT_EQ(pc::Vga().memory[i], 0) << i;
  EXPECT_LE(vk::Screen().CurrentBank, 4);
}

}  // namespace
