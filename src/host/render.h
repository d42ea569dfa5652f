// Turns the emulated screen (video memory through the DAC, or the text
// screen through the display font) into RGB pixels for a window or a PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// The current mode's picture: 640x480, 320x200, or 640x400 for the text
// screen (80x25 cells of 8x16).
void RenderFrame(Frame& frame);

// 6-bit DAC component to 8 bits.
inline uint8_t Expand6(uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); }

}  // namespace host
