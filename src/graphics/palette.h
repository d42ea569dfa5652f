// The DAC palette: one entry programmed at a time, the all-black palette
// that hides a picture while it is decoded, and the interface colours
// 100..109 in which text, links, the pointer and the volume bar are drawn.
//
// Who owns which entries: a full-screen picture loads all of 0..255; the
// interface colours 100..109 are loaded over it by ShowUiColours; a picture
// drawn with its palette inside a screen owns 110..255 only.
#pragma once

#include <array>
#include <cstdint>

namespace vk {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 8-bit components; the DAC gets them / 4
};

inline constexpr uint8_t kFirstUiColour = 100;  // UiColours[0] is colour 100
inline constexpr int kUiColourCount = 10;

// Interface colours by use.
inline constexpr uint8_t kColourText = 100;
inline constexpr uint8_t kColourLink = 101;
inline constexpr uint8_t kColourLinkBack = 102;
inline constexpr uint8_t kColourRed = 103;
inline constexpr uint8_t kColourGreen = 104;
inline constexpr uint8_t kColourBlue = 105;
inline constexpr uint8_t kColourYellow = 106;
inline constexpr uint8_t kColourCyan = 107;
inline constexpr uint8_t kColourWhite = 108;
inline constexpr uint8_t kColourBlack = 109;
// Pictures drawn with their palette inside a screen own these.
inline constexpr uint8_t kFirstPictureColour = 110;

struct PaletteState {
  // Colours 100..109; index i is colour 100 + i. Entry 0 (the text colour)
  // changes with the brightness setting.
  std::array<Rgb, kUiColourCount> UiColours;
};

PaletteState& Palette();
void ResetPaletteState();  // UiColours back to their initial values

// Programs DAC entry `index` with r/4, g/4, b/4.
void SetColour(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
// Entries 0..255 := black.
void BlackPalette();
// Entries 100..109 := UiColours.
void ShowUiColours();
// Entries 100..107 := black; the pointer colours 108 and 109 stay.
void HideUiColours();

}  // namespace vk
