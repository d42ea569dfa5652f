// Turns the emulated screen (video memory through the DAC, or the text
// screen through the display font) into RGB pixels for a window or a PNG.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  // The rows [changed_top, changed_bottom) differ from the previous
  // RenderFrame into this frame; empty when nothing changed.
  int changed_top = 0;
  int changed_bottom = 0;

  // What the pixels were made from, so the next call converts only the
  // rows whose source changed.
  int source_mode = -1;
  std::vector<uint8_t> shown_memory;
  std::array<uint32_t, 256> shown_palette{};
  std::array<pc::TextCell, pc::kTextColumns * pc::kTextRows> shown_cells{};
};

// The current mode's picture: 640x480, 320x200, or 640x400 for the text
// screen (80x25 cells of 8x16). Converts only the rows that changed since
// the last call into the same frame (all of them after a mode or palette
// change).
void RenderFrame(Frame& frame);

// 6-bit DAC component to 8 bits.
inline uint8_t Expand6(uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); }

}  // namespace host
