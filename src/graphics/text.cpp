#include "graphics/text.h"

namespace vk {

void DrawChar(uint16_t, uint16_t, uint8_t, uint8_t, uint8_t) {}

void DrawText(uint16_t x, uint16_t y, uint8_t foreground, uint8_t background,
              std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    DrawChar(static_cast<uint16_t>(x + 8 * i), y, foreground, background,
             static_cast<uint8_t>(text[i]));
}

}  // namespace vk
