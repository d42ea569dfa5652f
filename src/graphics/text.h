// Text on the graphics screen with the built-in 8x16 font.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk {

// One opaque character cell: columns x-1..x+6, rows y-1..y+14, glyph bits in
// `foreground`, the rest in `background`.
void DrawChar(uint16_t x, uint16_t y, uint8_t foreground, uint8_t background, uint8_t code);
// The characters of `text` side by side, 8 pixels apart, from (x, y).
void DrawText(uint16_t x, uint16_t y, uint8_t foreground, uint8_t background, std::string_view text);

}  // namespace vk
