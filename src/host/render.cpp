#include "host/render.h"

#include "format/font.h"
#include "platform/console.h"
#include "platform/vga.h"

namespace host {

namespace {

// The sixteen text colours of a colour text mode.
constexpr uint32_t kTextColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void RenderIndexed(Frame& frame, int width, int height) {
  const auto& vga = pc::Vga();
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = (uint32_t{Expand6(vga.dac[i][0])} << 16) | (uint32_t{Expand6(vga.dac[i][1])} << 8) |
                 Expand6(vga.dac[i][2]);
  }
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = palette[vga.memory[i]];
}

void RenderText(Frame& frame) {
  const auto& console = pc::Console();
  frame.width = pc::kTextColumns * 8;
  frame.height = pc::kTextRows * 16;
  frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      const pc::TextCell& cell = console.cells[static_cast<size_t>(row * pc::kTextColumns + column)];
      const uint32_t fg = kTextColours[cell.attr & 0x0F];
      const uint32_t bg = kTextColours[(cell.attr >> 4) & 0x07];
      const uint8_t* glyph = &vk::kTextModeFont[cell.ch * 16];
      for (int y = 0; y < 16; ++y) {
        uint32_t* out = &frame.pixels[static_cast<size_t>((row * 16 + y) * frame.width + column * 8)];
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

}  // namespace

void RenderFrame(Frame& frame) {
  switch (pc::Vga().mode) {
    case pc::VideoMode::kVesa640: RenderIndexed(frame, 640, 480); break;
    case pc::VideoMode::kVga320: RenderIndexed(frame, 320, 200); break;
    case pc::VideoMode::kText: RenderText(frame); break;
  }
}

}  // namespace host
