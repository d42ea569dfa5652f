// Small pictures drawn inside article pages. They all share one palette in
// entries 110..255, so any number of them can stand on the same page.
#include <algorithm>
#include <cmath>

#include "articles.h"
#include "inline_palette.h"

namespace art {

namespace {

using namespace inl;

IndexedImage DrawFloppy() {
  IndexedImage img = InlineCanvas(160, 96);
  // Each step paints over the one before, so the body has to come first and the shutter, the label
  // and the hole after it. x0, y0 is the top-left corner of an 84 pixel square.
  auto disk = [&](int x0, int y0, Hue hue, const char* label) {
    const int s = 84;
    for (int y = 0; y < s; ++y)  // body, lit from the upper left
      for (int x = 0; x < s; ++x) {
        if (x == s - 1 && y < 6 - x + s - 1) continue;
        // Lightness falls along the diagonal, from 0.55 at the top left to about 0.06 at the
        // bottom right, where x + y is 166.
        Put(img, x0 + x, y0 + y, Tone(hue, 0.55 - (x + y) / (4.0 * s)));
      }
    // Each pass starts one column further right and reaches one row lower, which makes a
    // staircase; the diagonal Line() below runs along its edge.
    for (int i = 0; i < 5; ++i) Fill(img, x0 + s - 5 + i, y0, x0 + s - 1, y0 + i, kInk);  // cut corner
    Frame(img, x0, y0, x0 + s - 1, y0 + s - 1, Tone(hue, 0.15));
    Line(img, x0 + s - 6, y0, x0 + s - 1, y0 + 5, Tone(hue, 0.15));
    // Metal shutter with its window.
    VGradient(img, x0 + 20, y0, x0 + 64, y0 + 28, Tone(kGray, 0.85), Tone(kGray, 0.5));
    Frame(img, x0 + 20, y0, x0 + 64, y0 + 28, Tone(kGray, 0.3));
    Fill(img, x0 + 48, y0 + 4, x0 + 57, y0 + 24, Tone(hue, 0.2));
    // Label with lines and the text.
    Fill(img, x0 + 8, y0 + 40, x0 + 75, y0 + s - 1, Tone(kGray, 0.95));
    Frame(img, x0 + 8, y0 + 40, x0 + 75, y0 + s - 1, Tone(kGray, 0.6));
    for (int y = y0 + 60; y < y0 + s - 3; y += 6) Fill(img, x0 + 12, y, x0 + 71, y, Tone(kBlueH, 0.75));
    DrawLabel(img, x0 + 12, y0 + 42, label, Tone(kRedH, 0.45));
    Fill(img, x0 + 3, y0 + s - 10, x0 + 6, y0 + s - 6, kInk);  // write-protect hole
  };
  // The red disk goes first because the two overlap in columns 70 to 91, where the blue one must
  // lie in front.
  disk(70, 2, kRedH, "DEMO");
  disk(8, 10, kBlueH, "VK#14");
  return img;
}

IndexedImage DrawJoystick() {
  IndexedImage img = InlineCanvas(128, 96);
  // Base: a dark box in perspective.
  for (int y = 62; y < 92; ++y) {
    const int inset = std::max(0, 70 - y) * 0;
    const double t = y < 70 ? 0.45 : 0.25 - (y - 70) / 120.0;
    Fill(img, 14 + inset, y, 114 - inset, y, Tone(kGray, t));
  }
  for (int y = 54; y < 70; ++y) {  // top face
    // The left edge moves in by a full pixel per row and the right edge by half of one, so the
    // face seems turned: row 54 spans 30 to 106, row 69 spans 15 to 114.
    const int inset = (70 - y);
    Fill(img, 14 + inset, y, 114 - inset / 2, y, Tone(kGray, 0.35 + (70 - y) / 60.0));
  }
  Frame(img, 14, 70, 114, 91, Tone(kGray, 0.1));
  // Fire buttons.
  Sphere(img, 34, 62, 6, [](double lit, double, double, double) { return Tone(kRedH, 0.2 + lit * 0.8); });
  Sphere(img, 96, 64, 5, [](double lit, double, double, double) { return Tone(kRedH, 0.2 + lit * 0.8); });
  // Stick: a tilted cylinder.
  for (int y = 20; y < 64; ++y) {
    // The stick leans right by one pixel for every six rows upwards. At y = 20 its centre is 64 +
    // 44 / 6 = 71, the x of the ball drawn on top of it later; moving one means moving the other.
    const int cx = 64 + (64 - y) / 6;
    // The brightest column is dx = -1, at 0.83, and the right edge drops to 0.23, so the light
    // seems to come from the left as it does in Sphere().
    for (int dx = -4; dx <= 4; ++dx) Put(img, cx + dx, y, Tone(kGray, 0.35 + (4 - std::abs(dx + 1)) * 0.12));
  }
  // An ellipse with half axes of 12 and 4, painted after the stick so that it hides the lower end.
  for (int dx = -12; dx <= 12; ++dx)  // rubber boot
    for (int dy = -4; dy <= 3; ++dy)
      if (dx * dx / 144.0 + dy * dy / 16.0 <= 1)
        Put(img, 64 + dx, 62 + dy, Tone(kGray, 0.18 + (dy < 0 ? 0.1 : 0)));
  // lit passes 0.93 only near the point that faces the light, so pure white stays a small
  // highlight at the upper left.
  Sphere(img, 71, 17, 13, [](double lit, double, double, double) {
    return lit > 0.93 ? kPure : Tone(kRedH, 0.15 + lit * 0.8);
  });
  // Cable.
  for (int x = 114; x < 128; ++x) Put(img, x, 80 + static_cast<int>(std::sin(x * 0.4) * 2), Tone(kGray, 0.3));
  return img;
}

// Depth comes from the painting order alone: stars, the far half of the ring, the planet, then the
// near half across it.
IndexedImage DrawPlanet() {
  IndexedImage img = InlineCanvas(144, 112);
  Rng rng(77);
  Stars(img, rng, 70);
  const double cx = 72, cy = 56, r = 36;
  const double tilt = -0.35;
  // Tests every pixel of the canvas instead of tracing an outline, which leaves no gaps in the
  // tilted ring.
  auto ring = [&](bool front) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const double dx = x - cx, dy = y - cy;
        const double rx = dx * std::cos(tilt) + dy * std::sin(tilt);
        // Undoes the tilt and then the flattening: dividing by 0.28 stretches the short axis until
        // the ellipse becomes a circle, so d is the distance from the centre in the ring's own
        // plane.
        const double ry = (-dx * std::sin(tilt) + dy * std::cos(tilt)) / 0.28;
        const double d = std::hypot(rx, ry);
        // With r = 36 the ring reaches from 48.6 to 70.2, which leaves a gap around the planet.
        if (d < r * 1.35 || d > r * 1.95) continue;
        // Positive ry is the lower side on screen and counts as the near half.
        if ((ry > 0) != front) continue;
        if (!front && std::hypot(dx, dy) < r) continue;
        const double band = std::sin(d * 0.9) * 0.15;
        // The sine of d gives concentric grooves. The near half is lighter by 0.2, and the part
        // inside 57.6 gains another 0.1.
        Put(img, x, y, Tone(kSkin, 0.35 + band + (front ? 0.25 : 0.05) + (d < r * 1.6 ? 0.1 : 0)));
      }
  };
  ring(false);
  // The stripes depend on ny only, so they run level across the globe and do not follow the ring's
  // tilt. One slow sine picks the hue, two faster ones vary the lightness; Tone() clamps any sum
  // above 1.
  Sphere(img, cx, cy, r, [](double lit, double, double ny, double) {
    const double band = std::sin(ny * 11) * 0.08 + std::sin(ny * 27 + 1) * 0.04;
    const Hue hue = std::sin(ny * 7) > 0.3 ? kOrange : kSkin;
    return Tone(hue, 0.08 + lit * 0.82 + band);
  });
  ring(true);
  return img;
}

IndexedImage DrawRobot() {
  IndexedImage img = InlineCanvas(97, 128);  // odd width: rows carry a filler byte
  // A box shaded like a rounded column: the cosine runs from about 0.83 at the left edge to -0.96
  // at the right, so the left side is lighter. std::max keeps a box one column wide from dividing
  // by zero.
  auto box = [&](int x0, int y0, int x1, int y1, double t) {
    for (int x = x0; x <= x1; ++x) {
      const double s =
          t + 0.25 * std::cos((x - x0) / static_cast<double>(std::max(1, x1 - x0)) * kPi * 0.9 + 0.6);
      Fill(img, x, y0, x, y1, Tone(kCyanH, std::clamp(s * 0.7, 0.05, 0.95)));
    }
    Frame(img, x0, y0, x1, y1, Tone(kCyanH, 0.08));
  };
  // Antenna and head.
  Line(img, 48, 4, 48, 16, Tone(kGray, 0.7));
  Sphere(img, 48, 4, 3, [](double lit, double, double, double) { return Tone(kRedH, 0.3 + lit * 0.7); });
  box(30, 16, 66, 42, 0.65);
  Sphere(img, 40, 28, 5, [](double lit, double, double, double) { return Tone(kYellow, 0.3 + lit * 0.7); });
  Sphere(img, 56, 28, 5, [](double lit, double, double, double) { return Tone(kYellow, 0.3 + lit * 0.7); });
  for (int x = 38; x <= 58; x += 4) Fill(img, x, 35, x + 2, 38, Tone(kGray, 0.2));  // grille mouth
  Fill(img, 42, 43, 54, 47, Tone(kGray, 0.35));                                     // neck
  // Body with a control panel.
  box(22, 48, 74, 92, 0.6);
  Fill(img, 30, 54, 66, 72, Tone(kGray, 0.15));
  for (int i = 0; i < 4; ++i) {
    // Four lamps over three hues give red, green, yellow and red again.
    const Hue h = i % 3 == 0 ? kRedH : i % 3 == 1 ? kGreenH : kYellow;
    Disc(img, 35 + i * 9, 60, 2, Tone(h, 0.7));
  }
  // Because x advances by 3, x % 7 goes 4, 0, 3, 6, 2, 5, 1, so the dots flicker between 0.4 and
  // 1.0 without needing a random generator.
  for (int x = 32; x < 64; x += 3) Put(img, x, 67, Tone(kGreenH, 0.4 + (x % 7) / 10.0));
  Fill(img, 32, 78, 64, 80, Tone(kGray, 0.25));
  Fill(img, 32, 84, 64, 86, Tone(kGray, 0.25));
  // Arms with claws.
  box(8, 50, 18, 84, 0.5);
  box(78, 50, 88, 84, 0.5);
  Fill(img, 6, 86, 10, 94, Tone(kGray, 0.5));
  Fill(img, 16, 86, 20, 94, Tone(kGray, 0.5));
  Fill(img, 76, 86, 80, 94, Tone(kGray, 0.5));
  Fill(img, 86, 86, 90, 94, Tone(kGray, 0.5));
  // Legs and feet.
  box(28, 94, 42, 116, 0.5);
  box(54, 94, 68, 116, 0.5);
  box(22, 117, 44, 125, 0.4);
  box(52, 117, 74, 125, 0.4);
  return img;
}

IndexedImage DrawCassette() {
  IndexedImage img = InlineCanvas(160, 80);
  // Shell.
  for (int y = 2; y < 78; ++y) Fill(img, 4, y, 155, y, Tone(kGray, 0.32 - (y - 2) / 400.0));
  Bevel(img, 4, 2, 155, 77, Tone(kGray, 0.55), Tone(kGray, 0.1), 1);
  for (int c = 0; c < 4; ++c) {  // corner screws
    // c counts through the corners: its remainder picks the side and its half the row, so c = 1 is
    // the top right and c = 2 the bottom left.
    const int sx = c % 2 ? 149 : 10, sy = c / 2 ? 71 : 8;
    Disc(img, sx, sy, 2, Tone(kGray, 0.7));
    Put(img, sx, sy, Tone(kGray, 0.2));
  }
  // Label: cream with coloured stripes and a title.
  Fill(img, 14, 8, 145, 50, Tone(kSkin, 0.9));
  // The stripes are four rows high each and begin at row 38, directly below the window, which ends
  // at row 37.
  Fill(img, 14, 38, 145, 41, Tone(kRedH, 0.5));
  Fill(img, 14, 42, 145, 45, Tone(kOrange, 0.55));
  Fill(img, 14, 46, 145, 49, Tone(kYellow, 0.6));
  DrawLabel(img, 20, 5, Mag("VK#14 MIX"), Tone(kBlueH, 0.3));
  DrawLabel(img, 128, 5, "A", Tone(kRedH, 0.4));
  // Window with tape and two spools.
  Fill(img, 44, 21, 116, 37, Tone(kGray, 0.12));
  Frame(img, 44, 21, 116, 37, Tone(kGray, 0.6));
  // The left reel holds more tape than the right. The hubs of radius 4 go on top, leaving rings 3
  // and 1 pixels wide.
  Disc(img, 60, 29, 7, Tone(kOrange, 0.2));  // wound tape
  Disc(img, 100, 29, 5, Tone(kOrange, 0.2));
  for (int s = 0; s < 2; ++s) {
    const int sx = s ? 100 : 60;
    Disc(img, sx, 29, 4, Tone(kGray, 0.9));
    for (int k = 0; k < 6; ++k) {
      const double a = k * kPi / 3;
      // Six teeth stand 60 degrees apart. Rounding matters at this size: for k = 1 the sine gives
      // 2.6, which a plain cast would cut to 2 instead of 3.
      Put(img, sx + static_cast<int>(std::round(std::cos(a) * 3)),
          29 + static_cast<int>(std::round(std::sin(a) * 3)), Tone(kGray, 0.3));
    }
    Put(img, sx, 29, kInk);
  }
  // The trapezoid at the bottom with its guide holes.
  for (int y = 58; y < 78; ++y) {
    // Each side moves in by one pixel every two rows, from 36..124 at y = 58 to 46..114 at y = 77.
    const int inset = (78 - y) / 2;
    Fill(img, 36 - inset + 10, y, 124 + inset - 10, y, Tone(kGray, 0.22));
  }
  for (int i = 0; i < 4; ++i) Disc(img, 52 + i * 19, 68, 3, kInk);
  Fill(img, 40, 76, 120, 77, Tone(kOrange, 0.25));
  return img;
}

IndexedImage DrawStarfield() {
  IndexedImage img = InlineCanvas(200, 64);
  // A faint nebula, then stars in three depths.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 200; ++x) {
      // Three waves add up to a value between -3 and 3; the sine nested in the first one bends its
      // stripes into cloud shapes.
      const double n = std::sin(x * 0.045 + std::sin(y * 0.11) * 1.7) + std::cos(y * 0.09 - x * 0.021) +
                       std::sin((x + y) * 0.03);
      // Only sums above 1.1 leave a mark, so most of the range stays black sky. v can reach 0.95,
      // and the cap of 0.45 below keeps the cloud darker than the bright stars' centres.
      const double v = (n - 1.1) / 2.0;
      if (v > 0) img.at(x, y) = Tone(x < 110 ? kPurple : kBlueH, std::min(0.45, v * 0.55));
    }
  // Stars() and the flares below draw from this one generator, so changing the count of 160 also
  // moves the flares.
  Rng rng(314);
  Stars(img, rng, 160);
  for (int i = 0; i < 9; ++i) {  // bright stars with flares
    // The margins leave room for arms of 4 pixels: x stays within 6..193 and y within 4..59 on the
    // 200 x 64 canvas.
    const int x = 6 + rng.Below(188), y = 4 + rng.Below(56);
    const Hue h = i % 3 == 0 ? kYellow : i % 3 == 1 ? kCyanH : kGray;
    for (int d = 1; d <= 4; ++d) {
      // The arms fade from 0.73 next to the centre to 0.22 at the tip.
      const uint8_t c = Tone(h, 0.9 - d * 0.17);
      Put(img, x + d, y, c);
      Put(img, x - d, y, c);
      Put(img, x, y + d, c);
      Put(img, x, y - d, c);
    }
    Put(img, x, y, kPure);
  }
  return img;
}

}  // namespace

// The drawing happens here, during the push; every image comes back by value with its own copy of
// the palette.
void AddInlinePictures(std::vector<Picture>& out) {
  out.push_back({"FLOPPY.PCX", PictureUse::kInline, DrawFloppy()});
  out.push_back({"JOYSTICK.PCX", PictureUse::kInline, DrawJoystick()});
  out.push_back({"BOLYGO.PCX", PictureUse::kInline, DrawPlanet()});
  out.push_back({"ROBOT.PCX", PictureUse::kInline, DrawRobot()});
  out.push_back({"KAZETTA.PCX", PictureUse::kInline, DrawCassette()});
  out.push_back({"CSILLAG.PCX", PictureUse::kInline, DrawStarfield()});
}

// One vector passes through all the groups. AddInlinePictures, AddSceneInlinePictures and
// AddHardwarePictures append at its end, so the order of the calls decides where their pictures
// stand in the result.
std::vector<Picture> ArticlePictures() {
  std::vector<Picture> out;
  AddLinkPictures(out);
  AddScenePictures(out);
  AddGamePictures(out);
  AddInlinePictures(out);
  AddSceneInlinePictures(out);
  AddHandPictures(out);
  AddHardwarePictures(out);
  AddLessonPictures(out);
  AddPlayPictures(out);
  AddWorldPictures(out);
  AddScreenPictures(out);
  AddSceneAndHumourPictures(out);
  return out;
}

}  // namespace art
