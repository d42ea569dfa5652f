#include "graphics/pcx.h"

namespace vk {

void ShowScreenPicture(std::string_view) {}
void DrawPicture(std::string_view, uint16_t, uint16_t, bool) {}
void ViewPicture(std::string_view) {}
void WaitKeyOrClick(std::string_view) {}

}  // namespace vk
