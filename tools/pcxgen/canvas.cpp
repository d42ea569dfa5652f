/*
 * Paints into pictures whose pixels are palette indices, so the ramps laid down with Ramp decide
 * what colour a shape's index finally shows. Shapes and labels end in Put or Fill, which drop
 * whatever falls outside the picture; Crop reads its source directly. For text, Mag first turns
 * UTF-8 into one byte per character cell, and the DrawLabel variants all lead to DrawLabelShaded,
 * which walks the font bits. Nothing is kept between calls except the caller's Rng, which Shade
 * advances, so the order of Shade calls decides the grain.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format/font.h"
#include "format/codepage.h"

namespace art {

void SetRgb(IndexedImage& img, int index, Rgb c) {
  img.palette[index * 3] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
  img.palette[index * 3 + 1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
  img.palette[index * 3 + 2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
}

Rgb GetRgb(const IndexedImage& img, int index) {
  return {img.palette[index * 3], img.palette[index * 3 + 1], img.palette[index * 3 + 2]};
}

void Ramp(IndexedImage& img, int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 makes the last entry exactly `to`; a single-entry ramp would divide by
    // zero and takes `from` instead.
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    SetRgb(img, first + i,
           {static_cast<int>(from.r + (to.r - from.r) * t + 0.5),
            static_cast<int>(from.g + (to.g - from.g) * t + 0.5),
            static_cast<int>(from.b + (to.b - from.b) * t + 0.5)});
  }
}

uint8_t Shade(int first, int count, double t, Rng& rng, double grain) {
  // The noise spans plus or minus `grain` steps. Shade(41, 16, 0.6) lands on step 9, wanders over
  // 8.2..9.8 and gives index 49, 50 or 51. One number is drawn even when grain is 0.
  const double pos = std::clamp(t, 0.0, 1.0) * (count - 1) + (rng.Unit() - 0.5) * 2 * grain;
  return static_cast<uint8_t>(first + std::clamp(static_cast<int>(std::lround(pos)), 0, count - 1));
}

void Put(IndexedImage& img, int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  img.at(x, y) = c;
}

void Fill(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c) {
  // After this clamping a rectangle wholly outside the picture, or one with swapped corners, has
  // an empty range and draws nothing.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width - 1);
  y1 = std::min(y1, img.height - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) img.at(x, y) = c;
}

void Frame(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c) {
  Fill(img, x0, y0, x1, y0, c);
  Fill(img, x0, y1, x1, y1, c);
  Fill(img, x0, y0, x0, y1, c);
  Fill(img, x1, y0, x1, y1, c);
}

void Line(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term, integers only, for every direction. From (0,0) to (3,1) it starts at 2
  // and plots (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    Put(img, x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// The extra r in the limit stands in for a radius of r + 0.5 and rounds the outline. Radius 0 is
// one pixel; radius 1 has limit 2, which admits the diagonals and gives a 3x3 block.
void Disc(IndexedImage& img, int cx, int cy, int r, uint8_t c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) Put(img, cx + x, cy + y, c);
}

void Bevel(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int depth) {
  for (int i = 0; i < depth; ++i) {
    // Dark edges come after light ones, so the top-right and bottom-left corners end up dark.
    // Swapping the two colours makes the edge sunken.
    Fill(img, x0 + i, y0 + i, x1 - i, y0 + i, light);
    Fill(img, x0 + i, y0 + i, x0 + i, y1 - i, light);
    Fill(img, x0 + i, y1 - i, x1 - i, y1 - i, dark);
    Fill(img, x1 - i, y0 + i, x1 - i, y1 - i, dark);
  }
}

void VGradient(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int last) {
  for (int y = y0; y <= y1; ++y) {
    const double t = y1 > y0 ? static_cast<double>(y - y0) / (y1 - y0) : 0.0;
    Fill(img, x0, y, x1, y, static_cast<uint8_t>(first + (last - first) * t + 0.5));
  }
}

void Blit(IndexedImage& img, const IndexedImage& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) Put(img, x + i, y + j, src.at(i, j));
}

// Both corners are inclusive and nothing is clipped, so the rectangle must lie inside img. The
// palette comes along so that the indices keep their colours.
IndexedImage Crop(const IndexedImage& img, int x0, int y0, int x1, int y1) {
  IndexedImage out =
      vk::MakeImage(static_cast<uint16_t>(x1 - x0 + 1), static_cast<uint16_t>(y1 - y0 + 1));
  out.palette = img.palette;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.at(x - x0, y - y0) = img.at(x, y);
  return out;
}

std::string Mag(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos forward; the loop ends only because of that.
    const char32_t c = vk::DecodeUtf8(utf8, pos);
    out.push_back(static_cast<char>(vk::MagazineFromUnicode(c).value_or('?')));
  }
  return out;
}

int TextWidth(std::string_view text, const TextStyle& style) {
  if (text.empty()) return 0;
  // The last cell counts as 7 columns, not 8: three characters at scale 2 give (2 * 8 + 7) * 2 =
  // 46. Shadow and outline are not included.
  return static_cast<int>((text.size() - 1) * style.pitch + 7) * style.scale;
}

namespace {

bool GlyphBit(uint8_t code, int row, int col) {
  // Answering false outside the cell lets the grown search in ForGlyphPixels probe beyond the
  // glyph's edges.
  if (row < 0 || row > 15 || col < 0 || col > 7) return false;
  return (vk::kFontTable[code * 32 + row] >> (7 - col)) & 1;
}

// Calls plot(x, y, font_row, font_col) for every set font pixel of text,
// optionally grown by one font pixel (for outlines).
template <typename Plot>
void ForGlyphPixels(std::string_view text, const TextStyle& style, int grow, Plot plot) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t code = static_cast<uint8_t>(text[i]);
    for (int row = -grow; row < 16 + grow; ++row)
      for (int col = -grow; col < 8 + grow; ++col) {
        bool on = GlyphBit(code, row, col);
        for (int dy = -grow; dy <= grow && !on; ++dy)
          for (int dx = -grow; dx <= grow && !on; ++dx) on = GlyphBit(code, row + dy, col + dx);
        if (on) plot(static_cast<int>(i) * style.pitch + col, row);
      }
  }
}

void PlotScaled(IndexedImage& img, int x, int y, int fx, int fy, int scale, uint8_t c) {
  Fill(img, x + fx * scale, y + fy * scale, x + fx * scale + scale - 1, y + fy * scale + scale - 1, c);
}

}  // namespace

void DrawLabelShaded(IndexedImage& img, int x, int y, std::string_view text,
                     const std::function<uint8_t(int row_px, int col_px)>& shade, const TextStyle& style) {
  // Outline, then shadow, then glyphs: each pass paints over the one before, so the letters stay
  // whole. `shade` receives offsets in scaled pixels, so at scale 2 rows run 0..31, and columns
  // count on through the whole text.
  const int s = style.scale;
  if (style.outline >= 0)
    ForGlyphPixels(text, style, 1, [&](int fx, int fy) { PlotScaled(img, x, y, fx, fy, s, static_cast<uint8_t>(style.outline)); });
  if (style.shadow >= 0)
    ForGlyphPixels(text, style, 0,
                   [&](int fx, int fy) { PlotScaled(img, x + s, y + s, fx, fy, s, static_cast<uint8_t>(style.shadow)); });
  ForGlyphPixels(text, style, 0, [&](int fx, int fy) {
    for (int dy = 0; dy < s; ++dy)
      for (int dx = 0; dx < s; ++dx)
        Put(img, x + fx * s + dx, y + fy * s + dy, shade(fy * s + dy, fx * s + dx));
  });
}

void DrawLabel(IndexedImage& img, int x, int y, std::string_view text, uint8_t colour,
               const TextStyle& style) {
  DrawLabelShaded(
      img, x, y, text, [colour](int, int) { return colour; }, style);
}

void DrawLabelCentred(IndexedImage& img, int x0, int x1, int y, std::string_view text, uint8_t colour,
                      const TextStyle& style) {
  const int w = TextWidth(text, style);
  // Ten characters between 480 and 639 are 79 wide and start at 480 + 81 / 2 = 520. Text wider
  // than the span sticks out on both sides.
  DrawLabel(img, x0 + (x1 - x0 + 1 - w) / 2, y, text, colour, style);
}

}  // namespace art
