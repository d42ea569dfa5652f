// The opening pictures: the makers' logo, over whose black the particles
// drift, and the frame around the animations.
#include <algorithm>
#include <cmath>

#include "format/issue_names.h"
#include "pictures.h"

namespace art {

namespace {

// Logo palette.
constexpr int kSky = 1, kSkyCount = 32;       // deep blue .. white (upper half of letters)
constexpr int kEarth = 33, kEarthCount = 32;  // dark red-brown .. pale gold (lower half)
constexpr int kRing = 65, kRingCount = 48;    // the ring emblem, dark .. hot orange-white
constexpr int kViolet = 113, kVioletCount = 24;
constexpr int kGreyL = 137, kGreyLCount = 24;
constexpr int kGrid = 161, kGridCount = 16;  // the horizon grid, fading into the dark
constexpr uint8_t kParticle = 254;

// Chrome lettering: sky above the middle of the capitals, earth below.
uint8_t Chrome(int row_px, int top_px, int height_px) {
  const double t = std::clamp((row_px - top_px) / static_cast<double>(height_px), 0.0, 1.0);
  if (t < 0.5) return static_cast<uint8_t>(kSky + 6 + t * 2 * (kSkyCount - 7));
  return static_cast<uint8_t>(kEarth + (t - 0.5) * 2 * (kEarthCount - 1));
}

void DrawRing(IndexedImage& img, int cx, int cy, double r_out, double r_in) {
  // A lit torus: brightness from the normal of the ring's tube facing a
  // light at the upper left.
  const double mid = (r_out + r_in) / 2, tube = (r_out - r_in) / 2;
  for (int y = static_cast<int>(cy - r_out - 1); y <= cy + r_out + 1; ++y)
    for (int x = static_cast<int>(cx - r_out - 1); x <= cx + r_out + 1; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double off = d - mid;
      if (std::fabs(off) > tube) continue;
      const double h = std::sqrt(std::max(0.0, tube * tube - off * off)) / tube;
      const double nx = (dx / std::max(d, 1e-6)) * off / tube, ny = (dy / std::max(d, 1e-6)) * off / tube;
      const double lit = std::clamp(0.25 + 0.75 * (-0.6 * nx - 0.6 * ny + 0.5 * h), 0.0, 1.0);
      Put(img, x, y, static_cast<uint8_t>(kRing + lit * (kRingCount - 1)));
    }
}

IndexedImage DrawLogo() {
  IndexedImage img = vk::MakeImage(640, 480);
  Ramp(img, kSky, 16, {0, 10, 60}, {60, 120, 230});
  Ramp(img, kSky + 16, 16, {70, 130, 235}, {250, 252, 255});
  Ramp(img, kEarth, 12, {40, 8, 0}, {150, 60, 10});
  Ramp(img, kEarth + 12, 20, {170, 75, 15}, {255, 235, 150});
  Ramp(img, kRing, 16, {30, 4, 0}, {150, 30, 0});
  Ramp(img, kRing + 16, 20, {160, 40, 0}, {255, 150, 20});
  Ramp(img, kRing + 36, 12, {255, 160, 40}, {255, 250, 220});
  Ramp(img, kViolet, kVioletCount, {40, 0, 60}, {240, 170, 255});
  Ramp(img, kGreyL, kGreyLCount, {30, 30, 34}, {220, 220, 230});
  Ramp(img, kGrid, kGridCount, {0, 0, 0}, {40, 90, 160});
  SetRgb(img, kParticle, {210, 235, 255});

  // The group's emblem: a closed ring around "ZK".
  const int cx = 320, cy = 118;
  DrawRing(img, cx, cy, 78, 58);
  const std::string zk = "ZK";
  const TextStyle huge{5, 8, kGreyL + 2, -1};
  DrawLabelShaded(
      img, cx - TextWidth(zk, huge) / 2 + 2, cy - 46, zk,
      [](int row, int) {
        return static_cast<uint8_t>(kViolet + kVioletCount - 1 - std::clamp((row - 15) / 2, 0, 20));
      },
      huge);
  const std::string group = Mag("ZÁRT KÖR PRODUKCIÓ");
  const TextStyle two{2, 8, kGreyL + 1, -1};
  DrawLabelShaded(
      img, cx - TextWidth(group, two) / 2, 204, group,
      [](int row, int) {
        return static_cast<uint8_t>(kViolet + kVioletCount - 1 - std::clamp(row / 2 - 2, 0, 18));
      },
      two);
  const std::string presents = Mag("b e m u t a t j a");
  DrawLabel(img, cx - TextWidth(presents) / 2, 246, presents, kGreyL + 16);

  // A perspective grid floor under the title, fading towards the horizon.
  const int horizon = 352;
  for (int k = 1; k < 14; ++k) {
    const int y = horizon + static_cast<int>(3.0 * k * k / 1.6);
    if (y > 479) break;
    Fill(img, 0, y, 639, y, static_cast<uint8_t>(kGrid + std::min(kGridCount - 1, 3 + k)));
  }
  for (int k = -12; k <= 12; ++k) {
    const int x_far = cx + k * 18, x_near = cx + k * 90;
    for (int y = horizon; y < 480; ++y) {
      const double t = (y - horizon) / 127.0;
      const int x = static_cast<int>(x_far + (x_near - x_far) * t);
      Put(img, x, y, static_cast<uint8_t>(kGrid + std::min(kGridCount - 1, 2 + static_cast<int>(t * 13))));
    }
  }
  Fill(img, 0, horizon, 639, horizon, kGrid + 10);

  // The magazine's name in chrome, with a dark outline and its reflection.
  const std::string title = vk::kIssueTitle;
  const TextStyle big{5, 8, kSky, kSky};
  const int tw = TextWidth(title, big);
  const int tx = cx - tw / 2, ty = 262;
  DrawLabelShaded(
      img, tx, ty, title, [](int row, int) { return Chrome(row, 15, 45); }, big);
  for (int y = 0; y < 40; ++y) {  // reflection on the floor, every other row
    const int src = ty + 59 - y, dst = horizon + 2 + y * 2;
    if (dst > 479) break;
    for (int x = tx; x < tx + tw + 5; ++x) {
      const uint8_t c = img.at(x, src);
      if (c >= kEarth && c < kEarth + kEarthCount)
        img.at(x, dst) = static_cast<uint8_t>(kEarth + (c - kEarth) / 3);
    }
  }

  const std::string motto = Mag("Az igazság odaát van...");
  DrawLabel(img, cx - TextWidth(motto) / 2, 448, motto, kGreyL + 20, TextStyle{1, 8, kGreyL + 3, -1});
  return img;
}

// Animation frame palette: only entries 0..47 are used; the animations load
// their own colours higher up, so the frame keeps its colours while they play.
constexpr int kMetal = 1, kMetalCount = 24;
constexpr int kAmber = 25, kAmberCount = 16;
constexpr int kStar = 41, kStarCount = 7;

IndexedImage DrawAnimationFrame() {
  IndexedImage img = vk::MakeImage(640, 480);
  Ramp(img, kMetal, kMetalCount, {8, 10, 22}, {200, 210, 230});
  Ramp(img, kAmber, kAmberCount, {60, 25, 0}, {255, 230, 140});
  Ramp(img, kStar, kStarCount, {30, 34, 60}, {235, 240, 255});

  Rng rng(1414);
  for (int i = 0; i < 700; ++i) {  // a quiet starfield around the screen
    const int x = rng.Below(640), y = rng.Below(480);
    const int b = rng.Below(kStarCount);
    Put(img, x, y, static_cast<uint8_t>(kStar + b));
    if (b == kStarCount - 1 && rng.Below(3) == 0) {
      Put(img, x + 1, y, kStar + 2);
      Put(img, x - 1, y, kStar + 2);
      Put(img, x, y + 1, kStar + 2);
      Put(img, x, y - 1, kStar + 2);
    }
  }

  // A thick bevelled bezel around the 320x200 area at (160, 140).
  const int x0 = 160, y0 = 140, x1 = 479, y1 = 339;
  const int b = 18;
  Fill(img, x0 - b - 2, y0 - b - 2, x1 + b + 2, y1 + b + 2, 0);
  VGradient(img, x0 - b, y0 - b, x1 + b, y1 + b, kMetal + 18, kMetal + 6);
  Bevel(img, x0 - b, y0 - b, x1 + b, y1 + b, kMetal + 23, kMetal + 2, 2);
  Bevel(img, x0 - 4, y0 - 4, x1 + 4, y1 + 4, kMetal + 3, kMetal + 21, 2);
  Frame(img, x0 - 2, y0 - 2, x1 + 2, y1 + 2, kMetal);
  Frame(img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0);
  Fill(img, x0, y0, x1, y1, 0);
  for (int i = 0; i < 4; ++i) {  // corner rivets
    const int rx = i % 2 ? x1 + b / 2 : x0 - b / 2, ry = i / 2 ? y1 + b / 2 : y0 - b / 2;
    Disc(img, rx, ry, 3, kMetal + 4);
    Disc(img, rx - 1, ry - 1, 2, kMetal + 20);
  }
  // Amber lamps along the bottom bezel.
  for (int i = 0; i < 6; ++i) {
    const int lx = x0 + 30 + i * 52;
    Fill(img, lx, y1 + 7, lx + 20, y1 + 11, static_cast<uint8_t>(kAmber + 2 + (i % 3) * 5));
    Frame(img, lx - 1, y1 + 6, lx + 21, y1 + 12, kMetal + 2);
  }

  const std::string title = vk::kIssueTitle;
  const TextStyle big{3, 8, 0, 0};
  DrawLabelShaded(
      img, 320 - TextWidth(title, big) / 2, 52, title,
      [](int row, int) {
        return static_cast<uint8_t>(kAmber + kAmberCount - 1 - std::clamp((row - 9) / 2, 0, 14));
      },
      big);
  const std::string hint = Mag("Billentyű vagy kattintás: tovább");
  DrawLabel(img, 320 - TextWidth(hint) / 2, 392, hint, kMetal + 16, TextStyle{1, 8, kMetal + 2, -1});
  return img;
}

}  // namespace

std::vector<Picture> OpeningPictures() {
  std::vector<Picture> out;
  out.push_back({vk::kLogoPicture, PictureUse::kScreen, DrawLogo()});
  out.push_back({vk::kAnimationBackdrop, PictureUse::kScreen, DrawAnimationFrame()});
  return out;
}

}  // namespace art
