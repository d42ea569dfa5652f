/*
 * Renders the two 140-frame animations in software, as palette indices plus a palette for each
 * frame. Each animation draws the sky once, copies it for every frame, then lays the ship and the
 * flashes over the copy, so nothing has to be erased. Frame() then joins the picture to its
 * palette and chooses which colour ranges are loaded. Blinking, twinkling and fading happen in the
 * palette alone, so the fixed index blocks below are shared by the drawing code and the palette
 * code and must change together. Random values come from fixed seeds or from the frame number.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fligen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Colour map.
constexpr int kStar = 160, kStarCount = 16;
// Ocean takes 176..187 and land 188..199. Both have twelve shades in the same order, so one shade
// number can be added to either base.
constexpr int kOcean = 176, kLand = 188, kPlanetShades = 12;
constexpr int kHull = 200, kHullCount = 32;
constexpr int kFlame = 232, kFlameCount = 8;
constexpr int kGlass = 240;
constexpr int kStripe = 244;
// The entries that change during play lie at the end of the table. Frame() reloads everything from
// kBeaconTop to 255, so an animated colour placed below 248 would stay still outside the fades.
constexpr int kBeaconTop = 248, kBeaconBottom = 249, kWindowLight = 250, kAtmosphere = 251;
constexpr int kTwinkle = 252, kTwinkleCount = 4;

// A linear congruential generator modulo 2^32. Its low bits repeat after short periods, so Next()
// drops the lowest eight.
struct Rng {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // The result is at least 0 and below 1, the largest being 65535 / 65536.
  double Unit() { return (Next() & 0xFFFF) / 65536.0; }
};

uint8_t Six(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 63L)); }

void Set(Palette& p, int i, double r, double g, double b) { p[i] = {Six(r), Six(g), Six(b)}; }

// Both end colours are met exactly; a gamma above 1 darkens what lies between. For the hull, entry
// 16 of 32 has t = (16/31)^1.1, about 0.48 instead of 0.52. A single-entry ramp takes colour b,
// which also avoids dividing by zero.
void Ramp(Palette& p, int first, int count, const double a[3], const double b[3], double gamma) {
  for (int i = 0; i < count; ++i) {
    const double t = std::pow(count == 1 ? 1.0 : i / double(count - 1), gamma);
    Set(p, first + i, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t);
  }
}

// Value noise on a lattice, smoothly interpolated.
double Hash3(int x, int y, int z) {
  // Unsigned arithmetic makes negative lattice coordinates wrap in a defined way. The result runs
  // from 0 to 1, both included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise3(double x, double y, double z) {
  // Floor, not truncation: x = -0.3 belongs to cell -1 with fraction 0.7. Truncation would give
  // cell 0 and a negative fraction on half of the planet.
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y)),
            zi = static_cast<int>(std::floor(z));
  // The curve is flat at 0 and 1, so no creases show along the cell borders.
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  const double fx = s(x - xi), fy = s(y - yi), fz = s(z - zi);
  double v = 0;
  // The weights of the eight corners add up to 1, which keeps the noise within 0..1.
  for (int dz = 0; dz < 2; ++dz)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        v += Hash3(xi + dx, yi + dy, zi + dz) * (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? fz : 1 - fz);
  return v;
}

void Plot(Image& img, int x, int y, uint8_t c) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) img[y * kWidth + x] = c;
}

// Stars and the planet in the lower right, lit from the upper left.
Image Sky() {
  Image img{};
  Rng rng{14};
  for (int i = 0; i < 260; ++i) {
    // Each star draws x, y and brightness in this order from one generator. An extra or moved draw
    // changes every star after it.
    const int x = rng.Next() % kWidth, y = rng.Next() % kHeight;
    const double u = rng.Unit();
    // Cubing makes most stars faint: u = 0.5 gives 0.125 * 15, level 1. Level 12, the first with
    // arms, needs u of about 0.93.
    const int level = static_cast<int>(u * u * u * (kStarCount - 1));
    Plot(img, x, y, static_cast<uint8_t>(kStar + level));
    if (level > 11) {
      // Levels above 11 leave arms of level 5 or more, so the subtraction stays inside the star
      // colours.
      const uint8_t arm = static_cast<uint8_t>(kStar + level - 7);
      Plot(img, x - 1, y, arm);
      Plot(img, x + 1, y, arm);
      Plot(img, x, y - 1, arm);
      Plot(img, x, y + 1, arm);
    }
  }
  for (int i = 0; i < 16; ++i) {
    // The twinkling stars are spread evenly over the four animated entries. The planet is drawn
    // later and covers any star behind it.
    const int x = rng.Next() % kWidth, y = rng.Next() % 140;
    Plot(img, x, y, static_cast<uint8_t>(kTwinkle + i % kTwinkleCount));
  }

  // The disc reaches past the right and bottom edges (262 + 74 = 336, 170 + 74 = 244). The loops
  // run over the screen, not the disc, so no clipping is needed.
  const double cx = 262, cy = 170, r = 74;
  const double lx = -0.62, ly = -0.5, lz = 0.6;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The offset of 0.5 samples the pixel's centre. y grows downwards here, so the negative ly
      // puts the light above.
      const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
      const double d2 = dx * dx + dy * dy;
      if (d2 < 1.0) {
        // The third coordinate of the unit sphere's surface facing the viewer; it serves both as
        // the normal and as the depth for the noise.
        const double nz = std::sqrt(1.0 - d2);
        const double lit = std::max(0.0, (dx * lx + dy * ly + nz * lz) / ln);
        // The weights add up to 1, so n stays within 0..1 and the land threshold can be read as a
        // fixed cut through that range.
        const double n = 0.55 * Noise3(dx * 3 + 7, dy * 3, nz * 3) +
                         0.3 * Noise3(dx * 7, dy * 7 + 3, nz * 7) +
                         0.15 * Noise3(dx * 15, dy * 15, nz * 15 + 5);
        const bool land = n > 0.56;
        // Full light gives 1 * 12 = 12, one past the last shade, hence the min. Half light gives
        // 0.574 * 12, shade 6.
        const int shade = std::min(kPlanetShades - 1, static_cast<int>(std::pow(lit, 0.8) * kPlanetShades));
        img[y * kWidth + x] = static_cast<uint8_t>((land ? kLand : kOcean) + shade);
      } else if (d2 < 1.07) {
        // A rim about 2.5 pixels wide, as sqrt(1.07) is 1.034 radii. Its normal lies in the screen
        // plane, so lz adds nothing, and only the side towards the light is drawn.
        const double len = std::sqrt(d2);
        const double lit = (dx / len * lx + dy / len * ly) / ln;
        if (lit > 0.15) img[y * kWidth + x] = kAtmosphere;
      }
    }
  }
  return img;
}

struct ShipPose {
  double x = 0, y = 0;  // centre on screen
  double scale = 1;     // 1 = 140 pixels long
  double angle = 0;     // radians, positive = nose up
  double flame = 0;     // flame length in ship half-lengths
};

// Both formulas give 0.155 at u = 0, so nose and tail halves meet without a step. The nose closes
// to 0 at u = 1; the tail narrows to three quarters at -0.92. The max keeps pow away from a
// negative base.
double HalfHeight(double u) {
  if (u >= 0) return 0.155 * std::pow(std::max(0.0, 1 - std::pow(u, 2.2)), 0.6);
  return 0.155 * (1 - 0.25 * std::pow(-u / 0.92, 3));
}

// Even-odd test: each edge crossed to the right of the point flips the answer. The division is
// reached only when the edge's ends lie on different sides of v, so its divisor is not zero.
bool InQuad(double u, double v, const double q[4][2]) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    if ((q[i][1] > v) != (q[j][1] > v) &&
        u < (q[j][0] - q[i][0]) * (v - q[i][1]) / (q[j][1] - q[i][1]) + q[i][0])
      inside = !inside;
  }
  return inside;
}

int HullColour(double shade) {
  // Callers may pass a shade above 1; it ends on the brightest entry. 0.75 gives 200 + 24 = 224.
  return kHull + std::clamp(static_cast<int>(shade * kHullCount), 0, kHullCount - 1);
}

// The ship's colour at local (u, v): u along the ship, -1 tail .. 1 nose;
// v up. -1 where the ship is not.
int ShipColour(double u, double v, const ShipPose& pose, double flicker) {
  static const double kTopFin[4][2] = {{-0.9, 0.06}, {-0.45, 0.06}, {-0.8, 0.42}, {-0.97, 0.42}};
  static const double kBottomFin[4][2] = {{-0.88, -0.06}, {-0.55, -0.06}, {-0.86, -0.3}, {-0.96, -0.3}};
  // This vector's length is already 1 to within a thousandth, so the lighting needs no division by
  // it.
  const double lx = -0.35, ly = 0.6, lz = 0.72;

  if (u >= -0.92 && u <= 1.0) {
    const double h = HalfHeight(u);
    if (std::fabs(v) < h) {
      // Canopy over the front half.
      const double cu = (u - 0.42) / 0.26, cv = (v - 0.1) / 0.11;
      // The ellipse is cut off at v = 0.03 so that the canopy sits on the hull. It returns before
      // the hull is shaded, as the glass has its own fixed tones.
      if (cu * cu + cv * cv < 1 && v > 0.03) {
        const double hu = (u - 0.36) / 0.09, hv = (v - 0.15) / 0.035;
        if (hu * hu + hv * hv < 1) return kGlass + 3;
        return kGlass + (v > 0.12 ? 2 : v > 0.07 ? 1 : 0);
      }
      // The body is lit as if its cross-section were round: t runs from -1 at the belly to 1 at
      // the back. Being inside the outline means h is above 0.
      const double t = v / h;
      const double nz = std::sqrt(std::max(0.0, 1 - t * t));
      const double nx = 0.5 * std::max(0.0, u - 0.3) * nz;
      double lit = std::max(0.0, nx * lx + t * ly + nz * lz);
      double shade = 0.1 + 0.8 * std::pow(lit, 1.3);
      if (t > 0.42 && t < 0.6) shade += 0.18;
      // Each window is a lit disc with a darker rim. At scale 1 the disc's radius is 70 * 0.028,
      // about two pixels.
      for (double wu : {-0.5, -0.32, -0.14, 0.04}) {
        const double d = std::hypot(u - wu, v - 0.035);
        if (d < 0.028) return kWindowLight;
        if (d < 0.042) return HullColour(shade * 0.5);
      }
      if (std::fabs(t + 0.2) < 0.14 && u > -0.8 && u < 0.62)
        return kStripe + std::clamp(static_cast<int>(shade * 4), 0, 3);
      // The seams are 0.012 wide, 0.84 pixels at scale 1 and 0.42 at scale 0.5. Any smaller and
      // they would catch only stray pixel columns.
      if (pose.scale > 0.5)
        for (double pu : {-0.62, -0.22, 0.24})
          if (std::fabs(u - pu) < 0.006) shade *= 0.7;
      return HullColour(shade);
    }
  }
  // Fins lie behind the body.
  if (InQuad(u, v, kTopFin) || InQuad(u, v, kBottomFin)) {
    // The sign of v is enough to tell the fins apart: the top one starts at 0.06, the bottom one
    // at -0.06.
    const bool top = v > 0;
    // Measured from a slanted line between the fin's rear root corner (-0.9, 0.06) and its front
    // tip corner (-0.8, 0.42). Points less than 0.05 ahead of that line, or behind it, get the
    // bright shade.
    const double edge = top ? (u - (-0.9 + (v - 0.06) * (0.1 / 0.36))) : 1;
    return HullColour(top ? (edge < 0.05 ? 0.75 : 0.45) : 0.28);
  }
  // Nozzle and flame at the tail.
  if (u < -0.92 && u >= -0.99 && std::fabs(v) < 0.1)
    return std::fabs(v) < 0.05 && pose.flame > 0 ? kFlame + 7 : HullColour(0.2);
  // The flame test also protects the division by len below. fu is 0 at the nozzle and 1 at the
  // tip; past the tip, 1 - fu would be a negative base for pow.
  if (pose.flame > 0 && u < -0.99) {
    const double len = pose.flame * flicker;
    const double fu = (-0.99 - u) / len;
    if (fu <= 1) {
      const double radius = 0.08 * std::pow(1 - fu, 0.7);
      if (std::fabs(v) < radius) {
        // Hottest on the axis at the nozzle, where 1 * 8 is clamped to entry 7. Halfway along the
        // axis it is 0.5 * 8, entry 4.
        const double heat = (1 - fu) * (1 - 0.55 * std::fabs(v) / radius);
        return kFlame + std::clamp(static_cast<int>(heat * kFlameCount), 0, kFlameCount - 1);
      }
    }
  }
  return -1;
}

// Goes over the screen pixels around the ship and asks for the ship's colour at each, rather than
// projecting ship points, so rotation and scaling leave no holes.
void DrawShip(Image& img, const ShipPose& pose, double flicker) {
  const double half = 70 * pose.scale;
  // The flame ends at most 0.99 + 1.15 * flame half-lengths from the centre, as Flicker() stays
  // below 1.15. This reach covers that at any angle; a stronger flicker needs a larger factor.
  const double reach = half * (1.1 + pose.flame * 1.4);
  const double ca = std::cos(pose.angle), sa = std::sin(pose.angle);
  const int x0 = static_cast<int>(pose.x - reach) - 1, x1 = static_cast<int>(pose.x + reach) + 1;
  const int y0 = static_cast<int>(pose.y - reach) - 1, y1 = static_cast<int>(pose.y + reach) + 1;
  for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(kWidth - 1, x1); ++x) {
      const double dx = (x + 0.5 - pose.x) / half, dy = -(y + 0.5 - pose.y) / half;
      // Turns the pixel's offset back by the ship's angle. dy was negated above, because screen y
      // grows downwards and v upwards.
      const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
      const int c = ShipColour(u, v, pose, flicker);
      if (c >= 0) img[y * kWidth + x] = static_cast<uint8_t>(c);
    }
  }
  // The beacons stay visible, however small the ship.
  auto beacon = [&](double u, double v, int colour) {
    // The opposite transform to the one in the loop: from ship coordinates to the screen. The two
    // must keep the same signs, or the beacons leave the fin tips.
    const double px = pose.x + half * (u * ca - v * sa), py = pose.y - half * (u * sa + v * ca);
    Plot(img, static_cast<int>(px), static_cast<int>(py), static_cast<uint8_t>(colour));
    if (pose.scale > 0.6) {
      Plot(img, static_cast<int>(px) + 1, static_cast<int>(py), static_cast<uint8_t>(colour));
      Plot(img, static_cast<int>(px), static_cast<int>(py) + 1, static_cast<uint8_t>(colour));
      Plot(img, static_cast<int>(px) + 1, static_cast<int>(py) + 1, static_cast<uint8_t>(colour));
    }
  };
  beacon(-0.9, 0.42, kBeaconTop);
  beacon(-0.9, -0.3, kBeaconBottom);
}

// A flash of light with four rays, in the star colours.
void DrawFlare(Image& img, double cx, double cy, double radius) {
  // The callers' sine starts and ends at 0, so this also keeps a zero radius out of the divisions
  // below.
  if (radius <= 0.5) return;
  const int reach = static_cast<int>(radius * 2.5) + 1;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const double dx = std::fabs(x + 0.5 - cx), dy = std::fabs(y + 0.5 - cy);
      const double d = std::hypot(dx, dy) / radius;
      double glow = 1 - d;
      // A ray fades to nothing at 2.5 radii. The 0.6 in its half-width matters for small flashes:
      // a pixel centre can lie up to 0.5 from the axis, so each ray still has a pixel across.
      const double ray =
          (1 - std::max(dx, dy) / (radius * 2.5)) * (std::min(dx, dy) < radius * 0.08 + 0.6 ? 1 : 0);
      glow = std::max(glow, ray * 0.8);
      if (glow > 0.05) {
        const int level = std::clamp(static_cast<int>(glow * 1.4 * kStarCount), 0, kStarCount - 1);
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
          uint8_t& px = img[y * kWidth + x];
          // Over a star the brighter level wins. Any other pixel, ship and planet included, counts
          // as -1 and is always covered.
          const int old = (px >= kStar && px < kStar + kStarCount) ? px - kStar : -1;
          if (level > old) px = static_cast<uint8_t>(kStar + level);
        }
      }
    }
  }
}

// Palette of frame f: the blinking beacons and twinkling stars change.
Palette FramePalette(int f, double brightness) {
  Palette p = BasePalette();
  // Three frames on, three off: 0..2 light the top beacon, 3..5 the bottom one.
  const bool on = (f / 3) % 2 == 0;
  Set(p, kBeaconTop, on ? 63 : 16, on ? 12 : 3, on ? 8 : 2);
  Set(p, kBeaconBottom, on ? 3 : 12, on ? 16 : 63, on ? 5 : 22);
  for (int k = 0; k < kTwinkleCount; ++k) {
    // g swings between 24 and 58, and the shift of 1.7 per entry keeps the four groups of stars
    // out of step.
    const double g = 24 + 34 * 0.5 * (1 + std::sin(f * 0.9 + k * 1.7));
    Set(p, kTwinkle + k, g * 0.92, g * 0.95, g);
  }
  // The scaling comes last so that beacons and twinkling stars fade along with the rest.
  for (int i = kFirstColour; i < 256; ++i)
    for (int c = 0; c < 3; ++c) p[i][c] = Six(p[i][c] * brightness);
  return p;
}

FrameSpec Frame(int f, const Image& image, double brightness) {
  FrameSpec frame_layout;
  frame_layout.image = image;
  frame_layout.palette = FramePalette(f, brightness);
  // Frame 0 loads black and the whole block, a fading frame the whole block, the others just
  // 248..255. The last case relies on 160..247 still being at full brightness, so a fade may not
  // be followed by a full-bright frame without a full reload.
  if (f == 0)
    frame_layout.colour_ranges = {{0, 1}, {kFirstColour, 256 - kFirstColour}};
  else if (brightness < 1)
    frame_layout.colour_ranges = {{kFirstColour, 256 - kFirstColour}};
  else
    frame_layout.colour_ranges = {{kBeaconTop, 256 - kBeaconTop}};
  return frame_layout;
}

double Flicker(int f) {
  // Seeding from the frame number makes the flame length depend on f alone, whatever was drawn
  // before. The range is 0.85 up to, but not including, 1.15.
  Rng rng{static_cast<uint32_t>(f * 7919 + 3)};
  return 0.85 + 0.3 * rng.Unit();
}

// Starts fast and settles gently: half the time covers 0.875 of the way. Input outside 0..1 is
// clamped.
double Ease(double t) { return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3); }

}  // namespace

Palette BasePalette() {
  Palette p{};
  const double star_a[3] = {7, 7, 9}, star_b[3] = {60, 61, 63};
  Ramp(p, kStar, kStarCount, star_a, star_b, 1.0);
  const double ocean_a[3] = {1, 3, 10}, ocean_b[3] = {22, 42, 62};
  Ramp(p, kOcean, kPlanetShades, ocean_a, ocean_b, 1.0);
  const double land_a[3] = {3, 8, 2}, land_b[3] = {44, 50, 24};
  Ramp(p, kLand, kPlanetShades, land_a, land_b, 1.0);
  const double hull_a[3] = {3, 4, 7}, hull_b[3] = {62, 63, 63};
  Ramp(p, kHull, kHullCount, hull_a, hull_b, 1.1);
  const double flame[kFlameCount][3] = {{22, 2, 0},  {40, 8, 0},   {56, 18, 0},  {63, 32, 0},
                                        {63, 44, 6}, {63, 54, 20}, {63, 61, 42}, {63, 63, 60}};
  for (int i = 0; i < kFlameCount; ++i) Set(p, kFlame + i, flame[i][0], flame[i][1], flame[i][2]);
  Set(p, kGlass + 0, 3, 12, 20);
  Set(p, kGlass + 1, 8, 26, 38);
  Set(p, kGlass + 2, 20, 42, 56);
  Set(p, kGlass + 3, 52, 61, 63);
  Set(p, kStripe + 0, 22, 3, 3);
  Set(p, kStripe + 1, 36, 6, 5);
  Set(p, kStripe + 2, 50, 12, 9);
  Set(p, kStripe + 3, 61, 26, 20);
  Set(p, kBeaconTop, 63, 12, 8);
  Set(p, kBeaconBottom, 12, 63, 22);
  Set(p, kWindowLight, 62, 54, 24);
  Set(p, kAtmosphere, 26, 40, 63);
  // Starting values only; FramePalette() replaces them, and the beacon colours, in every frame.
  for (int k = 0; k < kTwinkleCount; ++k) Set(p, kTwinkle + k, 50, 52, 55);
  return p;
}

// Where the ship is along a leg from `from` to `to`, t running 0..1.
ShipPose Between(const ShipPose& from, const ShipPose& to, double t) {
  // t is not clamped here, so callers must keep it within 0..1. Some of them replace single fields
  // afterwards to give those their own timing.
  ShipPose p;
  p.x = from.x + (to.x - from.x) * t;
  p.y = from.y + (to.y - from.y) * t;
  p.scale = from.scale + (to.scale - from.scale) * t;
  p.angle = from.angle + (to.angle - from.angle) * t;
  p.flame = from.flame + (to.flame - from.flame) * t;
  return p;
}

// At 5 retraces a frame in the 640x480 mode (60 Hz), 140 frames run for
// about eleven and a half seconds.
constexpr int kFrameCount = 140;

// The ship drops out of a flash, comes close, hovers while its beacons
// blink, then turns down towards the planet and vanishes into its air.
std::vector<FrameSpec> ArrivalFrames() {
  const Image sky = Sky();
  std::vector<FrameSpec> frames;
  // Scale 0.07 makes the ship 140 * 0.07, about 10 pixels long.
  const ShipPose far{64, 58, 0.07, -0.28, 0.62};
  const ShipPose near{148, 96, 1, 0, 0.12};
  const ShipPose landing{238, 140, 0.06, -0.55, 0.5};
  for (int f = 0; f < kFrameCount; ++f) {
    Image img = sky;
    double brightness = 1;
    if (f >= 8 && f < 122) {
      ShipPose pose;
      if (f <= 54) {
        // Frame 54 gives t = 46 / 46, so the approach ends exactly on the hovering pose.
        pose = Between(far, near, Ease((f - 8) / 46.0));
        pose.flame = 0.12 + 0.5 * (1 - Ease((f - 8) / 46.0));
      } else if (f < 84) {
        pose = near;
        pose.flame = 0.1;
        // Zero at frame 55, so the hover begins without a jump.
        pose.y += 1.5 * std::sin((f - 55) * 0.8);
      } else {
        // Slow at first: halfway, at frame 103, the ship has covered 0.5^1.6, a third of the way.
        // The nose turns down on its own clock, within ten frames.
        const double t = std::pow((f - 84) / 38.0, 1.6);
        pose = Between(near, landing, t);
        pose.angle = -0.55 * std::min(1.0, (f - 84) / 10.0);
        pose.flame = 0.1 + 0.4 * std::min(1.0, (f - 84) / 8.0);
      }
      DrawShip(img, pose, Flicker(f));
    }
    // The flash lasts from frame 4 to 14 and peaks at 9, so the ship, first drawn at frame 8,
    // appears inside it.
    if (f >= 4 && f <= 14) DrawFlare(img, far.x, far.y, 13 * std::sin(kPi * (f - 4) / 10.0));
    if (f >= 120 && f <= 128) DrawFlare(img, landing.x + 2, landing.y + 1, 7 * std::sin(kPi * (f - 120) / 8.0));
    // Seven steps: 6/7 at frame 130 down to 0 at 136, then held at 0 by the max.
    if (f >= 130) brightness = std::max(0.0, (136 - f) / 7.0);
    if (f == kFrameCount - 1) img.fill(0);
    frames.push_back(Frame(f, img, brightness));
    // The picture is now all entry 0, which frame 0 loaded as black, so no colours need loading.
    if (f == kFrameCount - 1) frames.back().colour_ranges.clear();
  }
  return frames;
}

// The ship hovers, swings out towards the viewer, climbs away to the upper
// right and jumps in a flash; the stars stay a moment, then fade.
std::vector<FrameSpec> DepartureFrames() {
  const Image sky = Sky();
  std::vector<FrameSpec> frames;
  const ShipPose hover{148, 96, 1, 0, 0.1};
  const ShipPose close{96, 118, 1.25, 0.12, 0.35};
  const ShipPose gone{250, 38, 0.05, 0.3, 0.7};
  for (int f = 0; f < kFrameCount; ++f) {
    Image img = sky;
    double brightness = 1;
    if (f <= 104) {
      ShipPose pose;
      if (f < 30) {
        pose = hover;
        pose.y += 1.5 * std::sin(f * 0.8);
        if (f >= 24) pose.x += (f % 2 ? 1 : -1);  // the engine spools up
        pose.flame = f < 24 ? 0.1 : 0.1 + (f - 24) * 0.04;
      } else if (f < 60) {
        pose = Between(hover, close, Ease((f - 30) / 30.0));
      } else {
        // Frame 60 gives p = 0 and frame 104 gives p = 1, so this leg joins the previous pose and
        // ends on the point of the jump.
        const double p = (f - 60) / 44.0;
        pose = Between(close, gone, std::pow(p, 2.2));
        // The smaller exponent lets the ship shrink ahead of its movement: at p = 0.5 it has done
        // 0.41 of the shrinking but 0.22 of the way.
        pose.scale = close.scale - (close.scale - gone.scale) * std::pow(p, 1.3);
        pose.flame = std::min(0.7, 0.35 + (f - 60) * 0.03);
      }
      DrawShip(img, pose, Flicker(f));
    }
    // The flash opens on the ship's last frame, 104, and peaks at 108.
    if (f >= 104 && f <= 112) DrawFlare(img, gone.x + 2, gone.y, 15 * std::sin(kPi * (f - 104) / 8.0));
    if (f >= 127) brightness = std::max(0.0, (133 - f) / 7.0);
    // The fade reached 0 at frame 133, so emptying the picture from 134 on is not visible.
    if (f >= 134) img.fill(0);
    frames.push_back(Frame(f, img, brightness));
    if (f >= 134) frames.back().colour_ranges.clear();
  }
  return frames;
}

}  // namespace fligen
