// The two fonts: exact glyphs, metrics, box-drawing joins and the text-mode
// font's agreement with the magazine font.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "format/font.h"
#include "format/codepage.h"

namespace {

using Rows = std::array<uint8_t, 16>;

Rows Glyph(uint8_t code) {
  Rows r{};
  for (int i = 0; i < 16; ++i) r[i] = vk::kFontTable[code * 32 + i];
  return r;
}

Rows TextGlyph(uint8_t code) {
  Rows r{};
  for (int i = 0; i < 16; ++i) r[i] = vk::kTextModeFont[code * 16 + i];
  return r;
}

std::string Hex(const Rows& r) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : r) {
    if (!s.empty()) s += ' ';
    s += d[b >> 4];
    s += d[b & 15];
  }
  return s;
}

// First and last row with ink, or {-1, -1} for an empty glyph.
std::pair<int, int> InkRows(const Rows& r) {
  int top = -1, bottom = -1;
  for (int i = 0; i < 16; ++i)
    if (r[i]) {
      if (top < 0) top = i;
      bottom = i;
    }
  return {top, bottom};
}

bool Pixel(const Rows& r, int row, int col) { return r[row] & (0x80 >> col); }

TEST(FontTable, ExactGlyphs) {
  struct Case {
    uint8_t code;
    const char* rows;
  };
  const Case cases[] = {
      {0x93, "00 00 1B 36 00 3C 66 66 66 66 66 3C 00 00 00 00"},  // o double acute
      {0x96, "00 00 1B 36 00 66 66 66 66 66 66 3E 00 00 00 00"},  // u double acute
      {0x8F, "06 0C 00 18 3C 66 66 66 7E 66 66 66 00 00 00 00"},  // A acute
      {0x8D, "06 0C 00 3C 18 18 18 18 18 18 18 3C 00 00 00 00"},  // I acute
      {0x95, "0C 18 00 3C 66 66 66 66 66 66 66 3C 00 00 00 00"},  // O acute
      {0x97, "0C 18 00 66 66 66 66 66 66 66 66 3C 00 00 00 00"},  // U acute
      {0x98, "1B 36 00 66 66 66 66 66 66 66 66 3C 00 00 00 00"},  // U double acute
      {0xA7, "1B 36 00 3C 66 66 66 66 66 66 66 3C 00 00 00 00"},  // O double acute
      {0x41, "00 00 00 18 3C 66 66 66 7E 66 66 66 00 00 00 00"},
      {0x61, "00 00 00 00 00 3C 06 06 3E 66 66 3E 00 00 00 00"},
      {0x00, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {0x20, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {0xFF, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {0xDB, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {0xDC, "00 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF"},
      {0xDF, "FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 00"},
      {0xDD, "F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0"},
      {0xDE, "0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Glyph(c.code)), c.rows) << "glyph " << std::hex << int(c.code);
}

TEST(FontTable, SlotTailsAreZero) {
  for (int code = 0; code < 256; ++code)
    for (int i = 16; i < 32; ++i) ASSERT_EQ(vk::kFontTable[code * 32 + i], 0) << code << " byte " << i;
}

TEST(FontTable, PrintableAsciiLeavesColumnSevenBlank) {
  for (int code = 0x20; code <= 0x7E; ++code) {
    bool uses = false;
    for (uint8_t row : Glyph(static_cast<uint8_t>(code))) uses |= (row & 1) != 0;
    EXPECT_EQ(uses, code == '*' || code == '_') << "glyph " << char(code);
  }
}

// Ink rows of letters, digits and accented letters.
TEST(FontTable, RowMetrics) {
  struct Case {
    std::string codes;
    int top_min, top_max, bottom;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ", 3, 3, 11},
      {"Q", 3, 3, 13},
      {"0123456789", 3, 3, 11},
      {"acemnorsuvwxz", 5, 5, 11},
      {"bdfhkl", 3, 3, 11},
      {"it", 2, 2, 11},
      {"j", 2, 2, 14},
      {"gpqy", 5, 5, 14},
      // Accented capitals: accent from row 0, letter down to the baseline.
      {"\x8D\x8E\x8F\x90\x95\x97\x98\x99\x9A\xA5\xA7", 0, 0, 11},
      // Accented lower case: accent on rows 2..3 (the ring of a from row 1).
      {"\x81\x82\x83\x84\x85\x88\x89\x8A\x8B\x8C\x93\x94\x96\xA0\xA1\xA2\xA3\xA4", 2, 2, 11},
      {"\x86", 1, 2, 11},
      // Cedillas hang below the baseline.
      {"\x80", 3, 3, 14},
      {"\x87", 5, 5, 14},
  };
  for (const auto& c : cases)
    for (char ch : c.codes) {
      uint8_t code = static_cast<uint8_t>(ch);
      auto [top, bottom] = InkRows(Glyph(code));
      EXPECT_GE(top, c.top_min) << std::hex << int(code);
      EXPECT_LE(top, c.top_max) << std::hex << int(code);
      EXPECT_EQ(bottom, c.bottom) << std::hex << int(code);
    }
}

// An accented letter is its base letter with the accent in rows 0..3 (or a
// cedilla below the baseline) and nothing else changed.
TEST(FontTable, AccentsLeaveTheLetterAlone) {
  struct Case {
    uint8_t code;
    char base;
    int from, to;
  };  // rows from..to may differ
  const Case cases[] = {
      {0x81, 'u', 0, 3},   {0x82, 'e', 0, 3},   {0x83, 'a', 0, 3}, {0x84, 'a', 0, 3}, {0x85, 'a', 0, 3},
      {0x86, 'a', 0, 3},   {0x88, 'e', 0, 3},   {0x89, 'e', 0, 3}, {0x8A, 'e', 0, 3}, {0x8B, 'i', 0, 3},
      {0x8C, 'i', 0, 3},   {0x93, 'o', 0, 3},   {0x94, 'o', 0, 3}, {0x96, 'u', 0, 3}, {0xA0, 'a', 0, 3},
      {0xA1, 'i', 0, 3},   {0xA2, 'o', 0, 3},   {0xA3, 'u', 0, 3}, {0xA4, 'n', 0, 3}, {0x8D, 'I', 0, 2},
      {0x8E, 'A', 0, 2},   {0x8F, 'A', 0, 2},   {0x90, 'E', 0, 2}, {0x95, 'O', 0, 2}, {0x97, 'U', 0, 2},
      {0x98, 'U', 0, 2},   {0x99, 'O', 0, 2},   {0x9A, 'U', 0, 2}, {0xA5, 'N', 0, 2}, {0xA7, 'O', 0, 2},
      {0x80, 'C', 12, 15}, {0x87, 'c', 12, 15},
  };
  for (const auto& c : cases) {
    Rows g = Glyph(c.code), base = Glyph(static_cast<uint8_t>(c.base));
    bool marked = false;
    for (int r = 0; r < 16; ++r) {
      if (r >= c.from && r <= c.to) {
        marked |= g[r] != 0;
        continue;
      }
      EXPECT_EQ(g[r], base[r]) << std::hex << int(c.code) << " row " << std::dec << r;
    }
    EXPECT_TRUE(marked) << std::hex << int(c.code) << " has no accent";
  }
}

// Box drawing: the arms meet the cell edges on fixed tracks, so any two
// glyphs whose arms face each other join without a gap or a step; inside
// the cell the strokes join into the expected number of separate lines.
TEST(FontTable, BoxDrawingJoinsAcrossCells) {
  // code, up, down, left, right (0 none, 1 single, 2 double), 4-connected strokes
  struct Box {
    uint8_t code;
    int u, d, l, r, parts;
  };
  const Box boxes[] = {
      {0xB3, 1, 1, 0, 0, 1}, {0xB4, 1, 1, 1, 0, 1}, {0xB5, 1, 1, 2, 0, 1}, {0xB6, 2, 2, 1, 0, 2},
      {0xB7, 0, 2, 1, 0, 1}, {0xB8, 0, 1, 2, 0, 1}, {0xB9, 2, 2, 2, 0, 3}, {0xBA, 2, 2, 0, 0, 2},
      {0xBB, 0, 2, 2, 0, 2}, {0xBC, 2, 0, 2, 0, 2}, {0xBD, 2, 0, 1, 0, 1}, {0xBE, 1, 0, 2, 0, 1},
      {0xBF, 0, 1, 1, 0, 1}, {0xC0, 1, 0, 0, 1, 1}, {0xC1, 1, 0, 1, 1, 1}, {0xC2, 0, 1, 1, 1, 1},
      {0xC3, 1, 1, 0, 1, 1}, {0xC4, 0, 0, 1, 1, 1}, {0xC5, 1, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2, 1},
      {0xC7, 2, 2, 0, 1, 2}, {0xC8, 2, 0, 0, 2, 2}, {0xC9, 0, 2, 0, 2, 2}, {0xCA, 2, 0, 2, 2, 3},
      {0xCB, 0, 2, 2, 2, 3}, {0xCC, 2, 2, 0, 2, 3}, {0xCD, 0, 0, 2, 2, 2}, {0xCE, 2, 2, 2, 2, 4},
      {0xCF, 1, 0, 2, 2, 2}, {0xD0, 2, 0, 1, 1, 1}, {0xD1, 0, 1, 2, 2, 2}, {0xD2, 0, 2, 1, 1, 1},
      {0xD3, 2, 0, 0, 1, 1}, {0xD4, 1, 0, 0, 2, 1}, {0xD5, 0, 1, 0, 2, 1}, {0xD6, 0, 2, 0, 1, 1},
      {0xD7, 2, 2, 1, 1, 1}, {0xD8, 1, 1, 2, 2, 1}, {0xD9, 1, 0, 1, 0, 1}, {0xDA, 0, 1, 0, 1, 1},
  };
  // Edge tracks: a vertical arm crosses the top or bottom row on these
  // columns, a horizontal arm crosses column 0 or 7 on these rows.
  const uint8_t kVertical[3] = {0x00, 0x18, 0x66};
  const uint16_t kHorizontal[3] = {0x0000, 0x0180, 0x0660};  // bit n = row n
  for (const auto& b : boxes) {
    Rows g = Glyph(b.code);
    SCOPED_TRACE(testing::Message() << "glyph " << std::hex << int(b.code));
    EXPECT_EQ(g[0], kVertical[b.u]);
    EXPECT_EQ(g[15], kVertical[b.d]);
    uint16_t left = 0, right = 0;
    for (int r = 0; r < 16; ++r) {
      if (Pixel(g, r, 0)) left |= 1 << r;
      if (Pixel(g, r, 7)) right |= 1 << r;
    }
    EXPECT_EQ(left, kHorizontal[b.l]);
    EXPECT_EQ(right, kHorizontal[b.r]);

    // Count 4-connected strokes.
    bool seen[16][8] = {};
    int parts = 0;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        if (!Pixel(g, r, c) || seen[r][c]) continue;
        ++parts;
        std::vector<std::pair<int, int>> stack{{r, c}};
        seen[r][c] = true;
        while (!stack.empty()) {
          auto [y, x] = stack.back();
          stack.pop_back();
          const int dy[] = {-1, 1, 0, 0}, dx[] = {0, 0, -1, 1};
          for (int k = 0; k < 4; ++k) {
            int ny = y + dy[k], nx = x + dx[k];
            if (ny < 0 || ny > 15 || nx < 0 || nx > 7 || seen[ny][nx] || !Pixel(g, ny, nx)) continue;
            seen[ny][nx] = true;
            stack.push_back({ny, nx});
          }
        }
      }
    EXPECT_EQ(parts, b.parts);
  }
}

// Shades are even dither patterns that repeat across cell edges.
TEST(FontTable, ShadesTile) {
  const std::pair<uint8_t, int> shades[] = {{0xB0, 32}, {0xB1, 64}, {0xB2, 96}};
  for (auto [code, ink] : shades) {
    Rows g = Glyph(code);
    int total = 0;
    for (int r = 0; r < 16; ++r) {
      total += std::popcount(g[r]);
      EXPECT_EQ(g[r], g[(r + 2) % 16]) << std::hex << int(code) << " row " << r;
      // The row pattern repeats every four columns, so neighbours continue it.
      EXPECT_EQ(g[r] >> 4, g[r] & 15) << std::hex << int(code) << " row " << r;
    }
    EXPECT_EQ(total, ink) << std::hex << int(code);
  }
}

TEST(TextModeFont, DoubleAcuteLettersForTheCrashScreen) {
  // Code page 852: FBh u double acute, 8Bh o double acute, EBh U double
  // acute, 8Ah O double acute; the same art as the magazine font.
  EXPECT_EQ(Hex(TextGlyph(0xFB)), "00 00 1B 36 00 66 66 66 66 66 66 3E 00 00 00 00");
  EXPECT_EQ(Hex(TextGlyph(0x8B)), Hex(Glyph(0x93)));
  EXPECT_EQ(Hex(TextGlyph(0xEB)), Hex(Glyph(0x98)));
  EXPECT_EQ(Hex(TextGlyph(0x8A)), Hex(Glyph(0xA7)));
}

TEST(TextModeFont, SharedCharactersMatchTheMagazineFont) {
  int shared = 0;
  for (int t = 0; t < 256; ++t)
    for (int m = 0; m < 256; ++m)
      if (vk::kCp852ToUnicode[t] == vk::kMagazineToUnicode[m]) {
        EXPECT_EQ(Hex(TextGlyph(static_cast<uint8_t>(t))), Hex(Glyph(static_cast<uint8_t>(m)))) << "852 byte " << std::hex << t;
        ++shared;
        break;
      }
  // ASCII, box drawing, blocks and the common accented letters at least.
  EXPECT_GT(shared, 180);
}

// Letters the magazine font lacks are composed: the base letter unchanged,
// the accent above it (or the hook below).
TEST(TextModeFont, ComposedLetters) {
  struct Case {
    uint8_t code;
    char base;
    int from, to;
  };
  const Case cases[] = {
      {0xE7, 's', 0, 3}, {0xE6, 'S', 0, 2}, {0x9F, 'c', 0, 3}, {0xFD, 'r', 0, 3},   {0x85, 'u', 0, 3},
      {0xEC, 'y', 0, 3}, {0xA6, 'Z', 0, 2}, {0x93, 'o', 0, 3}, {0xA5, 'a', 12, 15}, {0xA4, 'A', 12, 15},
  };
  for (const auto& c : cases) {
    Rows g = TextGlyph(c.code), base = Glyph(static_cast<uint8_t>(c.base));
    bool marked = false;
    for (int r = 0; r < 16; ++r) {
      if (r >= c.from && r <= c.to) {
        marked |= (g[r] & ~base[r]) != 0;
        continue;
      }
      EXPECT_EQ(g[r], base[r]) << "852 byte " << std::hex << int(c.code) << " row " << std::dec << r;
    }
    EXPECT_TRUE(marked) << "852 byte " << std::hex << int(c.code);
  }
  // The caron and the circumflex point opposite ways.
  EXPECT_NE(TextGlyph(0x9F)[2], Glyph(0x83)[2]);
}

}  // namespace
