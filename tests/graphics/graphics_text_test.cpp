// Character cells: where they land, that every pixel of the cell is
// written, across bank ends in both granularities, and the Hungarian
// letters of the built-in font.
#include <gtest/gtest.h>

#include "format/font.h"
#include "graphics/text.h"
#include "support/rig.h"

using vktest::Rig;

namespace {

// The cell of `code` drawn at (x, y) must cover (x-1, y-1)..(x+6, y+14)
// exactly, glyph bits in fg and the rest in bg, and nothing around it.
void ExpectCell(int x, int y, uint8_t fg, uint8_t bg, uint8_t code, uint8_t around) {
  const uint8_t* glyph = vk::kFontTable + vk::kFontSlotBytes * code;
  for (int row = -1; row <= 16; ++row)
    for (int col = -1; col <= 8; ++col) {
      const int px = x - 1 + col, py = y - 1 + row;
      if (px < 0 || py < 0 || px >= 640 || py >= 480) continue;
      const bool inside = row >= 0 && row < 16 && col >= 0 && col < 8;
      const uint8_t want = !inside ? around : (glyph[row] & (0x80 >> col)) ? fg : bg;
      ASSERT_EQ(Rig::Pixel(px, py), want) << "code " << int{code} << " cell pixel (" << col << ", " << row
                                          << ") at (" << px << ", " << py << ")";
    }
}

TEST(GraphicsText, CellsLandInPlaceAcrossBankEnds) {
  struct Place {
    const char* what;
    uint16_t x, y;
  };
  const Place places[] = {
      {"the cell at (12, 116) covers (11, 115)..(18, 130)", 12, 116},
      {"bottom row crosses the bank end at (255, 102)", 251, 88},
      {"rows in two banks, none split", 301, 101},
      {"a row whose last pixel ends the bank", 249, 88},
      {"bottom right of the screen", 633, 465},
  };
  for (uint8_t granularity : {uint8_t{64}, uint8_t{4}})
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(p.what) + ", granularity " + std::to_string(granularity));
      Rig rig("", true, granularity);
      Rig::FillScreen(0xEE);
      // 'A', a full block and a Hungarian letter, over and over in place.
      for (uint8_t code : {uint8_t{0x41}, uint8_t{0xDB}, uint8_t{0x93}}) {
        vk::DrawChar(p.x, p.y, 7, 3, code);
        ExpectCell(p.x, p.y, 7, 3, code, 0xEE);
      }
    }
}

TEST(GraphicsText, TextIsCellsEightPixelsApart) {
  Rig rig;
  Rig::FillScreen(0xEE);
  vk::DrawText(12, 40, 100, 0, "Ab\x93");
  // Cells at left edges 11, 19 and 27; each overwrites only its own cell.
  const uint8_t codes[] = {'A', 'b', 0x93};
  for (int i = 0; i < 3; ++i) {
    const uint8_t* glyph = vk::kFontTable + vk::kFontSlotBytes * codes[i];
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 8; ++col)
        ASSERT_EQ(Rig::Pixel(11 + 8 * i + col, 39 + row), (glyph[row] & (0x80 >> col)) ? 100 : 0);
  }
  EXPECT_EQ(Rig::Pixel(35, 40), 0xEE);
  vk::DrawText(100, 100, 1, 2, "");
  EXPECT_EQ(Rig::Pixel(99, 99), 0xEE);
}

TEST(GraphicsText, HungarianLettersOnTheirCodePoints) {
  struct Letter {
    uint8_t code;
    uint8_t rows[16];
  };
  const Letter letters[] = {
      {0x93, {0x00, 0x00, 0x1B, 0x36, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0, 0, 0, 0}},
      {0xA7, {0x1B, 0x36, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0, 0, 0, 0}},
      {0x98, {0x1B, 0x36, 0x00, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0, 0, 0, 0}},
      {0x8F, {0x06, 0x0C, 0x00, 0x18, 0x3C, 0x66, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x66, 0, 0, 0, 0}},
  };
  Rig rig;
  for (const Letter& l : letters) {
    vk::DrawChar(50, 50, 1, 0, l.code);
    for (int row = 0; row < 16; ++row) {
      uint8_t bits = 0;
      for (int col = 0; col < 8; ++col)
        if (Rig::Pixel(49 + col, 49 + row) == 1) bits |= static_cast<uint8_t>(0x80 >> col);
      EXPECT_EQ(bits, l.rows[row]) << "code " << std::hex << int{l.code} << " row " << row;
    }
  }
}

}  // namespace
