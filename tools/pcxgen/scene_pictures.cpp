// Pictures the party report and the demo pages link to: a photograph of the
// party hall, a still of the fire effect and one of a tunnel demo. Each is
// shown alone with its own 256 colours.
#include <algorithm>
#include <cmath>

#include "articles.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The party hall, photographed from the door at night: rows of tables with
// glowing monitors, the big screen on the far wall showing a demo, wall
// bars, ceiling lamps, the banner. Grainy like a scanned photograph.
IndexedImage DrawPartyHall() {
  IndexedImage img = vk::MakeImage(640, 480);
  // Ramps: 1..31 walls, 32..63 floor boards, 64..95 big screen, 96..127
  // monitor light, 128..159 people and shadows, 160..191 tables, 192..223
  // lamps and warm light, 224..239 banner, 240..255 monitor cases.
  Ramp(img, 1, 31, {4, 5, 12}, {78, 86, 110});
  Ramp(img, 32, 32, {10, 6, 3}, {150, 104, 60});
  for (int i = 0; i < 32; ++i) {  // the demo on the screen: a plasma cycle
    const double a = i / 32.0 * 2 * kPi;
    SetRgb(img, 64 + i,
           {static_cast<int>(130 + 120 * std::sin(a)), static_cast<int>(90 + 80 * std::sin(a + 2.1)),
            static_cast<int>(150 + 100 * std::sin(a + 4.2))});
  }
  Ramp(img, 96, 16, {0, 14, 30}, {150, 230, 255});
  Ramp(img, 112, 16, {0, 24, 8}, {170, 255, 170});
  Ramp(img, 128, 32, {0, 0, 0}, {70, 56, 52});
  Ramp(img, 160, 32, {8, 8, 10}, {150, 150, 140});
  Ramp(img, 192, 32, {60, 40, 10}, {255, 250, 220});
  Ramp(img, 224, 16, {60, 0, 4}, {240, 60, 50});
  Ramp(img, 240, 16, {30, 28, 22}, {220, 210, 185});
  SetRgb(img, 0, {0, 0, 0});

  Rng rng(1996);
  const double kFocal = 320, kEye = 0.875, kHorizon = 200;
  const auto sx = [&](double X, double z) { return 320 + X * kFocal / z; };
  const auto sy = [&](double Y, double z) { return kHorizon + (kEye - Y) * kFocal / z; };
  const double back = 3.1;  // depth of the far wall
  const int wall_l = static_cast<int>(sx(-1.55, back)), wall_r = static_cast<int>(sx(1.55, back));
  const int wall_t = static_cast<int>(sy(2.3, back)), wall_b = static_cast<int>(sy(0, back));

  // Room: ceiling, side walls and floor by their depth at each pixel.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint8_t c;
      if (x >= wall_l && x <= wall_r && y >= wall_t && y <= wall_b) {
        const double glow = std::exp(-std::pow((x - 320) / 120.0, 2) - std::pow((y - 190) / 90.0, 2));
        c = Shade(1, 31, 0.22 + 0.45 * glow, rng);
      } else if (y > wall_b && (y - kHorizon) * 1.55 >= std::abs(x - 320) * kEye) {
        const double z = kEye * kFocal / (y - kHorizon);
        const double X = (x - 320) * z / kFocal;
        const double board = std::fmod(std::abs(X) * 9 + 100, 1.0);
        const double sheen = std::exp(-std::pow(X / 0.5, 2)) * std::exp(-(z - 1.2) * 0.5) * 0.25;
        c = Shade(32, 32, 0.18 + 0.3 / z + sheen - (board < 0.06 ? 0.1 : 0), rng);
      } else if (y < wall_t && std::abs(x - 320) * (2.3 - kEye) <= (kHorizon - y) * 1.55) {
        c = Shade(1, 31, 0.08, rng);  // ceiling
      } else {
        const double z = std::abs(1.55 * kFocal / (x - 320.0));
        c = Shade(1, 31, 0.1 + 0.35 / z, rng);  // side walls
      }
      img.at(x, y) = c;
    }

  // Wall bars along both side walls.
  for (double z = 1.0; z < back; z += 0.16)
    for (int side = -1; side <= 1; side += 2) {
      const int x = static_cast<int>(sx(side * 1.55, z));
      const int y0 = static_cast<int>(sy(2.0, z)), y1 = static_cast<int>(sy(0, z));
      const int w = std::max(1, static_cast<int>(5 / z));
      for (int y = y0; y <= y1; ++y)
        for (int dx = 0; dx < w; ++dx) Put(img, x + side * dx, y, Shade(32, 32, 0.5 - z * 0.08, rng, 0.5));
    }

  // Ceiling lamps: three rows of bright panels with a soft halo.
  for (double z = 1.3; z < back; z += 0.55)
    for (double X : {-0.9, 0.0, 0.9}) {
      const int x0 = static_cast<int>(sx(X - 0.18, z)), x1 = static_cast<int>(sx(X + 0.18, z));
      const int y0 = static_cast<int>(sy(2.3, z)), h = std::max(2, static_cast<int>(10 / z));
      for (int y = y0 - 2 * h; y <= y0 + h; ++y)
        for (int x = x0 - h; x <= x1 + h; ++x) {
          if (y < 0 || x < 0 || x >= 640) continue;
          const bool panel = y >= y0 && y < y0 + h && x >= x0 && x <= x1;
          if (panel)
            Put(img, x, y, Shade(192, 32, 0.95, rng, 0.4));
          else if (rng.Below(3) == 0 && y > y0 - h)
            Put(img, x, y, Shade(192, 32, 0.25, rng));
        }
    }

  // The big screen with a plasma frame, and the banner over it.
  const int scr_l = static_cast<int>(sx(-0.95, back)), scr_r = static_cast<int>(sx(0.95, back));
  const int scr_t = static_cast<int>(sy(2.05, back)), scr_b = static_cast<int>(sy(0.95, back));
  for (int y = scr_t; y <= scr_b; ++y)
    for (int x = scr_l; x <= scr_r; ++x) {
      const double v = std::sin(x / 9.0) + std::sin(y / 7.0 + 1.3) + std::sin((x + y) / 13.0) +
                       std::sin(std::hypot(x - 320.0, y - 150.0) / 6.0);
      img.at(x, y) = static_cast<uint8_t>(64 + (static_cast<int>((v + 4) * 8 + rng.Below(2)) & 31));
    }
  Frame(img, scr_l - 1, scr_t - 1, scr_r + 1, scr_b + 1, 20);
  const int ban_t = scr_t - 22, ban_b = scr_t - 5;
  for (int y = ban_t; y <= ban_b; ++y)
    for (int x = scr_l + 20; x <= scr_r - 20; ++x)
      img.at(x, y) =
          Shade(224, 16, 0.45 + 0.2 * std::sin(x * 0.11) * ((y - ban_t) % 6 < 3 ? 1 : -1), rng, 0.5);
  DrawLabelCentred(img, scr_l + 20, scr_r - 20, ban_t + 1, Mag("PÁKA PARTY"), 252, TextStyle{1, 9, 224, -1});

  // Rows of tables, far to near, each with monitors and the heads of the
  // people behind them.
  const int rows = 6;
  for (int row = rows - 1; row >= 0; --row) {
    const double z = 1.45 + row * 0.27;
    for (int side = -1; side <= 1; side += 2) {
      const double xa = side * 0.16, xb = side * 1.42;
      const int x0 = static_cast<int>(sx(std::min(xa, xb), z)),
                x1 = static_cast<int>(sx(std::max(xa, xb), z));
      const int top = static_cast<int>(sy(0.45, z)), front = static_cast<int>(sy(0.43, z));
      const int leg = static_cast<int>(sy(0, z));
      // People first (they sit behind the table), then the monitors.
      const int seats = 4;
      for (int s = 0; s < seats; ++s) {
        const double X = xa + (xb - xa) * (s + 0.5) / seats;
        const int hx = static_cast<int>(sx(X + 0.05 * side, z + 0.12)),
                  hy = static_cast<int>(sy(0.86, z + 0.12));
        const int r = std::max(2, static_cast<int>(0.065 * kFocal / (z + 0.12)));
        for (int y = hy - r; y <= std::min(479, static_cast<int>(sy(0.45, z))); ++y)
          for (int x = hx - 2 * r; x <= hx + 2 * r; ++x) {
            const bool head = (x - hx) * (x - hx) + (y - hy) * (y - hy) <= r * r;
            const bool body = y > hy + r && std::abs(x - hx) <= r * 1.5;
            if ((head || body) && x >= 0 && x < 640)
              img.at(x, y) =
                  Shade(128, 32, head ? 0.22 + 0.3 * std::max(0, y - hy + r) / (2.0 * r) : 0.14, rng);
          }
      }
      for (int y = top; y <= leg; ++y) {  // table top and apron
        const bool apron = y > front && y < front + std::max(2, static_cast<int>(0.08 * kFocal / z));
        for (int x = x0; x <= x1; ++x) {
          if (y <= front)
            img.at(x, y) = Shade(160, 32, 0.55 - z * 0.08, rng);
          else if (apron)
            img.at(x, y) = Shade(160, 32, 0.25 - z * 0.04, rng);
          else if ((x - x0) < 3 || (x1 - x) < 3)
            img.at(x, y) = Shade(160, 32, 0.1, rng);  // legs
        }
      }
      for (int s = 0; s < seats; ++s) {
        const double X = xa + (xb - xa) * (s + 0.5) / seats;
        const int m0 = static_cast<int>(sx(X - 0.1, z)), m1 = static_cast<int>(sx(X + 0.1, z));
        const int mt = static_cast<int>(sy(0.7, z)), mb = static_cast<int>(sy(0.45, z));
        const int inset = std::max(2, (m1 - m0) / 8);
        const bool green = rng.Below(4) == 0;
        const int light = green ? 112 : 96;
        for (int y = mt; y <= mb; ++y)
          for (int x = m0; x <= m1; ++x) {
            const bool glass = x > m0 + inset && x < m1 - inset && y > mt + inset && y < mb - inset * 2;
            if (!glass) {
              img.at(x, y) = Shade(240, 16, 0.45 - (y - mt) / 300.0 - z * 0.06, rng);
              continue;
            }
            // Scan lines and a bright centre, as a camera sees a monitor.
            const double cx = (x - (m0 + m1) / 2.0) / (m1 - m0), cy = (y - (mt + mb) / 2.0) / (mb - mt);
            const double t = 0.85 - 1.2 * (cx * cx + cy * cy) - ((y - mt) % 3 == 0 ? 0.15 : 0);
            img.at(x, y) = Shade(light, 16, t, rng);
          }
        // The light the monitor throws on the table top.
        for (int y = mb + 1; y <= std::min(479, mb + static_cast<int>(0.05 * kFocal / z)); ++y)
          for (int x = m0; x <= m1; ++x)
            if (rng.Below(2) == 0) img.at(x, y) = Shade(light, 16, 0.25, rng);
      }
    }
  }

  // Vignette of an old lens: darken the corners by whole ramp steps.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double d = std::hypot((x - 320) / 320.0, (y - 240) / 240.0);
      if (d < 0.95) continue;
      const uint8_t c = img.at(x, y);
      static const int starts[] = {1, 32, 64, 96, 112, 128, 160, 192, 224, 240, 256};
      for (int k = 0; k + 1 < 11; ++k)
        if (c >= starts[k] && c < starts[k + 1] && k != 2) {
          const int steps = static_cast<int>((d - 0.95) * 14);
          img.at(x, y) = static_cast<uint8_t>(std::max(starts[k], c - steps));
        }
    }
  return img;
}

// The fire effect of the tutorial after some hundred frames: every cell is
// the cooled average of the four below it, the bottom row is fed with random
// heat, and the magazine's name burns in the middle.
IndexedImage DrawFire() {
  const int w = 320, h = 200;
  IndexedImage img = vk::MakeImage(w, h);
  for (int i = 0; i < 256; ++i) {  // black, red, orange, yellow, white
    const double t = i / 255.0;
    SetRgb(img, i,
           {static_cast<int>(std::min(1.0, t * 3) * 255),
            static_cast<int>(std::clamp(t * 3 - 1, 0.0, 1.0) * 255),
            static_cast<int>(std::clamp(t * 3 - 2, 0.0, 1.0) * 255)});
  }
  std::vector<int> heat(static_cast<size_t>(w) * (h + 2), 0);
  IndexedImage mask = vk::MakeImage(w, h);
  DrawLabelCentred(mask, 0, w - 1, 86, Mag("VORNIKAL"), 1, TextStyle{3, 9, -1, -1});
  Rng rng(451);
  const auto at = [&](int x, int y) -> int& { return heat[static_cast<size_t>(y) * w + x]; };
  for (int frame = 0; frame < 260; ++frame) {
    for (int x = 0; x < w; ++x) {
      at(x, h) = rng.Below(100) < 55 ? 255 : 40;
      at(x, h + 1) = at(x, h);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sum = at((x + w - 1) % w, y + 1) + at(x, y + 1) + at((x + 1) % w, y + 1) + at(x, y + 2);
        at(x, y) = std::max(0, sum * 16 / 65 - 1);
        if (mask.at(x, y) && rng.Below(2) == 0) at(x, y) = 150 + rng.Below(70);
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = static_cast<uint8_t>(mask.at(x, y) ? 205 + rng.Below(40) : std::min(255, at(x, y)));
  return img;
}

// The tunnel of a demo: a texture wrapped round the inside of a tube, by
// angle and inverse distance, darker towards the far end.
IndexedImage DrawTunnel() {
  const int w = 320, h = 200;
  IndexedImage img = vk::MakeImage(w, h);
  const Rgb tints[4] = {{60, 140, 255}, {255, 90, 200}, {90, 255, 170}, {255, 200, 60}};
  for (int band = 0; band < 4; ++band) Ramp(img, band * 64, 64, {0, 0, 0}, tints[band]);
  const double cx = 176, cy = 92;  // the far end sits off centre, the camera turns
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - cx, dy = (y - cy) * 1.2, r = std::max(1.0, std::hypot(dx, dy));
      const int u = static_cast<int>((std::atan2(dy, dx) / kPi + 1) * 128 + 19) & 255;
      const int v = static_cast<int>(4096 / r + 37) & 255;
      const int texel = (u ^ v) & 63;
      const int band = ((u >> 6) + (v >> 6)) & 3;
      const double depth = std::clamp(r / 150.0, 0.0, 1.0);
      const int lum = static_cast<int>((0.35 + 0.65 * texel / 63.0) * depth * 63);
      img.at(x, y) = static_cast<uint8_t>(band * 64 + std::clamp(lum, 0, 63));
    }
  SetRgb(img, 0, {0, 0, 0});
  return img;
}

}  // namespace

void AddScenePictures(std::vector<Picture>& out) {
  out.push_back({"PARTY.PCX", PictureUse::kLink, DrawPartyHall()});
  out.push_back({"TUZ.PCX", PictureUse::kLink, DrawFire()});
  out.push_back({"ALAGUT.PCX", PictureUse::kLink, DrawTunnel()});
}

}  // namespace art
