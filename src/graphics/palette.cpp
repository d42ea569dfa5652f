#include "graphics/palette.h"

#include "platform/vga.h"

namespace vk {

namespace {

constexpr std::array<Rgb, kUiColourCount> kInitialUiColours = {{
    {180, 180, 180},  // 100 article text
    {90, 180, 200},   // 101 links
    {30, 30, 120},    // 102 behind the selected link
    {250, 0, 0},      // 103 colour code 1, search hits
    {0, 250, 0},      // 104 colour code 2
    {0, 0, 250},      // 105 colour code 3, volume level
    {250, 250, 0},    // 106 colour code 4, title and status
    {90, 180, 200},   // 107 colour code 5
    {255, 255, 255},  // 108 pointer fill, frames, labels
    {0, 0, 0},        // 109 pointer outline
}};

PaletteState g_palette{kInitialUiColours};

}  // namespace

PaletteState& Palette() { return g_palette; }

void ResetPaletteState() { g_palette = PaletteState{kInitialUiColours}; }

void SetColour(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  pc::OutPort(0x3C8, index);
  pc::OutPort(0x3C9, r >> 2);
  pc::OutPort(0x3C9, g >> 2);
  pc::OutPort(0x3C9, b >> 2);
}

void BlackPalette() {
  for (int i = 0; i <= 255; ++i) SetColour(static_cast<uint8_t>(i), 0, 0, 0);
}

void ShowUiColours() {
  for (int i = 0; i < kUiColourCount; ++i) {
    const Rgb& c = g_palette.UiColours[i];
    SetColour(static_cast<uint8_t>(kFirstUiColour + i), c.r, c.g, c.b);
  }
}

void HideUiColours() {
  for (int i = 0; i < 8; ++i) SetColour(static_cast<uint8_t>(kFirstUiColour + i), 0, 0, 0);
}

}  // namespace vk
