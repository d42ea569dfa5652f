/*
 * Builds the black canvas that article pictures are drawn on, filling its palette in the same 111
 * + hue * 16 layout from which Tone() computes entry numbers, and scatters random stars over a
 * picture.
 */
#include "inline_palette.h"

namespace art::inl {

IndexedImage InlineCanvas(int w, int h) {
  IndexedImage img = vk::MakeImage(static_cast<uint16_t>(w), static_cast<uint16_t>(h), kInk);
  // All three tables are indexed by Hue, so their rows must keep the order of that enum.
  const Rgb tops[kHueCount] = {{255, 255, 255}, {255, 150, 140}, {255, 200, 120},
                               {255, 250, 170}, {170, 255, 160}, {170, 255, 255},
                               {160, 190, 255}, {230, 170, 255}, {255, 225, 200}};
  const Rgb bottoms[kHueCount] = {{14, 14, 18}, {40, 0, 0}, {40, 16, 0}, {40, 34, 0}, {0, 30, 4},
                                  {0, 28, 34},  {0, 4, 44}, {26, 0, 40}, {50, 28, 18}};
  const Rgb mids[kHueCount] = {{120, 120, 128}, {220, 30, 30}, {230, 120, 20}, {235, 210, 30}, {40, 190, 50},
                               {30, 190, 210},  {40, 80, 230}, {150, 50, 210}, {200, 150, 110}};
  for (int h2 = 0; h2 < kHueCount; ++h2) {
    // Nine entries and then eight share the middle colour's entry: 9 + 8 - 1 = 16 tones.
    Ramp(img, 111 + h2 * 16, 9, bottoms[h2], mids[h2]);
    Ramp(img, 111 + h2 * 16 + 8, 8, mids[h2], tops[h2]);
  }
  SetRgb(img, kInk, {0, 0, 0});
  SetRgb(img, kPure, {255, 255, 255});
  return img;
}

void Stars(IndexedImage& img, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = rng.Below(img.width), y = rng.Below(img.height);
    const double b = rng.Unit();
    Put(img, x, y, Tone(b > 0.8 ? kCyanH : kGray, 0.3 + b * 0.7));
  }
}

}  // namespace art::inl
