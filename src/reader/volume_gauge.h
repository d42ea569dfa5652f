// The volume bar at the right edge of the screen, shown while + or - is held.
#pragma once

namespace vk {

// The bar for the current music volume. The caller hides the pointer.
void DrawVolumeGauge();

}  // namespace vk
