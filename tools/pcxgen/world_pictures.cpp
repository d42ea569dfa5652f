// Pictures for the news, the cinema pages, the science pages and the scene
// report: the map of the country's groups, the pitch of the football game,
// the lander on the moon, the clapperboard, the storm and the hand scanner.
#include <algorithm>
#include <cmath>

#include "articles.h"
#include "inline_palette.h"
#include "sprite.h"

namespace art {

namespace {

using namespace inl;

// Points inside a closed polygon (even-odd rule).
bool Inside(const double (*poly)[2], int n, double x, double y) {
  // Counts the edges that cross the point's row to its right; each crossing flips the answer. The
  // > on both ends counts a shared vertex once and skips level edges, such as 17.70 to 18.10 at
  // 47.75, so the division never meets a zero height. j trails i, which makes the first edge the
  // closing one from the last point to point 0.
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++)
    if ((poly[i][1] > y) != (poly[j][1] > y) &&
        x < (poly[j][0] - poly[i][0]) * (y - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0])
      in = !in;
  return in;
}

// The country's outline by longitude and latitude, the towns with groups.
IndexedImage DrawSceneMap() {
  IndexedImage img = InlineCanvas(158, 94);
  static const double kBorder[][2] = {
      {16.20, 46.85}, {16.25, 47.05}, {16.45, 47.35}, {16.70, 47.50}, {16.50, 47.70}, {16.90, 47.72},
      {17.05, 48.00}, {17.25, 48.02}, {17.70, 47.75}, {18.10, 47.75}, {18.70, 47.80}, {18.85, 48.05},
      {19.50, 48.20}, {19.90, 48.15}, {20.30, 48.27}, {20.80, 48.55}, {21.45, 48.56}, {21.75, 48.35},
      {22.10, 48.40}, {22.55, 48.10}, {22.90, 47.95}, {22.35, 47.75}, {22.00, 47.38}, {21.65, 46.95},
      {21.30, 46.62}, {21.15, 46.30}, {20.75, 46.25}, {20.26, 46.12}, {19.70, 46.17}, {19.30, 45.99},
      {18.85, 45.92}, {18.40, 45.75}, {17.85, 45.80}, {17.30, 46.00}, {16.90, 46.30}, {16.55, 46.50}};
  const int n = static_cast<int>(std::size(kBorder));
  // A degree of longitude takes 0.682 * 31.5, about 21.5 pixels, a degree of latitude 31.5. The
  // town at 19.04, 47.50 lands on 69, 38 after truncation. The southernmost border point, 45.75,
  // falls on row 93, the last one, so a larger scale needs a taller canvas.
  const auto px = [](double lon) { return 6 + (lon - 16.1) * 0.682 * 31.5; };
  const auto py = [](double lat) { return 3 + (48.62 - lat) * 31.5; };
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 158; ++x) {
      // The inverse of px and py, written out with the same constants. Change both together, or
      // the filled land no longer matches the outline, rivers and towns.
      const double lon = 16.1 + (x - 6) / (0.682 * 31.5), lat = 48.62 - (y - 3) / 31.5;
      const bool in = Inside(kBorder, n, lon, lat);
      Put(img, x, y,
          in ? Tone(kGreenH, 0.35 + 0.08 * std::sin(x * 0.2) * std::sin(y * 0.3)) : Tone(kBlueH, 0.15));
    }
  for (int i = 0; i < n; ++i) {
    const auto* a = kBorder[i];
    // The modulo joins the last point back to the first. The outline comes after the fill so that
    // the land does not cover it.
    const auto* b = kBorder[(i + 1) % n];
    Line(img, static_cast<int>(px(a[0])), static_cast<int>(py(a[1])), static_cast<int>(px(b[0])),
         static_cast<int>(py(b[1])), Tone(kGreenH, 0.85));
  }
  // The Danube from the north-west bend down to the south, the Tisza.
  const double danube[][2] = {{17.25, 48.0}, {18.0, 47.78}, {18.9, 47.8},  {19.05, 47.55},
                              {18.95, 47.0}, {18.9, 46.3},  {18.85, 45.95}};
  const double tisza[][2] = {{22.3, 48.1}, {21.3, 48.1}, {20.6, 47.7}, {20.2, 47.1}, {20.15, 46.2}};
  // The two tables have different lengths and so different types; pointers to their first rows let
  // one loop serve both, but lose the length.
  for (const auto* river : {&danube[0], &tisza[0]}) {
    // Restores the lengths by hand: 7 points for the first table, 5 for the second. A point added
    // to a table is not drawn until its number here grows too.
    const int m = river == &danube[0] ? 7 : 5;
    for (int i = 0; i + 1 < m; ++i)
      Line(img, static_cast<int>(px(river[i][0])), static_cast<int>(py(river[i][1])),
           static_cast<int>(px(river[i + 1][0])), static_cast<int>(py(river[i + 1][1])), Tone(kBlueH, 0.7));
  }
  struct Town {
    double lon, lat;
    int groups;
  };
  const Town towns[] = {{19.04, 47.50, 6}, {21.63, 47.53, 3}, {20.15, 46.25, 3},
                        {18.23, 46.07, 2}, {17.63, 47.68, 2}, {20.78, 48.10, 1}};
  for (const Town& t : towns) {
    // Integer division sets the radius: 6 groups give 4, both 3 and 2 give 2, and 1 gives 1. The
    // highlight one pixel up and left has to follow the disc.
    Disc(img, static_cast<int>(px(t.lon)), static_cast<int>(py(t.lat)), 1 + t.groups / 2, Tone(kRedH, 0.7));
    Put(img, static_cast<int>(px(t.lon)) - 1, static_cast<int>(py(t.lat)) - 1, Tone(kRedH, 0.95));
  }
  return img;
}

// Focimánia '95: the pitch from above, two teams of dots, the ball.
IndexedImage DrawPitch() {
  IndexedImage img = InlineCanvas(142, 94);
  // Mown stripes 12 columns wide: columns 0 to 11 get 0.5, 12 to 23 get 0.45, and so on.
  for (int x = 0; x < 142; ++x) Fill(img, x, 0, x, 93, Tone(kGreenH, (x / 12) % 2 ? 0.45 : 0.5));
  const uint8_t chalk = Tone(kGray, 0.95);
  Frame(img, 5, 5, 136, 88, chalk);
  Fill(img, 70, 5, 70, 88, chalk);
  // The centre circle has radius 12, about 75 pixels around, so 120 points lie less than a pixel
  // apart and leave no gaps. Rounding keeps it even, where truncation would pull points towards
  // the centre.
  for (int k = 0; k < 120; ++k) {
    const double a = k * 2 * kPi / 120;
    Put(img, 70 + static_cast<int>(std::lround(std::cos(a) * 12)),
        46 + static_cast<int>(std::lround(std::sin(a) * 12)), chalk);
  }
  Frame(img, 5, 26, 24, 66, chalk);
  Frame(img, 117, 26, 136, 66, chalk);
  // The goals share columns 5 and 136 with the touchline frame and are drawn later, so their
  // darker grey replaces the chalk there.
  Frame(img, 2, 38, 5, 54, Tone(kGray, 0.7));
  Frame(img, 136, 38, 139, 54, Tone(kGray, 0.7));
  const int red[][2] = {{12, 46}, {36, 24}, {34, 66}, {50, 40},  {52, 58}, {66, 30},
                        {84, 50}, {92, 22}, {90, 70}, {104, 44}, {60, 76}};
  const int blue[][2] = {{130, 46}, {110, 30}, {112, 62}, {96, 40}, {98, 58}, {78, 36},
                         {76, 62},  {54, 20},  {56, 48},  {40, 46}, {118, 82}};
  for (const auto& p : red) {
    // A shadow one pixel down and right; it must precede its player, whose disc then covers all
    // but the rim.
    Disc(img, p[0] + 1, p[1] + 1, 2, Tone(kGreenH, 0.25));
    Disc(img, p[0], p[1], 2, Tone(kRedH, 0.6));
  }
  for (const auto& p : blue) {
    Disc(img, p[0] + 1, p[1] + 1, 2, Tone(kGreenH, 0.25));
    Disc(img, p[0], p[1], 2, Tone(kBlueH, 0.65));
  }
  Disc(img, 88, 47, 1, kPure);
  return img;
}

// Twenty-five years on the moon: the lander on its legs, the flag, the
// Earth over the horizon.
IndexedImage DrawMoonLanding() {
  IndexedImage img = InlineCanvas(142, 94);
  Rng rng(1969);
  Stars(img, rng, 50);
  // The product of two waves splits the globe into land and sea: with nx and ny at 0 it is sin 1,
  // about 0.84, which is over 0.3 and so green. The 0.08 keeps the unlit side from going fully
  // black.
  Sphere(img, 112, 22, 13, [](double lit, double nx, double ny, double) {
    const bool land = std::sin(nx * 7 + 1) * std::cos(ny * 5) > 0.3;
    return Tone(land ? kGreenH : kBlueH, 0.08 + lit * 0.75);
  });
  for (int x = 0; x < 142; ++x) {
    // The two waves move the horizon at most 3 rows either way from 66. The ground is painted
    // after the stars and covers those below it.
    const int top = 66 + static_cast<int>(2 * std::sin(x * 0.05) + std::sin(x * 0.19));
    // Before the grain, brightness falls from 0.55 at the horizon by 1/90 a row, reaching 0.25
    // after 27 rows.
    for (int y = top; y < 94; ++y)
      Put(img, x, y, Tone(kGray, 0.55 - (y - top) / 90.0 + (rng.Below(5) - 2) * 0.02));
  }
  for (int k = 0; k < 4; ++k) {  // craters
    const int cx = 14 + k * 37, cy = 78 + (k % 2) * 8;
    // Integer division bends the dark rim: it lies at cy - 2 in the middle, cy - 1 at dx 5 and cy
    // at dx 6. The light rim below bends the other way, from cy + 1 up to cy.
    for (int dx = -6; dx <= 6; ++dx) Put(img, cx + dx, cy - 2 + dx * dx / 18, Tone(kGray, 0.25));
    for (int dx = -5; dx <= 5; ++dx) Put(img, cx + dx, cy + 1 - dx * dx / 25, Tone(kGray, 0.75));
  }
  // Sixteen characters by 13 rows at scale 3 cover columns 26 to 73 and rows 22 to 60. Legend keys
  // are compared exactly, so g and G are two different colours.
  DrawSprite(img, 26, 22, 3,
             {
                 "......kkkk......",  //
                 ".....kwwwwk.....",  //
                 "....kwwbwwwk....",  //
                 "....kwbbwwwk....",  //
                 "...kkkkkkkkkk...",  //
                 "...kggggggggk...",  //
                 "..kgGgGgGgGgGk..",  //
                 "..kggggggggggk..",  //
                 "..kkkkkkkkkkkk..",  //
                 ".k.k........k.k.",  //
                 "k...k......k...k",  //
                 "k....k....k....k",  //
                 "kk...kk..kk...kk",  //
             },
             {{'k', Tone(kGray, 0.2)},
              {'w', Tone(kGray, 0.85)},
              {'b', kInk},
              {'g', Tone(kYellow, 0.65)},
              {'G', Tone(kOrange, 0.45)}});
  Fill(img, 90, 44, 90, 68, Tone(kGray, 0.8));  // the flag
  // Stripes three rows high: 44 to 46 red, 47 to 49 kPure, 50 to 52 red. The blue corner is laid
  // over them afterwards.
  for (int y = 44; y < 53; ++y) Fill(img, 91, y, 104, y, (y - 44) / 3 % 2 ? kPure : Tone(kRedH, 0.55));
  Fill(img, 91, 44, 96, 48, Tone(kBlueH, 0.5));
  for (int k = 0; k < 6; ++k) Put(img, 74 + k * 3, 72 + (k % 2), Tone(kGray, 0.3));  // boot prints
  return img;
}

// The clapperboard of the cinema pages over a strip of film.
IndexedImage DrawClapperboard() {
  IndexedImage img = InlineCanvas(126, 94);
  for (int y = 64; y < 88; ++y) Fill(img, 0, y, 125, y, Tone(kOrange, 0.2));  // the strip
  for (int x = 2; x < 126; x += 8) {
    Fill(img, x, 66, x + 4, 69, Tone(kGray, 0.85));
    Fill(img, x, 82, x + 4, 85, Tone(kGray, 0.85));
  }
  // Four frames, each 27 columns wide with 4 between them, brightening from 0.45 to 0.69.
  for (int f = 0; f < 4; ++f) Fill(img, 4 + f * 31, 72, 30 + f * 31, 79, Tone(kOrange, 0.45 + f * 0.08));
  // The board: black slate with chalk lines, the striped arm raised.
  Fill(img, 16, 26, 109, 62, Tone(kGray, 0.1));
  Frame(img, 16, 26, 109, 62, Tone(kGray, 0.4));
  Fill(img, 20, 40, 105, 40, Tone(kGray, 0.8));
  Fill(img, 76, 40, 76, 60, Tone(kGray, 0.8));
  DrawLabel(img, 22, 41, Mag("JELENET"), Tone(kGray, 0.9), TextStyle{1, 7, -1, -1});
  DrawLabel(img, 84, 41, "14", Tone(kYellow, 0.85));
  Fill(img, 16, 18, 109, 25, Tone(kGray, 0.9));
  // Each row upwards shifts the stripe one pixel right, which gives the slant: the first covers
  // columns 16 to 22 on row 25 and 23 to 29 on row 18. Stripes are 7 wide and 14 apart, so dark
  // and light are equal.
  for (int k = 0; k < 7; ++k)
    for (int y = 18; y <= 25; ++y) Fill(img, 16 + k * 14 + (25 - y), y, 22 + k * 14 + (25 - y), y, kInk);
  // Built from upright slices, 7 pixels high plus a grey edge above and below. The lower end
  // climbs from row 14 at the left to row 3 at the right, since 93 * 12 / 94 is 11.
  for (int k = 0; k < 94; ++k) {  // the arm, open at an angle
    const int x = 16 + k, y = 14 - k * 12 / 94;
    Fill(img, x, y - 6, x, y, (k / 12) % 2 ? kInk : Tone(kGray, 0.9));
    Put(img, x, y - 7, Tone(kGray, 0.5));
    Put(img, x, y + 1, Tone(kGray, 0.5));
  }
  // The hinge spans rows 13 to 19, bridging the gap between the arm and the striped bar, so it is
  // drawn after both.
  Disc(img, 18, 16, 3, Tone(kGray, 0.5));
  return img;
}

// The storm the power-supply test fears: the bolt, the pole, a lit window.
IndexedImage DrawLightning() {
  IndexedImage img = InlineCanvas(110, 94);
  for (int y = 0; y < 94; ++y) Fill(img, 0, y, 109, y, Tone(kPurple, 0.08 + y / 94.0 * 0.14));
  Rng rng(1995);
  // Streaks starting near row 80 run on past it; the ground painted later hides their ends.
  for (int k = 0; k < 40; ++k) {  // rain
    const int x = rng.Below(110), y = rng.Below(80);
    Line(img, x, y, x - 2, y + 5, Tone(kBlueH, 0.45));
  }
  // A random walk downwards: with Unit between 0 and 1, a step drifts by dir plus or minus 4 and
  // falls 4 to 7 rows. Eleven steps from row 0 end by row 77, above the ground at 80. The
  // generator is captured by reference and shared with the rain, so changing the number of streaks
  // reshapes the bolts.
  const auto bolt = [&](double x, double y, double dir, int steps, double bright) {
    for (int s = 0; s < steps; ++s) {
      const double nx = x + dir + (rng.Unit() - 0.5) * 8, ny = y + 4 + rng.Unit() * 3;
      Line(img, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nx), static_cast<int>(ny),
           bright > 0.9 ? kPure : Tone(kCyanH, bright));
      Line(img, static_cast<int>(x) + 1, static_cast<int>(y), static_cast<int>(nx) + 1, static_cast<int>(ny),
           Tone(kCyanH, bright * 0.8));
      x = nx;
      y = ny;
    }
  };
  bolt(30, 0, 0.8, 11, 1.0);
  // The branches start at fixed points, not on the path the main bolt took. If that bolt's start
  // or drift changes, move them by hand.
  bolt(34, 18, 2.2, 5, 0.7);
  bolt(38, 28, -1.5, 4, 0.6);
  for (int x = 0; x < 110; ++x) Fill(img, x, 80, x, 93, Tone(kGray, 0.12));
  Fill(img, 64, 58, 100, 80, Tone(kGray, 0.2));  // the house
  // The roof narrows by one column a side per step, from 62 to 102 down to 81 to 83, while rising
  // from row 58 to 47. Some steps share a row, and there the wider one shows.
  for (int k = 0; k < 20; ++k)
    Fill(img, 62 + k, 58 - k * 12 / 20, 102 - k, 58 - k * 12 / 20, Tone(kRedH, 0.2));
  Fill(img, 72, 64, 80, 72, Tone(kYellow, 0.85));
  Fill(img, 76, 64, 76, 72, Tone(kGray, 0.2));
  Fill(img, 48, 40, 50, 80, Tone(kOrange, 0.25));  // the pole and its wires
  Fill(img, 42, 42, 56, 43, Tone(kOrange, 0.25));
  for (int x = 0; x < 110; ++x) {
    const int sag = static_cast<int>(std::lround(std::abs(x - 49) < 1 ? 0 : 4 - (x - 49) * (x - 49) / 700.0));
    Put(img, x, 41 + std::max(0, sag), Tone(kGray, 0.4));
  }
  return img;
}

// A hand scanner halfway down a photograph: above it the picture as the
// screen shows it, below still the paper.
IndexedImage DrawHandScanner() {
  IndexedImage img = InlineCanvas(126, 94);
  Fill(img, 0, 0, 125, 93, Tone(kOrange, 0.3));  // the desk
  for (int y = 6; y < 88; ++y)
    for (int x = 14; x < 112; ++x) {
      // The skyline waves between rows 40 and 60. Hill and brightness are worked out the same way
      // for both halves, so the picture carries on from the grey part into the coloured one. The
      // switch at row 46 is hidden by the scanner bar, which covers rows 44 to 56.
      const double hill = 50 + 10 * std::sin(x * 0.06);
      const double t = y < hill ? 0.7 - y / 200.0 : 0.35 + std::sin(x * 0.5 + y * 0.2) * 0.05;
      const Hue h = y < hill ? kBlueH : kGreenH;
      // Scanned rows are shown as grey dithering, the rest in colour.
      Put(img, x, y,
          y < 46 ? Tone(kGray, std::clamp(t + ((x + y) % 2 ? 0.08 : -0.08), 0.0, 1.0)) : Tone(h, t));
    }
  // Grey because it lies wholly in the scanned part, on rows 16 to 32.
  Sphere(img, 90, 24, 8, [](double lit, double, double, double) { return Tone(kGray, 0.6 + lit * 0.4); });
  // The scanner: a bar across the photo with its window and handle.
  Fill(img, 8, 44, 117, 56, Tone(kGray, 0.75));
  Bevel(img, 8, 44, 117, 56, Tone(kGray, 0.9), Tone(kGray, 0.4));
  // Drawn after the bevel, as its upper row replaces the bar's bottom edge on row 56.
  Fill(img, 12, 56, 113, 57, Tone(kGreenH, 0.9));  // the light line
  Fill(img, 44, 30, 80, 44, Tone(kGray, 0.6));
  Bevel(img, 44, 30, 80, 44, Tone(kGray, 0.8), Tone(kGray, 0.35));
  Fill(img, 50, 36, 54, 38, Tone(kRedH, 0.7));
  Line(img, 62, 30, 70, 0, Tone(kGray, 0.15));  // the cable
  return img;
}

}  // namespace

// Draws all six pictures anew on each call and appends them in this order; entries already in the
// vector stay.
void AddWorldPictures(std::vector<Picture>& out) {
  out.push_back({"TERKEP.PCX", PictureUse::kInline, DrawSceneMap()});
  out.push_back({"FOCI.PCX", PictureUse::kInline, DrawPitch()});
  out.push_back({"HOLD.PCX", PictureUse::kInline, DrawMoonLanding()});
  out.push_back({"CSAPO.PCX", PictureUse::kInline, DrawClapperboard()});
  out.push_back({"VILLAM.PCX", PictureUse::kInline, DrawLightning()});
  out.push_back({"SZKENNER.PCX", PictureUse::kInline, DrawHandScanner()});
}

}  // namespace art
