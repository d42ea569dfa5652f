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

// Where the screen goes in an output of out_w x out_h pixels: always 4:3
// (640x480 square pixels; 320x200 and the text screen stretched as a monitor
// showed them), an integer multiple of 640x480 when one fits, else the
// largest 4:3 box; centred.
struct Viewport {
  int x = 0, y = 0, w = 640, h = 480;
};
Viewport FitScreen(int out_w, int out_h);

// 6-bit DAC component to 8 bits.
inline uint8_t Expand6(uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); }

}  // namespace host
