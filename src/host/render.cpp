/*
 * Redraws a Frame from the emulated screen, converting only rows whose source differs from the
 * copy kept in the Frame. RenderFrame empties the changed range and picks the indexed or the text
 * path by video mode. Both paths ask Resize whether the old pixels still count, compare row by
 * row, update the copy and the pixels together, and widen the range through NoteChanged. The same
 * Frame must therefore be passed from call to call for rows to be skipped.
 */
#include "host/render.h"

#include <algorithm>
#include <cstring>

#include "format/font.h"
#include "platform/vga.h"

namespace host {

namespace {

// The sixteen text colours of a colour text mode.
constexpr uint32_t kTextColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A new mode or size: every row is converted afresh.
bool Resize(Frame& frame, int mode, int width, int height) {
  // True tells the caller to ignore its kept copy: the pixels have just been zeroed, so even a row
  // with an unchanged source must be drawn.
  if (frame.source_mode == mode && frame.width == width && frame.height == height) return false;
  frame.source_mode = mode;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

// Keeps one range, not a list: rows 10 and 50 give [10, 51), with the unchanged rows between them.
// Equal ends mean empty, so the first row replaces the range instead of being merged with 0.
void NoteChanged(Frame& frame, int top, int bottom) {
  if (frame.changed_top == frame.changed_bottom) {
    frame.changed_top = top;
    frame.changed_bottom = bottom;
  } else {
    frame.changed_top = std::min(frame.changed_top, top);
    frame.changed_bottom = std::max(frame.changed_bottom, bottom);
  }
}

void RenderIndexed(Frame& frame, int width, int height) {
  const auto& vga = pc::Vga();
  std::array<uint32_t, 256> palette;
  for (int i = 0; i < 256; ++i) {
    // Components 63, 32 and 0 expand to 255, 129 and 0, giving 0xFF8100.
    palette[i] = (uint32_t{Expand6(vga.dac[i][0])} << 16) | (uint32_t{Expand6(vga.dac[i][1])} << 8) |
                 Expand6(vga.dac[i][2]);
  }
  bool all = Resize(frame, static_cast<int>(vga.mode), width, height);
  // A new palette can recolour rows whose bytes are the same, so comparing memory is not enough.
  if (palette != frame.shown_palette) {
    frame.shown_palette = palette;
    all = true;
  }
  const size_t bytes = static_cast<size_t>(width) * height;
  if (frame.shown_memory.size() != bytes) {
    frame.shown_memory.assign(bytes, 0);
    // The new copy is all zeros and would match blank rows that were never converted.
    all = true;
  }
  const uint8_t* memory = vga.memory.data();
  uint8_t* shown = frame.shown_memory.data();
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    if (!all && std::memcmp(memory + row, shown + row, static_cast<size_t>(width)) == 0) continue;
    std::memcpy(shown + row, memory + row, static_cast<size_t>(width));
    uint32_t* out = frame.pixels.data() + row;
    for (int x = 0; x < width; ++x) out[x] = palette[memory[row + x]];
    NoteChanged(frame, y, y + 1);
  }
}

void RenderText(Frame& frame) {
  const auto& console = pc::Console();
  const bool all =
      Resize(frame, static_cast<int>(pc::VideoMode::kText), pc::kTextColumns * 8, pc::kTextRows * 16);
  for (int row = 0; row < pc::kTextRows; ++row) {
    const size_t first = static_cast<size_t>(row) * pc::kTextColumns;
    const pc::TextCell* cells = &console.cells[first];
    pc::TextCell* shown = &frame.shown_cells[first];
    bool same = !all;
    for (int column = 0; same && column < pc::kTextColumns; ++column) {
      // The loop stops at the first differing cell; one is enough to redraw all 16 pixel rows of
      // the line.
      same = cells[column].ch == shown[column].ch && cells[column].attr == shown[column].attr;
    }
    if (same) continue;
    std::copy(cells, cells + pc::kTextColumns, shown);
    for (int column = 0; column < pc::kTextColumns; ++column) {
      const pc::TextCell& cell = cells[column];
      // Attribute 0x1E gives colour 14 on colour 1, yellow on blue. Bit 7 is masked off, so 0x9E
      // looks the same.
      const uint32_t fg = kTextColours[cell.attr & 0x0F];
      const uint32_t bg = kTextColours[(cell.attr >> 4) & 0x07];
      const uint8_t* glyph = &vk::kTextModeFont[cell.ch * 16];
      for (int y = 0; y < 16; ++y) {
        // Row 2, column 3 starts at 32 * 640 + 24 = 20504.
        uint32_t* out = &frame.pixels[static_cast<size_t>((row * 16 + y) * frame.width + column * 8)];
        // The highest bit of a glyph byte is the leftmost pixel.
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
      }
    }
    NoteChanged(frame, row * 16, row * 16 + 16);
  }
}

}  // namespace

void RenderFrame(Frame& frame) {
  // Must come before the drawing, which only ever widens the range.
  frame.changed_top = frame.changed_bottom = 0;
  switch (pc::Vga().mode) {
    case pc::VideoMode::kVesa640: RenderIndexed(frame, 640, 480); break;
    case pc::VideoMode::kVga320: RenderIndexed(frame, 320, 200); break;
    case pc::VideoMode::kText: RenderText(frame); break;
  }
}

}  // namespace host
