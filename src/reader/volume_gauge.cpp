#include "reader/volume_gauge.h"

#include "graphics/palette.h"
#include "graphics/pointer_shapes.h"
#include "graphics/screen.h"
#include "sound/music.h"

namespace vk {

void DrawVolumeGauge() {
  FillRect(628, 205, 638, 271, 0);
  DrawFrame(627, 204, 637, 272, kColourWhite);
  const auto& max_label = MaxLabel();
  const auto& min_label = MinLabel();
  for (int r = 0; r < kLabelHeight; ++r)
    for (int c = 0; c < kLabelWidth; ++c) {
      PutPixel(static_cast<uint16_t>(626 + c), static_cast<uint16_t>(194 + r), max_label[r][c]);
      PutPixel(static_cast<uint16_t>(626 + c), static_cast<uint16_t>(274 + r), min_label[r][c]);
    }
  // The music layer keeps the volume in 0..64; a larger value must not
  // climb out of the frame.
  const int volume = Music().MusicVolume > 64 ? 64 : Music().MusicVolume;
  for (int i = 1; i <= volume; ++i)
    for (int x = 630; x <= 635; ++x)
      PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(271 - i), kColourBlue);
}

}  // namespace vk
