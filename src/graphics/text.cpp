#include "graphics/text.h"

#include <cstring>

#include "format/font.h"
#include "graphics/screen.h"
#include "platform/text_layer.h"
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

// For each glyph row byte, the eight pixels as byte masks (FFh where the
// bit is set), the pixel of bit 7 at the lowest address.
struct RowMasks {
  uint8_t bytes[256][8];
  constexpr RowMasks() : bytes{} {
    for (int bits = 0; bits < 256; ++bits)
      for (int b = 0; b < 8; ++b) bytes[bits][b] = (bits & (0x80 >> b)) ? 0xFF : 0x00;
  }
};
constexpr RowMasks kRowMasks;

// The eight pixels of one glyph row into `pixels`.
void ExpandRow(uint8_t* pixels, uint8_t bits, uint64_t foreground, uint64_t background) {
  uint64_t mask = 0;
  std::memcpy(&mask, kRowMasks.bytes[bits], 8);
  const uint64_t row = (foreground & mask) | (background & ~mask);
  std::memcpy(pixels, &row, 8);
}

// One glyph row stored into the window at once: inside one bank this is
// what two-pixel stores leave there too.
void WriteRow(int32_t offset, uint8_t bits, uint64_t foreground, uint64_t background) {
  uint8_t pixels[8];
  ExpandRow(pixels, bits, foreground, background);
  pc::WindowWriteSpan(static_cast<uint16_t>(offset & 0xFFFF), pixels, 8);
}

uint64_t EightTimes(uint8_t colour) { return 0x0101010101010101ull * colour; }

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
  pc::LayerPutChar(x, y, foreground, background, code);
  // From the bottom row of the cell upwards.
  const int32_t bottom = (int32_t{y} + 14) * kRow + (int32_t{x} - 1);
  const int32_t top = bottom - 15 * kRow;
  const bool on_screen = top >= 0 && bottom + 7 < kScreenPixels;
  const uint64_t fg8 = EightTimes(foreground), bg8 = EightTimes(background);
  // The emulated PC runs no interrupt work between the rows of a glyph, so
  // there is nothing to switch off around it.
  if (on_screen && (top >> 16) == ((bottom + 7) >> 16)) {
    // The whole cell in one store: no pixel of it is read or shown before
    // the glyph is complete, so the order of its rows leaves no trace.
    MapWriteBank(top);
    uint8_t cell[16 * 8];
    for (int row = 0; row < 16; ++row) ExpandRow(cell + 8 * row, glyph[row], fg8, bg8);
    pc::WindowWriteBlock(static_cast<uint16_t>(top & 0xFFFF), cell, 8, 16, kRow);
    return;
  }
  for (int row = 15; row >= 0; --row) {
    const int32_t o = bottom - (15 - row) * kRow;
    if (on_screen && (o >> 16) == ((o + 8) >> 16)) {
      MapWriteBank(o);
      WriteRow(o, glyph[row], fg8, bg8);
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
