/*
 * Draws pixels, filled runs, rectangles and frames on the 640x480 screen through a 64 KB window
 * that shows one bank of video memory at a time. A position becomes the linear offset y * 640 + x,
 * whose upper bits name the bank and whose low 16 bits the place in the window. CurrentBank
 * remembers the last bank mapped, so neighbouring pixels cost no remapping. SetGraphicsMode has to
 * run before drawing, because bank selection relies on the window numbers and granularity it
 * stores.
 */
#include "graphics/screen.h"

#include <algorithm>

#include "platform/text_layer.h"
#include "platform/vga.h"

namespace vk {

namespace {

ScreenState g_screen;

constexpr uint32_t kRowBytes = 640;

// With a granularity of 4 KB, units is 16, so bank 2 is window position 32.
void SelectBank(uint16_t bank, uint8_t window) {
  const uint8_t granularity = g_screen.VesaWindows.granularity;
  // Positions count granularity units; a granularity the adapter never
  // reported (0) is taken as 64 KB.
  const uint32_t units = granularity == 0 ? 1u : 64u / granularity;
  pc::VbeSetWindowPosition(window, static_cast<uint16_t>(bank * units));
  g_screen.CurrentBank = static_cast<uint8_t>(bank);
}

// Splits [offset, offset + count) at bank ends and hands each piece to
// `store` (window offset, index of its first pixel, length) after mapping
// its bank the way PutPixel would for the piece's first pixel; the rest of
// the piece shares that bank, so PutPixel would map nothing more.
template <class Store>
void ByBankPieces(uint32_t offset, uint32_t count, Store store) {
  uint32_t done = 0;
  while (done < count) {
    const uint16_t bank = static_cast<uint16_t>(offset >> 16);
    // A run of 10 pixels from offset 65530 gives a piece of 6 at window offset 65530 in bank 0,
    // then 4 at window offset 0 in bank 1.
    const uint32_t piece = std::min<uint32_t>(count - done, 65536u - (offset & 0xFFFF));
    if (static_cast<uint8_t>(bank) != g_screen.CurrentBank) SelectWriteBank(bank);
    store(static_cast<uint16_t>(offset & 0xFFFF), done, piece);
    offset += piece;
    done += piece;
  }
}

}  // namespace

ScreenState& Screen() { return g_screen; }
void ResetScreenState() { g_screen = ScreenState{}; }

// Changes the record alone and moves no window, so it fits only where bank 0 is already mapped.
void ResetBank() { g_screen.CurrentBank = 0; }

bool DetectVesa() {
  uint8_t info[512];
  return pc::VbeGetControllerInfo(info) == 0x4F;
}

void SetGraphicsMode() {
  pc::VbeSetMode(0x0101);
  uint8_t block[256];
  pc::VbeGetModeInfo(0x0101, block);
  // Attribute bit 1 marks window A as readable and bit 2 as writable; window B is taken where A
  // lacks the ability.
  g_screen.VesaWindows.read_window = (block[2] & 0x02) ? 0 : 1;
  g_screen.VesaWindows.write_window = (block[2] & 0x04) ? 0 : 1;
  g_screen.VesaWindows.granularity = block[4];
}

void SetMode320x200() { pc::BiosSetMode(0x13); }
void SetTextMode() { pc::BiosSetMode(0x03); }

void SelectWriteBank(uint16_t bank) { SelectBank(bank, g_screen.VesaWindows.write_window); }
void SelectReadBank(uint16_t bank) { SelectBank(bank, g_screen.VesaWindows.read_window); }

void PutPixel(uint16_t x, uint16_t y, uint8_t colour) {
  const uint32_t offset = uint32_t{y} * kRowBytes + x;
  const uint16_t bank = static_cast<uint16_t>(offset >> 16);
  if (static_cast<uint8_t>(bank) != g_screen.CurrentBank) SelectWriteBank(bank);
  pc::WindowWrite(static_cast<uint16_t>(offset & 0xFFFF), colour);
}

uint8_t GetPixel(uint16_t x, uint16_t y) {
  const uint32_t offset = uint32_t{y} * kRowBytes + x;
  const uint16_t bank = static_cast<uint16_t>(offset >> 16);
  if (static_cast<uint8_t>(bank) != g_screen.CurrentBank) SelectReadBank(bank);
  return pc::WindowRead(static_cast<uint16_t>(offset & 0xFFFF));
}

void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  // Needed before the width is computed: with x1 > x2 the unsigned subtraction would wrap to a
  // huge run.
  if (x1 > x2 || y1 > y2) return;
  pc::LayerClear(x1, y1, x2, y2);
  const uint32_t width = uint32_t{x2} - x1 + 1;
  if (width == kRowBytes) {
    // Whole rows lie end to end: one run.
    FillPixelRun(uint32_t{y1} * kRowBytes + x1, colour, (uint32_t{y2} - y1 + 1) * kRowBytes);
    return;
  }
  // The 32-bit counter lets the loop end even for y2 = 65535, where a 16-bit one would wrap to 0.
  for (uint32_t y = y1; y <= y2; ++y) FillPixelRun(y * kRowBytes + x1, colour, width);
}

void DrawFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  for (uint32_t y = y1; y <= y2; ++y) PutPixel(x1, static_cast<uint16_t>(y), colour);
  for (uint32_t y = y1; y <= y2; ++y) PutPixel(x2, static_cast<uint16_t>(y), colour);
  for (uint32_t x = x1; x <= x2; ++x) PutPixel(static_cast<uint16_t>(x), y1, colour);
  for (uint32_t x = x1; x <= x2; ++x) PutPixel(static_cast<uint16_t>(x), y2, colour);
}

void WaitRetrace() {
  // Lets a retrace already under way finish first, so the return falls at the start of a new one
  // and two quick calls cannot share the same retrace.
  while (pc::InPort(0x3DA) & 0x08) {
  }
  while (!(pc::InPort(0x3DA) & 0x08)) {
  }
}

void WritePixelRun(uint32_t offset, const uint8_t* colours, uint32_t count) {
  ByBankPieces(offset, count, [colours](uint16_t window, uint32_t first, uint32_t n) {
    pc::WindowWriteSpan(window, colours + first, n);
  });
}

void FillPixelRun(uint32_t offset, uint8_t colour, uint32_t count) {
  ByBankPieces(offset, count,
               [colour](uint16_t window, uint32_t, uint32_t n) { pc::WindowFill(window, colour, n); });
}

}  // namespace vk
