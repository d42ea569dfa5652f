// The shared palette of the pictures drawn inside articles: entries
// 110..255, nine hues of sixteen tones each, black at 110 and white at 255.
// Any number of these pictures can stand on one page.
#pragma once

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace art::inl {

constexpr double kPi = 3.14159265358979323846;

enum Hue { kGray, kRedH, kOrange, kYellow, kGreenH, kCyanH, kBlueH, kPurple, kSkin, kHueCount };
constexpr uint8_t kInk = 110;   // black
constexpr uint8_t kPure = 255;  // white

// Entry for a hue at lightness t (0 dark .. 1 light).
inline uint8_t Tone(Hue hue, double t) {
  const int i = std::clamp(static_cast<int>(t * 15 + 0.5), 0, 15);
  return static_cast<uint8_t>(111 + hue * 16 + i);
}

// A w x h picture filled with black, carrying the shared palette.
IndexedImage InlineCanvas(int w, int h);

// A lit sphere; `shade` turns lightness and the point's surface coordinates
// into a colour.
template <typename Shade>
void Sphere(IndexedImage& img, double cx, double cy, double r, Shade shade) {
  for (int y = static_cast<int>(cy - r); y <= cy + r; ++y)
    for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
      const double nx = (x - cx) / r, ny = (y - cy) / r;
      const double d2 = nx * nx + ny * ny;
      if (d2 > 1) continue;
      const double nz = std::sqrt(1 - d2);
      const double lit = std::clamp(-0.55 * nx - 0.45 * ny + 0.7 * nz, 0.0, 1.0);
      Put(img, x, y, shade(lit, nx, ny, nz));
    }
}

// Scattered grey and pale cyan stars.
void Stars(IndexedImage& img, Rng& rng, int count);

}  // namespace art::inl
