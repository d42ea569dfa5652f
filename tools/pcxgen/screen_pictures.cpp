// Pictures shown alone when an article's link is followed, each with its own
// 256 colours: the corridor of the bunker game, the winning painting of the
// graphics competition, the northern lights over the Finnish party and the
// space station of the television series.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "articles.h"
#include "sprite.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Acélbunker: the player's view down a steel corridor, cast ray by ray over
// a map laid out by hand, a guard machine ahead, the gun and the status bar.
IndexedImage DrawBunker() {
  const int w = 320, h = 200, view = 168;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..32 steel walls, 33..48 floor, 49..64 ceiling, 65..80 red, 81..96
  // gun metal, 97..112 status bar, 113..128 lamp light.
  Ramp(img, 1, 32, {4, 6, 10}, {150, 170, 190});
  Ramp(img, 33, 16, {6, 6, 6}, {90, 84, 74});
  Ramp(img, 49, 16, {4, 4, 6}, {60, 60, 70});
  Ramp(img, 65, 16, {40, 0, 0}, {255, 90, 60});
  Ramp(img, 81, 16, {10, 10, 12}, {200, 200, 210});
  Ramp(img, 97, 16, {20, 14, 8}, {220, 190, 120});
  Ramp(img, 113, 16, {60, 50, 10}, {255, 250, 200});
  SetRgb(img, 0, {0, 0, 0});
  constexpr std::string_view kMap[] = {
      "##########",  //
      "#........#",  //
      "#.##.###.#",  //
      "#.#....#.#",  //
      "#.#.##.#.#",  //
      "#...#....#",  //
      "###.#.####",  //
      "#.......##",  //
      "##########",  //
  };
  const double px = 3.5, py = 7.5, dir = -kPi / 2 + 0.08;  // looking north up the long corridor
  Rng rng(3);
  for (int x = 0; x < w; ++x) {
    const double cam = (2.0 * x / w - 1) * 0.66;
    const double rx = std::cos(dir) - std::sin(dir) * cam, ry = std::sin(dir) + std::cos(dir) * cam;
    int mx = static_cast<int>(px), my = static_cast<int>(py);
    const double ddx = std::abs(1 / rx), ddy = std::abs(1 / ry);
    const int sx = rx < 0 ? -1 : 1, sy = ry < 0 ? -1 : 1;
    double side_x = (rx < 0 ? px - mx : mx + 1 - px) * ddx, side_y = (ry < 0 ? py - my : my + 1 - py) * ddy;
    int side = 0;
    while (kMap[my][static_cast<size_t>(mx)] != '#') {
      if (side_x < side_y) {
        side_x += ddx;
        mx += sx;
        side = 0;
      } else {
        side_y += ddy;
        my += sy;
        side = 1;
      }
    }
    const double dist = side == 0 ? side_x - ddx : side_y - ddy;
    const double hit = side == 0 ? py + dist * ry : px + dist * rx;
    const double u = hit - std::floor(hit);
    const int wall_h = static_cast<int>(view / std::max(dist, 0.05));
    const int top = view / 2 - wall_h / 2, bottom = view / 2 + wall_h / 2;
    for (int y = 0; y < view; ++y) {
      uint8_t c;
      if (y < top) {
        c = Shade(49, 16, 0.15 + 0.5 * (view / 2.0 - y) / (view / 2.0), rng, 0.5);
      } else if (y > bottom) {
        c = Shade(33, 16, 0.1 + 0.7 * (y - view / 2.0) / (view / 2.0), rng, 0.5);
      } else {
        const double v = (y - top) / static_cast<double>(std::max(1, wall_h));
        double t = 0.75 / (1 + dist * 0.45) * (side ? 0.75 : 1.0);
        if (std::fmod(u, 0.5) < 0.03 || std::fmod(v, 0.34) < 0.02) t *= 0.55;                   // panel seams
        if (std::hypot(std::fmod(u, 0.5) - 0.08, std::fmod(v, 0.34) - 0.06) < 0.025) t *= 1.5;  // rivets
        c = Shade(1, 32, t, rng, 0.6);
      }
      img.at(x, y) = c;
    }
  }
  // A lamp on the ceiling ahead, its light on the floor.
  for (int y = 44; y < 52; ++y) Fill(img, 150, y, 170, y, Shade(113, 16, 0.9, rng, 0.3));
  for (int y = 120; y < 150; ++y)
    for (int x = 120; x < 200; ++x)
      if (std::hypot((x - 160) / 40.0, (y - 135) / 15.0) < 1 && (x + y) % 2 == 0)
        img.at(x, y) = Shade(113, 16, 0.25, rng, 0.3);
  // The guard machine at the end of the corridor, its eyes lit red.
  DrawSprite(img, 146, 62, 2,
             {
                 "....kkkkkk....",  //
                 "..kkmmmmmmkk..",  //
                 ".kmmmmmmmmmmk.",  //
                 ".kmRRmmmmRRmk.",  //
                 ".kmRRmmmmRRmk.",  //
                 ".kmmmmmmmmmmk.",  //
                 "..kmmkkkkmmk..",  //
                 "...kmmmmmmk...",  //
                 "..kkmmmmmmkk..",  //
                 ".kmmkmmmmkmmk.",  //
                 "kmmk.kmmk.kmmk",  //
                 "kmk..kmmk..kmk",  //
                 ".k...kmmk...k.",  //
                 ".....kk.kk....",  //
             },
             {{'k', 82}, {'m', 88}, {'R', 79}});
  // The gun in the player's hands.
  DrawSprite(img, 128, 120, 4,
             {
                 "......kk......",  //
                 ".....kggk.....",  //
                 ".....kggk.....",  //
                 "....kgGGgk....",  //
                 "....kgGGgk....",  //
                 "...kggGGggk...",  //
                 "..kggggggggk..",  //
                 "..kgsssssssgk.",  //
                 ".ksssssssssssk",  //
                 ".ksssssssssssk",  //
             },
             {{'k', 81}, {'g', 86}, {'G', 93}, {'s', 100}});
  // The status bar: health, ammunition, the level.
  for (int y = view; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = Shade(97, 16, 0.35 + (y == view ? 0.5 : 0), rng, 0.4);
  DrawLabel(img, 8, view + 8, Mag("ÉLET 87%"), 111, TextStyle{1, 8, 97, -1});
  DrawLabel(img, 124, view + 8, Mag("LŐSZER 24"), 111, TextStyle{1, 8, 97, -1});
  DrawLabel(img, 240, view + 8, Mag("SZINT 3"), 111, TextStyle{1, 8, 97, -1});
  return img;
}

// The winning picture of the graphics competition: a pirate ship at
// sunset, the shadows of its sails on the water, the sea in twenty-two
// shades. Painted pixel by pixel on a 320x200 screen.
IndexedImage DrawCompetitionPainting() {
  const int w = 320, h = 200, horizon = 120;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..40 sky from night to the glow, 41..62 the sea's twenty-two shades,
  // 63..78 the sun, 79..94 wood, 95..110 sails, 111 black.
  Ramp(img, 1, 20, {20, 10, 50}, {200, 60, 60});
  Ramp(img, 21, 20, {200, 60, 60}, {255, 200, 90});
  Ramp(img, 41, 22, {4, 10, 40}, {120, 120, 150});
  Ramp(img, 63, 16, {255, 160, 40}, {255, 250, 210});
  Ramp(img, 79, 16, {20, 10, 4}, {150, 90, 40});
  Ramp(img, 95, 16, {70, 40, 50}, {255, 230, 190});
  SetRgb(img, 111, {0, 0, 0});
  SetRgb(img, 0, {0, 0, 0});
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = std::pow(y / static_cast<double>(horizon), 1.3);
      // Banded like a painter's dither: two neighbouring entries checkered.
      const double pos = t * 39 + ((x + y) % 2 ? 0.35 : -0.35);
      img.at(x, y) = static_cast<uint8_t>(1 + std::clamp(static_cast<int>(std::lround(pos)), 0, 39));
    }
  for (int y = 0; y < 40; ++y)  // clouds: flat strokes lit from below
    for (int x = 0; x < w; ++x) {
      const double band = std::sin(x * 0.021 + y * 0.4) + std::sin(x * 0.05 - y * 0.2);
      if (band > 1.3 && y > 12) img.at(x, y) = static_cast<uint8_t>(18 + y / 4);
    }
  for (int y = horizon - 26; y < horizon; ++y)  // the sun, half sunk
    for (int x = 210; x < 270; ++x) {
      const double d = std::hypot(x - 240.0, y - horizon + 2.0);
      if (d < 26)
        img.at(x, y) = static_cast<uint8_t>(63 + std::clamp(static_cast<int>((26 - d) / 26 * 15), 0, 15));
    }
  for (int y = horizon; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double depth = (y - horizon) / static_cast<double>(h - horizon);
      const double wave = std::sin(x * (0.08 + depth * 0.05) + y * 1.3) * 0.5 + 0.5;
      int shade = static_cast<int>(depth * 6 + wave * 8 + 3);
      if (std::abs(x - 240) < 10 + (y - horizon) * 0.6 && wave > 0.55)
        shade = 19 + (x + y) % 3;  // the sun's road
      img.at(x, y) = static_cast<uint8_t>(41 + std::clamp(shade, 0, 21));
    }
  // The ship, then the shadows of the sails stretched on the water.
  DrawSprite(img, 40, 22, 5, kPirateShip,
             {{'m', 81},
              {'F', 111},
              {'W', 110},
              {'s', 106},
              {'S', 99},
              {'h', 86},
              {'H', 82},
              {'y', 70},
              {'k', 111}});
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const int sxp = 50 + x - y / 2, syp = horizon + 17 + y / 2;
      if (sxp < 0 || sxp >= w || syp >= h) continue;
      if (std::sin(x * 0.09) > 0.2 && (x + y) % 3 == 0 && x < 90 - y)
        img.at(sxp, syp) = static_cast<uint8_t>(std::max(41, img.at(sxp, syp) - 4));
    }
  DrawLabel(img, 268, 182, Mag("Mák"), 108, TextStyle{1, 8, 41, -1});
  return img;
}

// Two nights of the Finnish party: the northern lights over a frozen lake,
// pines on the shore and the lit container where the party was.
IndexedImage DrawNorthernLights() {
  const int w = 640, h = 480, shore = 300;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..64 night to green light, 97..104 stars,
  // 105..136 snow, 137..152 pines, 153..168 warm windows.
  Ramp(img, 1, 24, {2, 6, 20}, {14, 70, 60});
  Ramp(img, 25, 40, {14, 70, 60}, {200, 255, 200});
  Ramp(img, 97, 8, {90, 100, 120}, {255, 255, 255});
  Ramp(img, 105, 32, {10, 16, 34}, {220, 235, 255});
  Ramp(img, 137, 16, {0, 4, 6}, {20, 40, 40});
  Ramp(img, 153, 16, {60, 30, 4}, {255, 220, 130});
  SetRgb(img, 0, {0, 0, 0});
  Rng rng(1917);
  const auto curtain = [](double x) { return 170 + 60 * std::sin(x / 130.0) + 22 * std::sin(x / 41.0 + 1); };
  const auto light = [&](double x, double y) {
    const double base = curtain(x);
    const double rays = std::pow(std::sin(x * 0.11 + std::sin(x * 0.013) * 5), 2);
    if (y > base + 6) return 0.0;
    return std::exp(-std::max(0.0, base - y) / 55) * (0.45 + 0.55 * rays) *
           (y > base ? (base + 6 - y) / 6 : 1);
  };
  for (int y = 0; y < shore; ++y)
    for (int x = 0; x < w; ++x) {
      img.at(x, y) = Shade(1, 64, 0.04 + y / 2000.0 + light(x, y) * 0.9, rng, 0.7);
    }
  for (int i = 0; i < 500; ++i) {
    const int x = rng.Below(w), y = rng.Below(shore - 20);
    if (light(x, y) < 0.2) img.at(x, y) = static_cast<uint8_t>(97 + rng.Below(8));
  }
  // The far shore: snowy hills with pines; then the lake mirroring the sky.
  for (int x = 0; x < w; ++x) {
    const int hill = shore - 30 + static_cast<int>(14 * std::sin(x / 70.0) + 8 * std::sin(x / 23.0));
    for (int y = hill; y < shore; ++y) img.at(x, y) = Shade(105, 32, 0.3 + (y - hill) / 120.0, rng, 0.5);
  }
  for (int k = 0; k < 70; ++k) {
    const int tx = rng.Below(w), th = 20 + rng.Below(40), ty = shore - 18 + rng.Below(14);
    for (int y = 0; y < th; ++y) {
      const int half = (y * 9 / th) + ((y % 6) < 2 ? 1 : 0);
      Fill(img, tx - half, ty - th + y, tx + half, ty - th + y, Shade(137, 16, 0.2, rng, 0.5));
    }
  }
  for (int y = shore; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int my = 2 * shore - y + static_cast<int>(std::sin(y * 0.7 + x * 0.02) * 2);
      const uint8_t above = my >= 0 && my < shore ? img.at(x, my) : 1;
      const bool ice = y > 400 || std::sin(x * 0.01 + y * 0.05) > 0.6;
      img.at(x, y) = ice ? Shade(105, 32, 0.35 + (y - 400) / 300.0, rng, 0.5)
                         : (above >= 25 && above < 65 ? static_cast<uint8_t>(above - 14) : above);
    }
  // The container on the near shore with its windows and the glow on the snow.
  Fill(img, 80, 380, 230, 430, 139);
  Fill(img, 80, 372, 230, 380, 141);
  for (int k = 0; k < 5; ++k) Fill(img, 92 + k * 28, 392, 108 + k * 28, 410, Shade(153, 16, 0.85, rng, 0.5));
  for (int y = 430; y < 470; ++y)
    for (int x = 60; x < 260; ++x)
      if (std::hypot((x - 155) / 100.0, (y - 430) / 40.0) < 1 && rng.Below(3) == 0)
        img.at(x, y) = Shade(153, 16, 0.3, rng);
  return img;
}

// Csillagkikötő: the station turning before a nebula, ships at its hub.
IndexedImage DrawSpaceStation() {
  const int w = 640, h = 480;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..64 nebula, 65..96 metal, 97..112 windows, 113..144 planet, 145..160
  // stars, 161..176 engine glow.
  Ramp(img, 1, 32, {0, 0, 4}, {70, 20, 90});
  Ramp(img, 33, 32, {70, 20, 90}, {120, 160, 230});
  Ramp(img, 65, 32, {10, 12, 16}, {220, 225, 235});
  Ramp(img, 97, 16, {80, 60, 10}, {255, 240, 160});
  Ramp(img, 113, 32, {20, 6, 2}, {240, 170, 90});
  Ramp(img, 145, 16, {60, 60, 70}, {255, 255, 255});
  Ramp(img, 161, 16, {0, 20, 60}, {160, 230, 255});
  SetRgb(img, 0, {0, 0, 0});
  Rng rng(2258);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = std::sin(x * 0.011 + std::sin(y * 0.017) * 2) + std::sin(y * 0.013 - x * 0.004) +
                       0.5 * std::sin((x + 2 * y) * 0.03);
      const double t = std::clamp((n - 0.3) / 2.2, 0.0, 1.0);
      img.at(x, y) = t > 0 ? Shade(1, 64, t * 0.8, rng, 0.8) : 0;
    }
  for (int i = 0; i < 700; ++i)
    img.at(rng.Below(w), rng.Below(h)) = static_cast<uint8_t>(145 + rng.Below(16));
  for (int y = 330; y < h; ++y)  // the planet's edge below
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - 320.0, y - 1300.0);
      if (d > 960) continue;
      const double band = std::sin(y * 0.12 + std::sin(x * 0.01) * 2) * 0.08;
      img.at(x, y) = Shade(113, 32, 0.2 + (960 - d) / 400.0 * 0.5 + band - (x / 640.0) * 0.2, rng, 0.6);
    }
  // The ring, tilted: a band of an ellipse, lit on its upper left.
  const double cx = 330, cy = 210, rx = 230, ry = 80, thick = 16;
  const auto ring = [&](bool front) {
    for (int y = 100; y < 320; ++y)
      for (int x = 80; x < 580; ++x) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = std::hypot(dx, dy);
        if (std::abs(d - 1) * rx > thick * (0.6 + 0.4 * std::abs(dx))) continue;
        if ((dy > 0) != front) continue;
        const double lit = 0.35 + 0.4 * (-dx * 0.6 - dy * 0.4) + (d < 1 ? 0.15 : 0);
        const bool window = (static_cast<int>(std::atan2(dy, dx) * 60) % 3 == 0) && std::abs(d - 1) * rx < 4;
        img.at(x, y) = window ? Shade(97, 16, 0.8, rng, 0.4) : Shade(65, 32, lit, rng, 0.5);
      }
  };
  ring(false);
  for (int k = 0; k < 4; ++k) {  // spokes and the hub
    const double a = k * kPi / 2 + 0.4;
    const int ex = static_cast<int>(cx + std::cos(a) * rx), ey = static_cast<int>(cy + std::sin(a) * ry);
    for (int t = -3; t <= 3; ++t)
      Line(img, static_cast<int>(cx), static_cast<int>(cy) + t, ex, ey + t, 80 + std::abs(t));
  }
  for (int y = -34; y <= 34; ++y)
    for (int x = -34; x <= 34; ++x) {
      const double d = std::hypot(x, y * 1.3);
      if (d > 34) continue;
      img.at(static_cast<int>(cx) + x, static_cast<int>(cy) + y) =
          Shade(65, 32, 0.3 + (-x - y) / 90.0 + (34 - d) / 80.0, rng, 0.5);
    }
  for (int k = 0; k < 6; ++k) Fill(img, 316 + k * 5, 206, 318 + k * 5, 210, 110);
  ring(true);
  // Two ships coming in, their engines glowing.
  for (int s = 0; s < 2; ++s) {
    const int sx = 470 - s * 340, sy = 90 + s * 260;
    Fill(img, sx, sy, sx + 18, sy + 5, 84);
    Fill(img, sx + 4, sy - 3, sx + 12, sy, 90);
    for (int k = 1; k < 14; ++k)
      Fill(img, sx + 18 + k, sy + 1, sx + 18 + k, sy + 4, static_cast<uint8_t>(176 - k));
  }
  return img;
}

}  // namespace

void AddScreenPictures(std::vector<Picture>& out) {
  out.push_back({"BUNKER.PCX", PictureUse::kLink, DrawBunker()});
  out.push_back({"GRAFVERS.PCX", PictureUse::kLink, DrawCompetitionPainting()});
  out.push_back({"SARKFENY.PCX", PictureUse::kLink, DrawNorthernLights()});
  out.push_back({"ALLOMAS.PCX", PictureUse::kLink, DrawSpaceStation()});
}

}  // namespace art
