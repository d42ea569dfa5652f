// Small pictures for the reviews, the letters and the serial. Each is two
// pixels narrower than a whole number of text columns and two pixels lower
// than a whole number of rows, so the text beside and below keeps its edge.
#include "articles.h"
#include "inline_palette.h"

namespace art {

namespace {

using namespace inl;

// The glass tower on its rock under a crescent moon (the adventure review).
IndexedImage DrawTower() {
  IndexedImage img = InlineCanvas(118, 126);
  for (int y = 0; y < 126; ++y)  // night sky, lighter at the horizon
    Fill(img, 0, y, 117, y, Tone(kBlueH, 0.02 + y / 126.0 * 0.22));
  Rng rng(1242);
  Stars(img, rng, 45);
  Sphere(img, 92, 20, 11,
         [](double lit, double, double, double) { return Tone(kYellow, 0.55 + lit * 0.45); });
  Disc(img, 97, 16, 10, Tone(kBlueH, 0.05));  // the shadow that makes it a crescent
  // The rock: a rough hill, lit from the moon's side.
  for (int x = 0; x < 118; ++x) {
    const double ridge =
        96 + 10 * std::cos((x - 58) / 30.0) * -1 + 3 * std::sin(x * 0.7) + 2 * std::sin(x * 1.9);
    for (int y = static_cast<int>(ridge); y < 126; ++y) {
      const double t = 0.12 + 0.18 * (x / 118.0) - (y - ridge) / 200.0 + (rng.Below(5) - 2) * 0.02;
      Put(img, x, y, Tone(kGray, t));
    }
  }
  // The tower: a tapering glass shaft with floors, a lit window, a spire.
  const int cx = 54, top = 22, base = 100;
  for (int y = top; y <= base; ++y) {
    const int half = 7 + (y - top) * 6 / (base - top);
    for (int x = cx - half; x <= cx + half; ++x) {
      const double across = (x - (cx - half)) / static_cast<double>(2 * half);
      double t = 0.25 + 0.5 * std::sin(across * kPi) * (1 - across * 0.6);
      if ((y - top) % 11 == 0) t -= 0.15;                // the floors
      if (std::abs(x - (cx - half / 3)) < 1) t += 0.25;  // a glint down the glass
      Put(img, x, y, Tone(kCyanH, t));
    }
    Put(img, cx - half, y, Tone(kCyanH, 0.85));
    Put(img, cx + half, y, Tone(kCyanH, 0.1));
  }
  for (int y = 6; y < top; ++y) {  // spire
    const int half = (y - 6) * 7 / (top - 6);
    Fill(img, cx - half, y, cx + half, y, Tone(kCyanH, 0.35 + (top - y) / 40.0));
  }
  Fill(img, cx - 2, 40, cx + 2, 46, Tone(kYellow, 0.95));  // the window where the wizard waits
  Fill(img, cx - 1, 41, cx + 1, 45, kPure);
  for (int d = 1; d < 6; ++d) Put(img, cx + 3 + d, 43, Tone(kYellow, 0.7 - d * 0.1));
  return img;
}

// A compact disc with the rainbow sheen of its data side.
IndexedImage DrawCompactDisc() {
  IndexedImage img = InlineCanvas(110, 94);
  const double cx = 55, cy = 47, r = 44;
  const Hue bands[] = {kRedH, kOrange, kYellow, kGreenH, kCyanH, kBlueH, kPurple};
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 110; ++x) {
      const double dx = x - cx, dy = (y - cy) * 1.07, d = std::hypot(dx, dy);
      if (d > r) continue;
      if (d < 5) continue;  // the hole
      if (d < 15) {         // clear plastic hub
        Put(img, x, y, Tone(kGray, d < 7 ? 0.85 : 0.45 + 0.2 * std::sin(d)));
        continue;
      }
      const double a = std::atan2(dy, dx);
      // Two rainbow fans opposite each other, silver elsewhere.
      const double fan = std::cos(2 * (a - 0.7));
      if (fan > 0.55) {
        const int band = std::clamp(static_cast<int>((d - 15) / (r - 15) * 7), 0, 6);
        Put(img, x, y, Tone(bands[band], 0.45 + 0.4 * (fan - 0.55) / 0.45));
      } else {
        Put(img, x, y, Tone(kGray, 0.55 + 0.3 * fan + (static_cast<int>(d) % 3 == 0 ? 0.05 : 0)));
      }
    }
  for (int k = 0; k < 360; ++k) {  // rim
    const double a = k * kPi / 180;
    Put(img, static_cast<int>(cx + std::cos(a) * r), static_cast<int>(cy + std::sin(a) * r / 1.07),
        Tone(kGray, 0.3));
  }
  return img;
}

// An envelope with a stamp, a postmark and an address in a child's hand.
IndexedImage DrawEnvelope() {
  IndexedImage img = InlineCanvas(142, 78);
  for (int y = 6; y < 76; ++y) Fill(img, 4, y, 137, y, Tone(kSkin, 0.9 - (y - 6) / 500.0));
  Frame(img, 4, 6, 137, 75, Tone(kSkin, 0.5));
  Line(img, 4, 6, 70, 44, Tone(kSkin, 0.62));  // the flap seen through the paper
  Line(img, 137, 6, 71, 44, Tone(kSkin, 0.62));
  // Stamp with a serrated edge and a little floppy disk on it.
  Fill(img, 108, 10, 131, 38, Tone(kGreenH, 0.45));
  for (int i = 108; i <= 131; i += 2) {
    Put(img, i, 10, Tone(kSkin, 0.9));
    Put(img, i, 38, Tone(kSkin, 0.9));
  }
  for (int i = 10; i <= 38; i += 2) {
    Put(img, 108, i, Tone(kSkin, 0.9));
    Put(img, 131, i, Tone(kSkin, 0.9));
  }
  Fill(img, 113, 16, 126, 30, Tone(kBlueH, 0.3));
  Fill(img, 116, 16, 123, 20, Tone(kGray, 0.8));
  Fill(img, 115, 24, 124, 30, Tone(kGray, 0.95));
  // Postmark: two rings and wavy cancel lines over the stamp's corner.
  for (int k = 0; k < 240; ++k) {
    const double a = k * kPi / 120;
    for (double rr : {11.0, 8.0})
      Put(img, static_cast<int>(101 + std::cos(a) * rr), static_cast<int>(30 + std::sin(a) * rr),
          Tone(kPurple, 0.3));
  }
  for (int line = 0; line < 3; ++line)
    for (int x = 84; x < 134; ++x)
      Put(img, x, 46 + line * 4 + static_cast<int>(std::lround(std::sin(x * 0.35) * 1.5)),
          Tone(kPurple, 0.35));
  // Address: a few scribbled lines and the magazine's name in capitals.
  DrawLabel(img, 16, 40, Mag("VORNIKAL"), Tone(kBlueH, 0.3));
  Rng rng(58);
  for (int row = 0; row < 3; ++row) {
    int x = 16;
    const int y = 60 + row * 5;
    while (x < 16 + 60 - row * 10) {
      const int len = 3 + rng.Below(8);
      for (int i = 0; i < len; ++i) Put(img, x + i, y + (rng.Below(3) == 0 ? -1 : 0), Tone(kBlueH, 0.35));
      x += len + 3;
    }
  }
  return img;
}

// The dome on the moon in the crater wall, under a gas giant.
IndexedImage DrawDome() {
  IndexedImage img = InlineCanvas(150, 94);
  Rng rng(714);
  Stars(img, rng, 60);
  Sphere(img, 122, 92, 60, [](double lit, double, double ny, double) {
    const double band = std::sin(ny * 14) * 0.07 + std::sin(ny * 31 + 2) * 0.04;
    return Tone(kOrange, 0.1 + lit * 0.7 + band);
  });
  // Ground: grey dust with a crater rim rising to the left.
  for (int x = 0; x < 150; ++x) {
    const double rim = 58 - 18 * std::exp(-((x - 20) * (x - 20)) / 900.0) + 2 * std::sin(x * 0.31);
    for (int y = static_cast<int>(rim); y < 94; ++y) {
      double t = 0.22 + (y - rim) / 150.0 + (rng.Below(7) - 3) * 0.015;
      if (x < 30 && y < rim + 6) t += 0.12;  // the lit edge of the rim
      Put(img, x, y, Tone(kGray, t));
    }
  }
  // The dome, half sunk into the wall, with its lamp and the airlock.
  for (int y = 44; y <= 66; ++y)
    for (int x = 36; x <= 80; ++x) {
      const double nx = (x - 58) / 22.0, ny = (y - 66) / 22.0, d2 = nx * nx + ny * ny;
      if (d2 > 1) continue;
      const double lit = std::clamp(-0.55 * nx - 0.45 * ny + 0.7 * std::sqrt(1 - d2), 0.0, 1.0);
      Put(img, x, y, Tone(kGray, 0.25 + lit * 0.6));
    }
  Fill(img, 36, 66, 80, 72, Tone(kGray, 0.3));
  Fill(img, 54, 58, 62, 70, Tone(kGray, 0.12));
  Frame(img, 54, 58, 62, 70, Tone(kGray, 0.5));
  Disc(img, 58, 43, 2, kPure);
  for (int d = 3; d < 9; ++d) {  // the lamp's glow
    const uint8_t c = Tone(kYellow, 0.9 - d * 0.08);
    Put(img, 58 - d, 43, c);
    Put(img, 58 + d, 43, c);
    Put(img, 58, 43 - d, c);
  }
  // The ship on its legs to the right, and the footprints between.
  Fill(img, 100, 70, 128, 78, Tone(kBlueH, 0.45));
  Fill(img, 106, 64, 122, 70, Tone(kBlueH, 0.6));
  Line(img, 102, 78, 98, 86, Tone(kGray, 0.6));
  Line(img, 126, 78, 130, 86, Tone(kGray, 0.6));
  for (int x = 68; x < 98; x += 5) Put(img, x, 80 + (x / 5) % 2 * 2, Tone(kGray, 0.1));
  return img;
}

}  // namespace

void AddSceneInlinePictures(std::vector<Picture>& out) {
  out.push_back({"TORONY.PCX", PictureUse::kInline, DrawTower()});
  out.push_back({"CDLEMEZ.PCX", PictureUse::kInline, DrawCompactDisc()});
  out.push_back({"BORITEK.PCX", PictureUse::kInline, DrawEnvelope()});
  out.push_back({"KUPOLA.PCX", PictureUse::kInline, DrawDome()});
}

}  // namespace art
