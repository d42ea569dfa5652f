// Pictures for the programming lessons: what each listing puts on the
// screen (the cube, the recursive tree, the text-mode colours, the snake),
// the tracker's pattern screen and the waveforms of the sound-card lesson.
#include <algorithm>
#include <cmath>

#include "articles.h"
#include "inline_palette.h"

namespace art {

namespace {

using namespace inl;

// The rotating cube of the 3D lesson: flat-shaded faces by their normals,
// the far edges dashed as the wireframe version draws them.
IndexedImage DrawCube() {
  IndexedImage img = InlineCanvas(110, 110);
  const double ax = 0.55, ay = 0.7;
  double v[8][3];
  for (int i = 0; i < 8; ++i) {
    double x = i & 1 ? 1 : -1, y = i & 2 ? 1 : -1, z = i & 4 ? 1 : -1;
    const double x1 = x * std::cos(ay) + z * std::sin(ay), z1 = -x * std::sin(ay) + z * std::cos(ay);
    const double y1 = y * std::cos(ax) - z1 * std::sin(ax), z2 = y * std::sin(ax) + z1 * std::cos(ax);
    const double d = 150 / (z2 + 6);
    v[i][0] = 55 + x1 * d * 0.95;
    v[i][1] = 55 + y1 * d * 0.95;
    v[i][2] = z2;
  }
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  const Hue hues[6] = {kRedH, kGreenH, kBlueH, kYellow, kPurple, kCyanH};
  // Hidden edges first, dashed.
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                            {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges)
    for (int k = 0; k <= 40; ++k)
      if (k % 4 < 2)
        Put(img, static_cast<int>(v[e[0]][0] + (v[e[1]][0] - v[e[0]][0]) * k / 40),
            static_cast<int>(v[e[0]][1] + (v[e[1]][1] - v[e[0]][1]) * k / 40), Tone(kGray, 0.45));
  for (int f = 0; f < 6; ++f) {
    const auto* a = v[faces[f][0]];
    const auto* b = v[faces[f][1]];
    const auto* c = v[faces[f][2]];
    const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    if (cross >= 0) continue;  // facing away
    const double lit = std::clamp(-cross / 2600.0, 0.25, 0.95);
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 110; ++x) {
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
          const auto* p = v[faces[f][k]];
          const auto* q = v[faces[f][(k + 1) % 4]];
          inside = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]) <= 0;
        }
        if (inside) Put(img, x, y, Tone(hues[f], lit));
      }
    for (int k = 0; k < 4; ++k) {
      const auto* p = v[faces[f][k]];
      const auto* q = v[faces[f][(k + 1) % 4]];
      Line(img, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(q[0]),
           static_cast<int>(q[1]), kPure);
    }
  }
  return img;
}

// The tree of the recursion lesson: each branch draws two smaller ones,
// brown near the trunk, green at the tips.
void Branch(IndexedImage& img, double x, double y, double len, double angle, int depth, Rng& rng) {
  const double x2 = x + std::cos(angle) * len, y2 = y - std::sin(angle) * len;
  const double thick = std::max(0.0, depth * 0.45 - 0.6);
  for (int k = 0; k <= static_cast<int>(len * 2); ++k) {
    const double t = k / (len * 2);
    const double px = x + (x2 - x) * t, py = y + (y2 - y) * t;
    const uint8_t c =
        depth > 3 ? Tone(kOrange, 0.2 + depth * 0.02) : Tone(kGreenH, 0.35 + (4 - depth) * 0.15);
    Disc(img, static_cast<int>(px), static_cast<int>(py), static_cast<int>(thick), c);
  }
  if (depth == 0) return;
  const double spread = 0.42 + rng.Unit() * 0.18;
  Branch(img, x2, y2, len * (0.68 + rng.Unit() * 0.1), angle + spread, depth - 1, rng);
  Branch(img, x2, y2, len * (0.68 + rng.Unit() * 0.1), angle - spread, depth - 1, rng);
}

IndexedImage DrawTree() {
  IndexedImage img = InlineCanvas(126, 126);
  for (int y = 0; y < 126; ++y) Fill(img, 0, y, 125, y, Tone(kBlueH, 0.45 + y / 126.0 * 0.35));
  Sphere(img, 100, 22, 9, [](double lit, double, double, double) { return Tone(kYellow, 0.7 + lit * 0.3); });
  for (int y = 112; y < 126; ++y) Fill(img, 0, y, 125, y, Tone(kGreenH, 0.25 - (y - 112) * 0.01));
  Rng rng(19);
  Branch(img, 63, 116, 28, kPi / 2, 9, rng);
  return img;
}

// Text mode: the sixteen background colours with the sixteen ink colours
// on them, one cell each, and the redefined letters of the lesson.
IndexedImage DrawTextColours() {
  IndexedImage img = InlineCanvas(142, 94);
  const uint8_t cga[16] = {kInk,
                           Tone(kBlueH, 0.4),
                           Tone(kGreenH, 0.4),
                           Tone(kCyanH, 0.4),
                           Tone(kRedH, 0.4),
                           Tone(kPurple, 0.4),
                           Tone(kOrange, 0.3),
                           Tone(kGray, 0.7),
                           Tone(kGray, 0.4),
                           Tone(kBlueH, 0.75),
                           Tone(kGreenH, 0.75),
                           Tone(kCyanH, 0.75),
                           Tone(kRedH, 0.75),
                           Tone(kPurple, 0.75),
                           Tone(kYellow, 0.85),
                           kPure};
  const char* glyphs = "VORNIKAL14#$@&*!";
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 16; ++col) {
      const int bg = row * 4 + col / 4;  // four cells of each background
      const int x = 7 + col * 8, y = 6 + row * 16;
      Fill(img, x, y, x + 7, y + 15, cga[bg]);
      const char ch[2] = {glyphs[(row * 16 + col) % 16], 0};
      DrawLabel(img, x, y, ch, cga[(bg + 8 + col) % 16]);
    }
  DrawLabel(img, 7, 74, Mag("ÁÉÍÓÖŐÚÜŰ"), Tone(kYellow, 0.85));
  return img;
}

// The snake of the QBasic lesson on its text-mode field: walls, the apple,
// the score line.
IndexedImage DrawSnake() {
  IndexedImage img = InlineCanvas(158, 94);
  const int cw = 4, ch = 6;  // a character cell of the 80x25 screen, shrunk
  Fill(img, 0, 0, 157, 93, Tone(kBlueH, 0.2));
  for (int x = 0; x < 158; x += cw) {
    Fill(img, x, 14, x + cw - 2, 14 + ch - 2, Tone(kGray, 0.7));
    Fill(img, x, 88, x + cw - 2, 92, Tone(kGray, 0.7));
  }
  for (int y = 14; y < 94; y += ch) {
    Fill(img, 0, y, cw - 2, y + ch - 2, Tone(kGray, 0.7));
    Fill(img, 156 - cw + 2, y, 156, y + ch - 2, Tone(kGray, 0.7));
  }
  DrawLabel(img, 4, -2, "PONT: 0140 SZINT: 3", Tone(kYellow, 0.85), TextStyle{1, 8, -1, -1});
  // The body as a path of cells, the head a bright block.
  const int path[][2] = {{8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {12, 9}, {12, 8}, {13, 8},
                         {14, 8}, {15, 8}, {16, 8},  {17, 8},  {18, 8},  {18, 7}, {18, 6}, {18, 5},
                         {19, 5}, {20, 5}, {21, 5},  {22, 5},  {23, 5},  {24, 5}, {25, 5}, {25, 6}};
  const int n = static_cast<int>(std::size(path));
  for (int i = 0; i < n; ++i) {
    const int x = path[i][0] * cw + 4, y = path[i][1] * ch + 14;
    Fill(img, x, y, x + cw - 1, y + ch - 1, Tone(kGreenH, i == n - 1 ? 0.95 : 0.45 + (i % 2) * 0.1));
  }
  Fill(img, 30 * cw + 4, 9 * ch + 14, 31 * cw + 3, 10 * ch + 13, Tone(kRedH, 0.7));  // the apple
  Put(img, 30 * cw + 6, 9 * ch + 13, Tone(kGreenH, 0.7));
  Fill(img, 6 * cw, 3 * ch + 14, 6 * cw + 2, 10 * ch + 12, Tone(kGray, 0.55));  // an inner wall
  return img;
}

// The pattern editor of a tracker: four channels of notes, instruments and
// effects, the playing row marked, the VU meters above.
IndexedImage DrawTracker() {
  IndexedImage img = InlineCanvas(158, 110);
  Fill(img, 0, 0, 157, 109, Tone(kGray, 0.25));
  Fill(img, 2, 2, 155, 24, Tone(kGray, 0.12));
  for (int ch = 0; ch < 4; ++ch) {  // VU meters
    const int level = 6 + (ch * 5 + 3) % 9;
    for (int k = 0; k < level; ++k) {
      const Hue h = k < 8 ? kGreenH : k < 11 ? kYellow : kRedH;
      Fill(img, 6 + ch * 38 + k * 2, 8, 6 + ch * 38 + k * 2, 18, Tone(h, 0.7));
    }
  }
  const char* notes[] = {"C-2", "---", "E-2", "---", "G-2", "---", "C-3", "---", "A#1", "---", "D-2"};
  const char* drums[] = {"C-3", "---", "---", "---", "D-3", "---", "C-3", "---", "C-3", "---", "D-3"};
  const TextStyle narrow{1, 7, -1, -1};
  for (int row = 0; row < 6; ++row) {
    const int y = 28 + row * 13;
    if (row == 2) Fill(img, 2, y, 155, y + 11, Tone(kBlueH, 0.45));
    const char num[3] = {static_cast<char>('0' + (row + 14) / 10), static_cast<char>('0' + (row + 14) % 10),
                         0};
    DrawLabel(img, 1, y - 2, num, Tone(kYellow, 0.7), TextStyle{1, 6, -1, -1});
    for (int ch = 0; ch < 4; ++ch) {
      const char* n = ch == 3 ? drums[row] : notes[(row + ch * 2) % 11];
      DrawLabel(img, 16 + ch * 35, y - 2, n, n[0] == '-' ? Tone(kGray, 0.45) : kPure, narrow);
      if (n[0] != '-') DrawLabel(img, 39 + ch * 35, y - 2, ch == 3 ? "2" : "1", Tone(kCyanH, 0.7), narrow);
    }
  }
  for (int ch = 1; ch < 4; ++ch) Fill(img, 14 + ch * 35, 26, 14 + ch * 35, 107, Tone(kGray, 0.5));
  return img;
}

// An oscilloscope of the first sound: square, triangle and sine.
IndexedImage DrawWaves() {
  IndexedImage img = InlineCanvas(142, 78);
  Fill(img, 0, 0, 141, 77, Tone(kGreenH, 0.08));
  for (int x = 0; x < 142; x += 14) Fill(img, x, 0, x, 77, Tone(kGreenH, 0.18));
  for (int y = 0; y < 78; y += 13) Fill(img, 0, y, 141, y, Tone(kGreenH, 0.18));
  for (int wave = 0; wave < 3; ++wave) {
    const int base = 13 + wave * 26;
    int prev = base;
    for (int x = 0; x < 142; ++x) {
      const double ph = x / 28.0 * 2 * kPi;
      double v = wave == 0   ? (std::sin(ph) >= 0 ? 1 : -1)
                 : wave == 1 ? 2 / kPi * std::asin(std::sin(ph))
                             : std::sin(ph);
      const int y = base - static_cast<int>(std::lround(v * 8));
      Line(img, x, prev, x, y, Tone(kGreenH, 0.9));
      Put(img, x, y + 1, Tone(kGreenH, 0.5));
      prev = y;
    }
  }
  return img;
}

}  // namespace

void AddLessonPictures(std::vector<Picture>& out) {
  out.push_back({"KOCKA.PCX", PictureUse::kInline, DrawCube()});
  out.push_back({"FA.PCX", PictureUse::kInline, DrawTree()});
  out.push_back({"SZINEK.PCX", PictureUse::kInline, DrawTextColours()});
  out.push_back({"KIGYO.PCX", PictureUse::kInline, DrawSnake()});
  out.push_back({"TRACKER.PCX", PictureUse::kInline, DrawTracker()});
  out.push_back({"HULLAM.PCX", PictureUse::kInline, DrawWaves()});
}

}  // namespace art
