#include "graphics/text.h"

#include "format/font.h"
#include "graphics/screen.h"
#include "platform/vga.h"

namespace vk {

namespace {

constexpr int32_t kRow = 640;
constexpr int32_t kScreenPixels = 640 * 480;

// Glyph `code`: 16 row bytes, bit 7 the leftmost pixel, in a 32-byte slot.
const uint8_t* Glyph(uint8_t code) { return kFontTable + kFontSlotBytes * code; }

void MapWriteBank(int32_t offset) {
  const uint16_t bank = static_cast<uint16_t>(offset >> 16);
  if (static_cast<uint8_t>(bank) != Screen().CurrentBank) SelectWriteBank(bank);
}

void WriteRow(int32_t offset, uint8_t bits, uint8_t foreground, uint8_t background) {
  uint8_t row[8];
  for (int b = 0; b < 8; ++b) row[b] = (bits & (0x80 >> b)) ? foreground : background;
  pc::WindowWriteSpan(static_cast<uint16_t>(offset & 0xFFFF), row, 8);
}

// A row inside one bank, written as four two-pixel stores (the pixel of the
// higher bit at the lower address).
void WriteRowPairs(int32_t offset, uint8_t bits, uint8_t foreground, uint8_t background) {
  const uint16_t o = static_cast<uint16_t>(offset & 0xFFFF);
  for (int pair = 0; pair < 4; ++pair) {
    const int b = 2 * pair;
    const uint8_t left = (bits & (0x80 >> b)) ? foreground : background;
    const uint8_t right = (bits & (0x40 >> b)) ? foreground : background;
    WriteWindow(static_cast<uint16_t>(o + b), left);
    WriteWindow(static_cast<uint16_t>(o + b + 1), right);
  }
}

// A row pixel by pixel; pixels off the screen are dropped.
void PutRow(int32_t offset, uint8_t bits, uint8_t foreground, uint8_t background) {
  for (int b = 0; b < 8; ++b) {
    const int32_t p = offset + b;
    if (p < 0 || p >= kScreenPixels) continue;
    PutPixel(static_cast<uint16_t>(p % kRow), static_cast<uint16_t>(p / kRow),
             (bits & (0x80 >> b)) ? foreground : background);
  }
}

}  // namespace

void DrawChar(uint16_t x, uint16_t y, uint8_t foreground, uint8_t background, uint8_t code) {
  const uint8_t* glyph = Glyph(code);
  // From the bottom row of the cell upwards.
  const int32_t bottom = (int32_t{y} + 14) * kRow + (int32_t{x} - 1);
  const int32_t top = bottom - 15 * kRow;
  const bool on_screen = top >= 0 && bottom + 7 < kScreenPixels;
  // The emulated PC runs no interrupt work between the rows of a glyph, so
  // there is nothing to switch off around it.
  if (on_screen && (top >> 16) == ((bottom + 7) >> 16)) {
    MapWriteBank(top);
    for (int row = 15; row >= 0; --row)
      WriteRow(bottom - (15 - row) * kRow, glyph[row], foreground, background);
    return;
  }
  for (int row = 15; row >= 0; --row) {
    const int32_t o = bottom - (15 - row) * kRow;
    if (on_screen && (o >> 16) == ((o + 8) >> 16)) {
      MapWriteBank(o);
      WriteRowPairs(o, glyph[row], foreground, background);
    } else {
      PutRow(o, glyph[row], foreground, background);
    }
  }
}

void DrawText(uint16_t x, uint16_t y, uint8_t foreground, uint8_t background, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    DrawChar(static_cast<uint16_t>(x + 8 * i), y, foreground, background, static_cast<uint8_t>(text[i]));
}

}  // namespace vk
