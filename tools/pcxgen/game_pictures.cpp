// Screenshots of the games the reviews test, each shown alone with its own
// 256 colours: the strategy game's map in 640x480 and the helicopter
// simulator's cockpit view in 320x200.
#include <algorithm>
#include <cmath>

#include "articles.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooth value noise in 0..1 from a seed, for terrain.
double Noise(double x, double y, uint32_t seed) {
  const auto hash = [seed](int ix, int iy) {
    uint32_t h =
        static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
  };
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
  const double b = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
  return a + (b - a) * sy;
}

double Fractal(double x, double y, uint32_t seed) {
  return (Noise(x, y, seed) * 0.55 + Noise(x * 2.1, y * 2.1, seed + 1) * 0.3 +
          Noise(x * 4.3, y * 4.3, seed + 2) * 0.15);
}

// Kőkorona: a map of hills, forest, a river, a road, two castles and their
// armies; the panel on the right with the minimap and the orders; the
// treasury along the top.
IndexedImage DrawStrategyGame() {
  IndexedImage img = vk::MakeImage(640, 480);
  // 1..24 grass, 25..40 forest, 41..56 water, 57..72 road and sand,
  // 73..88 stone, 89..104 panel bronze, 105..120 red army, 121..136 blue
  // army, 137..152 gold and text, 153..168 fog.
  Ramp(img, 1, 24, {20, 50, 10}, {150, 200, 70});
  Ramp(img, 25, 16, {0, 18, 4}, {60, 130, 40});
  Ramp(img, 41, 16, {6, 20, 70}, {120, 190, 250});
  Ramp(img, 57, 16, {70, 50, 20}, {220, 190, 120});
  Ramp(img, 73, 16, {30, 30, 34}, {210, 210, 200});
  Ramp(img, 89, 16, {30, 18, 6}, {230, 180, 90});
  Ramp(img, 105, 16, {50, 0, 0}, {255, 120, 90});
  Ramp(img, 121, 16, {0, 10, 60}, {110, 170, 255});
  Ramp(img, 137, 16, {80, 60, 0}, {255, 255, 200});
  Ramp(img, 153, 16, {0, 0, 0}, {40, 40, 40});
  SetRgb(img, 0, {0, 0, 0});
  Rng rng(1242);

  const int map_x0 = 0, map_y0 = 24, map_x1 = 479, map_y1 = 479;
  // Terrain per pixel: height from fractal noise, a river along a sine,
  // the road from castle to castle.
  const auto river = [](double x) { return 250 + 70 * std::sin(x / 90.0) + 25 * std::sin(x / 31.0 + 1); };
  const auto road = [](double x) { return 120 + (x - 60) * 0.62 + 18 * std::sin(x / 40.0); };
  for (int y = map_y0; y <= map_y1; ++y)
    for (int x = map_x0; x <= map_x1; ++x) {
      const double hgt = Fractal(x / 70.0, y / 70.0, 7);
      const double forest = Fractal(x / 40.0 + 10, y / 40.0, 21);
      const double dr = std::abs(y - river(x));
      uint8_t c;
      if (dr < 9) {
        const double ripple = std::sin(x * 0.4 + y * 0.9) * 0.12;
        c = Shade(41, 16, 0.35 + ripple + (dr > 7 ? 0.25 : 0), rng, 0.6);
      } else if (dr < 12) {
        c = Shade(57, 16, 0.6, rng);  // the sandy bank
      } else if (hgt > 0.72) {
        c = Shade(73, 16, 0.3 + (hgt - 0.72) * 2.2, rng);  // rocky hills
      } else if (forest > 0.62) {
        // Trees as little lit crowns on a dark floor.
        const int tx = x % 7, ty = y % 7;
        const double crown = std::hypot(tx - 3.0 + (y / 7 % 2), ty - 3.0);
        c = crown < 3.2 ? Shade(25, 16, 0.75 - crown * 0.15 - (tx + ty) * 0.02, rng, 0.5)
                        : Shade(25, 16, 0.12, rng);
      } else {
        c = Shade(1, 24, 0.3 + hgt * 0.6, rng);
      }
      img.at(x, y) = c;
    }
  for (int x = 60; x <= 420; ++x) {  // the road, with a ford over the river
    const int ry = static_cast<int>(road(x));
    for (int d = -2; d <= 2; ++d) {
      const int y = ry + d;
      if (y < map_y0 || y > map_y1) continue;
      const bool wet = std::abs(y - river(x)) < 9;
      img.at(x, y) = wet ? Shade(41, 16, 0.7, rng) : Shade(57, 16, 0.45 - std::abs(d) * 0.08, rng);
    }
  }
  // Two castles: walls, four towers, the keep, a flag in the army colour.
  const auto castle = [&](int cx, int cy, int army) {
    Fill(img, cx - 24, cy - 18, cx + 24, cy + 18, 78);
    for (int y = cy - 16; y <= cy + 16; ++y)
      for (int x = cx - 22; x <= cx + 22; ++x) img.at(x, y) = Shade(57, 16, 0.35, rng);  // the yard
    Frame(img, cx - 24, cy - 18, cx + 24, cy + 18, 84);
    for (int dx : {-24, 24})
      for (int dy : {-18, 18}) {
        Disc(img, cx + dx, cy + dy, 6, 80);
        Disc(img, cx + dx - 1, cy + dy - 1, 4, 86);
      }
    Fill(img, cx - 9, cy - 10, cx + 9, cy + 8, 82);
    Fill(img, cx - 7, cy - 8, cx + 7, cy + 6, 87);
    Fill(img, cx - 2, cy + 8, cx + 2, cy + 18, 74);  // gate
    Line(img, cx, cy - 10, cx, cy - 24, 74);
    Fill(img, cx + 1, cy - 24, cx + 9, cy - 19, static_cast<uint8_t>(army + 12));
  };
  castle(60, 120, 105);
  castle(420, 343, 121);
  // Armies: little soldiers in ranks, with shadows; the chosen ones framed.
  const auto soldier = [&](int x, int y, int army) {
    Fill(img, x + 1, y + 6, x + 4, y + 6, 153);
    Fill(img, x + 1, y, x + 3, y + 1, 140);  // face
    Fill(img, x, y + 2, x + 4, y + 5, static_cast<uint8_t>(army + 9));
    Put(img, x, y + 2, static_cast<uint8_t>(army + 14));
    Line(img, x + 5, y - 1, x + 5, y + 5, 82);  // spear
  };
  for (int i = 0; i < 18; ++i) soldier(120 + (i % 6) * 8, 150 + (i / 6) * 10, 105);
  for (int i = 0; i < 14; ++i) soldier(300 + (i % 5) * 8, 300 + (i / 5) * 10, 121);
  for (int i = 0; i < 6; ++i) soldier(250 + (i % 3) * 9, 210 + (i / 3) * 11, 105);
  for (int i = 0; i < 6; ++i)
    Frame(img, 248 + (i % 3) * 9, 208 + (i / 3) * 11, 256 + (i % 3) * 9, 217 + (i / 3) * 11, 150);
  // Fog of war over the unexplored corner: a dither into black.
  for (int y = map_y0; y <= map_y1; ++y)
    for (int x = map_x0; x <= map_x1; ++x) {
      const double fog = (x - 330) / 150.0 + (140 - y) / 110.0;
      if (fog > 1.0 || (fog > 0.3 && ((x + y) % 2 == 0) && rng.Unit() < fog))
        img.at(x, y) = Shade(153, 16, 0.15, rng);
    }

  // The treasury bar along the top.
  for (int y = 0; y < map_y0; ++y)
    for (int x = 0; x < 640; ++x)
      img.at(x, y) = Shade(89, 16, 0.35 + (y < 2 ? 0.4 : 0) - (y > 21 ? 0.3 : 0), rng, 0.4);
  DrawLabel(img, 8, 4, Mag("Arany: 1250   Fa: 340   Kő: 120   Nép: 34/50"), 151, TextStyle{1, 8, 89, -1});
  DrawLabel(img, 500, 4, Mag("Tavasz, 3. év"), 148, TextStyle{1, 8, 89, -1});

  // The panel: bronze with bevels, minimap, the chosen unit, orders.
  for (int y = map_y0; y < 480; ++y)
    for (int x = 480; x < 640; ++x)
      img.at(x, y) = Shade(89, 16, 0.45 + 0.1 * std::sin(y * 0.05 + x * 0.01), rng, 0.6);
  Bevel(img, 480, map_y0, 639, 479, 101, 90, 3);
  Fill(img, 494, 38, 625, 169, 0);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      img.at(496 + x, 40 + y) = img.at(map_x0 + x * 480 / 128, map_y0 + y * 456 / 128);
  Frame(img, 496 + 120 * 128 / 480, 40 + 90 * 128 / 456, 496 + 360 * 128 / 480, 40 + 330 * 128 / 456, 150);
  Bevel(img, 494, 38, 625, 169, 90, 102, 2);
  DrawLabelCentred(img, 480, 639, 178, Mag("Lándzsások"), 151, TextStyle{1, 8, 90, -1});
  Fill(img, 500, 198, 619, 205, 90);
  Fill(img, 501, 199, 501 + 84, 204, 58 + 10);  // their strength
  DrawLabel(img, 500, 210, Mag("Erő:  6/6"), 145);
  DrawLabel(img, 500, 228, Mag("Harc: 4  Véd: 2"), 145);
  const char* orders[] = {"Mozgás", "Támadás", "Őrség", "Építés", "Kiképzés", "Visszavonulás"};
  for (int i = 0; i < 6; ++i) {
    const int y0 = 256 + i * 34;
    for (int y = y0; y < y0 + 28; ++y)
      for (int x = 496; x < 624; ++x) img.at(x, y) = Shade(89, 16, i == 1 ? 0.75 : 0.58, rng, 0.4);
    Bevel(img, 496, y0, 623, y0 + 27, i == 1 ? 92 : 103, i == 1 ? 103 : 92, 2);
    DrawLabelCentred(img, 496, 623, y0 + 6, Mag(orders[i]), i == 1 ? 140 : 137, TextStyle{1, 8, -1, -1});
  }
  // The pointer: a gauntlet-yellow arrow over the blue army.
  for (int i = 0; i < 14; ++i) Fill(img, 330, 310 + i, 330 + i / 2, 310 + i, 150);
  Line(img, 330, 310, 337, 323, 0);
  return img;
}

// Vasmadár: the view from the helicopter's cockpit, mountains, fields and
// a river below, the head-up display in green, the instrument panel.
IndexedImage DrawHelicopterGame() {
  const int w = 320, h = 200;
  IndexedImage img = vk::MakeImage(w, h);
  // 1..32 sky, 33..48 mountains, 49..80 fields, 81..96 water, 97..112
  // panel grey, 113..128 instrument faces, 129..136 HUD green, 137..144 red.
  Ramp(img, 1, 32, {40, 70, 150}, {210, 200, 190});
  Ramp(img, 33, 16, {40, 50, 80}, {170, 170, 190});
  Ramp(img, 49, 16, {30, 60, 10}, {150, 190, 70});
  Ramp(img, 65, 16, {70, 50, 15}, {210, 180, 90});
  Ramp(img, 81, 16, {10, 40, 80}, {150, 200, 230});
  Ramp(img, 97, 16, {10, 12, 14}, {120, 125, 130});
  Ramp(img, 113, 16, {0, 0, 0}, {230, 230, 220});
  Ramp(img, 129, 8, {0, 90, 0}, {120, 255, 120});
  Ramp(img, 137, 8, {90, 0, 0}, {255, 80, 50});
  SetRgb(img, 0, {0, 0, 0});
  Rng rng(64);
  const int panel = 150, horizon = 70;
  const double roll = 0.08;  // the machine banks gently to the left
  for (int y = 0; y < panel; ++y)
    for (int x = 0; x < w; ++x) {
      const double hy = horizon + (x - 160) * roll;
      uint8_t c;
      if (y < hy) {
        c = Shade(1, 32, 0.15 + 0.85 * std::pow(std::max(0.0, y / hy), 1.6), rng, 0.5);
        const double ridge = hy - 6 - 22 * Fractal(x / 45.0, 3, 99) - 8 * Fractal(x / 12.0, 5, 98);
        if (y > ridge) c = Shade(33, 16, 0.2 + (hy - y) / 40.0 + Fractal(x / 6.0, y / 6.0, 97) * 0.3, rng);
      } else {
        // Ground in perspective: fields as a checker of crops by world
        // position, a river winding through them.
        const double depth = 900.0 / (y - hy + 4);
        const double wx = (x - 160) * depth / 160 + 40, wz = depth;
        const double fx = wx / 9 + Noise(wx / 20, wz / 20, 5) * 2, fz = wz / 7;
        const bool crop = (static_cast<int>(std::floor(fx)) + static_cast<int>(std::floor(fz))) % 2 == 0;
        const double river = std::abs(wx - 12 * std::sin(wz / 15.0) - 10);
        const double haze = std::clamp(depth / 300.0, 0.0, 0.7);
        if (river < 2.5) {
          c = Shade(81, 16, 0.4 + haze * 0.6, rng);
        } else {
          const double t = 0.35 + Noise(wx / 3, wz / 3, 8) * 0.3 + haze * 0.4;
          c = crop ? Shade(49, 16, t, rng) : Shade(65, 16, t, rng);
        }
      }
      img.at(x, y) = c;
    }
  // Head-up display: the pitch ladder, the gun cross, speed and height.
  for (int k = -2; k <= 2; ++k) {
    if (k == 0) continue;
    const int y = horizon + k * 18;
    for (int x = 120; x <= 200; ++x)
      if (x < 150 || x > 170)
        Put(img, x, y + static_cast<int>((x - 160) * roll), static_cast<uint8_t>(k > 0 ? 132 : 135));
  }
  for (int d = 4; d <= 10; ++d) {
    Put(img, 160 + d, 75, 136);
    Put(img, 160 - d, 75, 136);
    Put(img, 160, 75 + d, 136);
    Put(img, 160, 75 - d, 136);
  }
  DrawLabel(img, 8, 8, Mag("SEB 142"), 135);
  DrawLabel(img, 256, 8, Mag("MAG 380"), 135);
  DrawLabel(img, 112, 126, Mag("CÉL: HÍD"), 134);
  // The panel: a dark grey board with rivets, three round gauges, a radar.
  for (int y = panel; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = Shade(97, 16, 0.35 - (y - panel) / 200.0 + (y == panel ? 0.4 : 0), rng, 0.5);
  for (int x = 6; x < w; x += 24) Disc(img, x, panel + 4, 1, 110);
  const auto gauge = [&](int cx, int cy, double needle, const char* label) {
    Disc(img, cx, cy, 17, 99);
    Disc(img, cx, cy, 15, 114);
    for (int k = 0; k < 12; ++k) {
      const double a = k * kPi / 6;
      Put(img, cx + static_cast<int>(std::lround(std::cos(a) * 13)),
          cy + static_cast<int>(std::lround(std::sin(a) * 13)), 127);
    }
    Line(img, cx, cy, cx + static_cast<int>(std::cos(needle) * 11),
         cy + static_cast<int>(std::sin(needle) * 11), 143);
    Disc(img, cx, cy, 1, 126);
    DrawLabelCentred(img, cx - 20, cx + 20, cy + 6, Mag(label), 126);
  };
  gauge(30, 174, -0.6, "");
  gauge(82, 174, 1.9, "");
  gauge(248, 174, -2.4, "");
  DrawLabel(img, 14, 150, Mag("FORD"), 124);
  DrawLabel(img, 66, 150, Mag("OLAJ"), 124);
  DrawLabel(img, 236, 150, Mag("ÜZEM"), 124);
  // Radar: a dark green disc with its sweep and two blips.
  Disc(img, 160, 176, 21, 97);
  Disc(img, 160, 176, 19, 129);
  for (int r = 1; r <= 19; ++r)
    Put(img, 160 + static_cast<int>(r * 0.7), 176 - static_cast<int>(r * 0.7), 135);
  Disc(img, 152, 168, 1, 136);
  Disc(img, 170, 182, 1, 143);
  Fill(img, 284, 160, 312, 192, 98);  // warning lamps
  for (int k = 0; k < 3; ++k)
    Fill(img, 288, 164 + k * 10, 308, 170 + k * 10, static_cast<uint8_t>(k == 0 ? 143 : 139));
  return img;
}

}  // namespace

void AddGamePictures(std::vector<Picture>& out) {
  out.push_back({"KOKORONA.PCX", PictureUse::kLink, DrawStrategyGame()});
  out.push_back({"VASMADAR.PCX", PictureUse::kLink, DrawHelicopterGame()});
}

}  // namespace art
