// The program's bitmap fonts, generated at build time from the glyph art in
// src/format/font/.
//
// kFontTable: the 8x16 font of the graphics screen, in the magazine's code
// page (code page 437 with the eight Hungarian letters). 256 slots of 32
// bytes, slot n at byte 32 * n: 16 glyph rows from the top, bit 7 the
// leftmost pixel, then 16 bytes that are never drawn (zero).
//
// kTextModeFont: the 80x25 text screen's font, 16 rows per glyph, in code
// page 852 (what a Hungarian DOS display shows), drawn from the same art.
#pragma once

#include <cstdint>

namespace vk {

inline constexpr int kGlyphRows = 16;
inline constexpr int kFontSlotBytes = 32;

extern const uint8_t kFontTable[256 * 32];
extern const uint8_t kTextModeFont[256 * 16];

}  // namespace vk
