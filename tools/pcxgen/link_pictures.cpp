// Pictures that articles link to; each is shown alone with its own colours.
#include <algorithm>
#include <cmath>

#include "articles.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A smooth colour cycle through key colours, spread over entries first..last.
void CyclePalette(IndexedImage& img, int first, int last, const std::vector<Rgb>& keys) {
  const int n = last - first + 1;
  for (int i = 0; i < n; ++i) {
    // t stays below the number of keys, and the last key blends back into the first, so the
    // colours join where the range wraps. With 5 keys over 256 entries, i = 128 gives t = 2.5,
    // halfway between keys 2 and 3. The list must not be empty, as its size is the divisor below.
    const double t = static_cast<double>(i) / n * static_cast<double>(keys.size());
    const size_t k = static_cast<size_t>(t) % keys.size();
    const Rgb a = keys[k], b = keys[(k + 1) % keys.size()];
    const double f = t - std::floor(t);
    // Smoothstep flattens the blend at each key, so no hard crease shows where two segments meet.
    const double s = f * f * (3 - 2 * f);
    SetRgb(img, first + i,
           {static_cast<int>(a.r + (b.r - a.r) * s), static_cast<int>(a.g + (b.g - a.g) * s),
            static_cast<int>(a.b + (b.b - a.b) * s)});
  }
}

IndexedImage DrawMandelbrot() {
  IndexedImage img = vk::MakeImage(640, 480);
  CyclePalette(img, 1, 255,
               {{0, 7, 100}, {32, 107, 203}, {237, 255, 255}, {255, 170, 0}, {120, 20, 0}, {0, 2, 30}});
  SetRgb(img, 0, {0, 0, 0});
  const double cx = -0.62, cy = 0.0, span = 3.1;
  const int max_iter = 400;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px) {
      // Both axes divide by the width, which keeps pixels square: 3.1 units across, 2.325 down.
      const double x0 = cx + (px - 320) * span / 640, y0 = cy + (py - 240) * span / 640;
      double x = 0, y = 0, x2 = 0, y2 = 0;
      int i = 0;
      // Escape is tested at radius 16 rather than 2, because the fractional count below is only
      // even between neighbouring pixels once the point is far out.
      while (x2 + y2 <= 256 && i < max_iter) {
        // y goes first because it needs the old x; x then uses the squares left from the previous
        // round.
        y = 2 * x * y + y0;
        x = x2 - y2 + x0;
        x2 = x * x;
        y2 = y * y;
        ++i;
      }
      if (i >= max_iter) continue;  // inside: black
      // The double logarithm turns the overshoot into a fraction of a step. Escaping at just over
      // radius 16 gives i - 1, and a point just short of that lands near 256 one round later and
      // gives the same value.
      const double smooth = i + 1 - std::log2(std::log2(x2 + y2) / 2);
      // The power widens the bands at high counts, and max keeps pow away from a negative base.
      // The remainder 0..254 plus 1 never reaches entry 0, which is kept for the inside: smooth =
      // 10 gives 63, so entry 64.
      const int c = static_cast<int>(std::pow(std::max(smooth, 0.0), 0.85) * 9) % 255;
      img.at(px, py) = static_cast<uint8_t>(1 + c);
    }
  return img;
}

IndexedImage DrawPlasma() {
  IndexedImage img = vk::MakeImage(320, 200);
  CyclePalette(img, 0, 255, {{255, 40, 120}, {255, 200, 40}, {40, 255, 120}, {20, 120, 255}, {140, 20, 200}});
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const double v = std::sin(x / 16.0) + std::sin(y / 11.0 + 1.3) + std::sin((x + y) / 23.0) +
                       std::sin(std::sqrt((x - 160.0) * (x - 160.0) + (y - 100.0) * (y - 100.0)) / 9.0);
      // Four sines sum to -4..4, scaled to 0..256. The mask folds 256 to 0, which is invisible
      // because the palette is a closed cycle.
      img.at(x, y) = static_cast<uint8_t>(static_cast<int>((v + 4) * 32) & 0xFF);
    }
  return img;
}

IndexedImage DrawChart() {
  IndexedImage img = vk::MakeImage(200, 120);
  // 0 black, 1..32 background blues, 33..48 grid/axis greys, then bar ramps.
  Ramp(img, 1, 32, {6, 10, 40}, {20, 40, 90});
  Ramp(img, 33, 16, {50, 60, 90}, {230, 235, 250});
  const Rgb bars[5] = {{230, 60, 50}, {250, 180, 30}, {60, 200, 80}, {40, 150, 240}, {190, 80, 230}};
  for (int b = 0; b < 5; ++b) {
    const Rgb c = bars[b];
    // Each bar owns 16 entries from 64 + b * 16, from a fifth of its colour to a lighter one
    // capped at 255.
    Ramp(img, 64 + b * 16, 16, {c.r / 5, c.g / 5, c.b / 5},
         {std::min(255, c.r + 50), std::min(255, c.g + 50), std::min(255, c.b + 50)});
  }
  VGradient(img, 0, 0, 199, 119, 1, 32);
  Frame(img, 0, 0, 199, 119, 40);
  DrawLabelCentred(img, 0, 199, 2, Mag("Olvasóink gépei"), 48, TextStyle{1, 8, 1, -1});
  const int base = 96, left = 22, top = 24;
  for (int k = 0; k <= 4; ++k) {  // grid lines at 0, 10, 20, 30, 40 %
    const int y = base - k * (base - top) / 4;
    for (int x = left; x < 194; x += 2) Put(img, x, y, 36);
  }
  Fill(img, left, top - 2, left, base, 46);
  Fill(img, left, base, 194, base, 46);
  const int values[5] = {12, 38, 27, 15, 8};  // per cent
  const char* names[5] = {"286", "386", "486", "P5", "AMI"};
  for (int b = 0; b < 5; ++b) {
    const int x0 = left + 8 + b * 34, x1 = x0 + 20;
    // Full height, 72 pixels, stands for 40 per cent, the same scale as the grid: 12 gives 21
    // pixels, so y0 = 75.
    const int y0 = base - values[b] * (base - top) / 40;
    const int ramp = 64 + b * 16;
    for (int x = x0; x <= x1; ++x) {  // a lit cylinder-ish bar
      // The angle runs from 0.3 to just under pi, so t stays positive and the shade stays between
      // ramp + 3 and ramp + 15, inside the bar's own 16 entries.
      const double t = std::sin((x - x0) / 20.0 * kPi * 0.9 + 0.3);
      Fill(img, x, y0, x, base - 1, static_cast<uint8_t>(ramp + 3 + t * 12));
    }
    for (int d = 1; d <= 4; ++d)  // side face
      Fill(img, x1 + d, y0 - d, x1 + d, base - d, static_cast<uint8_t>(ramp + 3));
    for (int d = 1; d <= 4; ++d) Fill(img, x0 + d, y0 - d, x1 + d, y0 - d, static_cast<uint8_t>(ramp + 14));
    DrawLabelCentred(img, x0 - 6, x1 + 6, base + 4, names[b], 47, TextStyle{1, 8, 1, -1});
  }
  return img;
}

// Painted back to front, since later steps read pixels back: the halo brightens the sky under it,
// and the water recognises buildings and windows by their palette range. Moving a range means
// changing those tests too.
IndexedImage DrawNightCity() {
  const int w = 480, h = 360;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..64 sky, 65..96 building faces, 97..112 lit windows, 113..128 moon,
  // 129..144 water, 145..160 reflected light, 161..176 stars.
  Ramp(img, 1, 40, {2, 2, 16}, {30, 20, 80});
  Ramp(img, 41, 24, {34, 22, 84}, {140, 60, 110});
  Ramp(img, 65, 32, {6, 6, 14}, {60, 62, 84});
  Ramp(img, 97, 16, {120, 80, 10}, {255, 240, 160});
  Ramp(img, 113, 16, {70, 70, 90}, {255, 255, 235});
  Ramp(img, 129, 16, {2, 4, 14}, {30, 30, 70});
  Ramp(img, 145, 16, {70, 50, 20}, {235, 225, 190});
  Ramp(img, 161, 16, {40, 40, 70}, {255, 255, 255});
  const int horizon = 250;
  VGradient(img, 0, 0, w - 1, horizon, 1, 64);
  // Stars and buildings draw from this one sequence, so an extra call shifts everything after it.
  Rng rng(1996);
  for (int i = 0; i < 260; ++i) {
    const int x = rng.Below(w), y = rng.Below(horizon - 60);
    // The range of brightness shrinks from 16 steps at the top to 9 at row 189, so stars dim
    // towards the horizon.
    Put(img, x, y, static_cast<uint8_t>(161 + rng.Below(16 - y * 10 / horizon)));
  }
  // Moon with a soft halo and a few darker seas.
  const int mx = 380, my = 62;
  const struct { int x, y, r; } seas[] = {{-7, -5, 7}, {5, 4, 5}, {-2, 9, 4}, {8, -8, 3}};
  for (int y = my - 44; y <= my + 44; ++y)
    for (int x = mx - 44; x <= mx + 44; ++x) {
      const double d = std::hypot(x - mx, y - my);
      if (d <= 22) {
        double v = 15 - std::max(0.0, (x - mx + 8) / 5.0);
        for (const auto& sea : seas)
          if (std::hypot(x - mx - sea.x, y - my - sea.y) < sea.r) v -= 2.5;
        img.at(x, y) = static_cast<uint8_t>(113 + std::clamp(static_cast<int>(v), 0, 15));
      } else if (d < 44) {
        // Falls off with the square of the distance: nearly 14 steps at the moon's rim, 3 at d =
        // 33, none at 44.
        const int glow = static_cast<int>((44 - d) * (44 - d) / 484.0 * 14);
        // The cap keeps the halo inside the sky ramp; a star caught in it becomes entry 64.
        img.at(x, y) = static_cast<uint8_t>(std::min(64, img.at(x, y) + glow));
      }
    }
  // Three rows of buildings, far to near: darker far, with windows.
  for (int layer = 0; layer < 3; ++layer) {
    int x = -rng.Below(20);
    while (x < w) {
      const int bw = 18 + rng.Below(30 + layer * 10);
      const int bh = 40 + rng.Below(70 + layer * 40) - layer * 10;
      const int top = horizon - bh + layer * 6;
      // Faces are 69, 75 and 81, and the shaded side 3 less, all within the 65..96 that the water
      // tests for.
      const uint8_t face = static_cast<uint8_t>(65 + 4 + layer * 6);
      Fill(img, x, top, x + bw - 1, horizon, face);
      Fill(img, x + bw - 3, top, x + bw - 1, horizon, static_cast<uint8_t>(face - 3));  // shaded side
      if (rng.Below(4) == 0) {  // a mast with a red... amber light
        Fill(img, x + bw / 2, top - 14, x + bw / 2, top, face);
        Put(img, x + bw / 2, top - 15, 110);
      }
      for (int wy = top + 5; wy < horizon - 4; wy += 7)
        for (int wx = x + 3; wx < x + bw - 5; wx += 5)
          if (rng.Below(10) < 3 + layer)
            Fill(img, wx, wy, wx + 2, wy + 3, static_cast<uint8_t>(97 + rng.Below(16)));
      x += bw + rng.Below(4);
    }
  }
  // Water: dark, with the buildings' mirror image and the lights broken
  // into dashes on every other row; the moon throws a path of glints.
  for (int y = horizon + 1; y < h; ++y) {
    const int depth = y - horizon;
    // Three water rows show two rows of the city. The deepest row reads row 178, well below the
    // moon, so the moon's reflection has to be drawn separately as glints.
    const int src_y = horizon - depth * 2 / 3;
    const int wobble = static_cast<int>(std::lround(std::sin(y * 0.45) * (1 + depth / 30.0)));
    const int base = 129 + std::min(8, 2 + depth / 16);
    for (int x = 0; x < w; ++x) {
      // Keeps a column free on both sides for the sx - 1 and sx + 1 reads below.
      const int sx = std::clamp(x + wobble, 1, w - 2);
      const uint8_t c = src_y >= 0 ? img.at(sx, src_y) : 1;
      uint8_t out = static_cast<uint8_t>(base);
      if (c >= 65 && c < 97) out = static_cast<uint8_t>(129 + 1);
      if (y % 2 == 0) {
        for (int k = -1; k <= 1; ++k) {
          const uint8_t n = img.at(sx + k, src_y);
          // Looking one pixel either way widens each light. The brightest, 112, starts at 145 + 11
          // and fades to 145 + 2 at the bottom row.
          if (n >= 97 && n < 113)
            out = static_cast<uint8_t>(145 + std::max(0, (n - 97) * 12 / 16 - depth / 12));
        }
      }
      img.at(x, y) = out;
    }
  }
  Rng glints(62);
  // Starts on row 253 and steps by two, so glints take the odd rows and window dashes the even
  // ones.
  for (int y = horizon + 3; y < h; y += 2) {
    const int spread = 6 + (y - horizon) / 4;
    const int len = 2 + glints.Below(4 + (y - horizon) / 12);
    const int gx = mx - spread / 2 + glints.Below(spread + 1);
    Fill(img, gx, y, gx + len, y,
         static_cast<uint8_t>(152 + glints.Below(9) - std::min(6, (y - horizon) / 20)));
  }
  // Drawn last: the first water row mirrors the horizon row and would otherwise pick up this line
  // as a building.
  Fill(img, 0, horizon, w - 1, horizon, 70);
  return img;
}

}  // namespace

void AddLinkPictures(std::vector<Picture>& out) {
  out.push_back({"MANDEL.PCX", PictureUse::kLink, DrawMandelbrot()});
  out.push_back({"PLAZMA.PCX", PictureUse::kLink, DrawPlasma()});
  out.push_back({"GRAFIKON.PCX", PictureUse::kLink, DrawChart()});
  out.push_back({"VAROS.PCX", PictureUse::kLink, DrawNightCity()});
}

}  // namespace art
