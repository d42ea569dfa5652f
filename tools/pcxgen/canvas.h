// Drawing on indexed pictures: rectangles, bevels, lines, discs, palette
// ramps and labels in the reader's own 8x16 font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "format/pcx_codec.h"

namespace art {

using vk::IndexedImage;

struct Rgb {
  int r, g, b;
};

// Palette entries (8-bit components).
void SetRgb(IndexedImage& img, int index, Rgb c);
Rgb GetRgb(const IndexedImage& img, int index);
// count entries from first, blending from `from` to `to` (both included).
void Ramp(IndexedImage& img, int first, int count, Rgb from, Rgb to);

// Pixels; everything clips to the picture.
void Put(IndexedImage& img, int x, int y, uint8_t c);
void Fill(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c);  // inclusive
void Frame(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c);
void Line(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t c);
void Disc(IndexedImage& img, int cx, int cy, int r, uint8_t c);
// A raised (light top-left) or sunken edge, `depth` pixels thick.
void Bevel(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int depth = 1);
// Vertical gradient over rows y0..y1 through palette indices first..last.
void VGradient(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int last);
// Copies src into img with its top-left at (x, y).
void Blit(IndexedImage& img, const IndexedImage& src, int x, int y);
IndexedImage Crop(const IndexedImage& img, int x0, int y0, int x1, int y1);

// Entry of a ramp of `count` entries from `first` for lightness t (0..1),
// with `grain` (0..1) of a ramp step of film grain from rng: how a
// digitised photograph or a rendered picture looks in 256 colours.
struct Rng;
uint8_t Shade(int first, int count, double t, Rng& rng, double grain = 0.8);

// UTF-8 text to the magazine's code page ('?' for what it lacks).
std::string Mag(std::string_view utf8);

struct TextStyle {
  int scale = 1;     // each font pixel becomes scale x scale
  int pitch = 8;     // cell advance in font pixels
  int shadow = -1;   // colour of a one-pixel (times scale) drop shadow, -1 none
  int outline = -1;  // colour of a one-pixel outline around the glyphs, -1 none
};

// Width in pixels of a magazine-byte text.
int TextWidth(std::string_view text, const TextStyle& style = {});
// Draws only the set glyph pixels (transparent background); (x, y) is the
// top-left of the first 8x16 cell. The colour may vary with the font row
// (0..15) and column through `shade`.
void DrawLabel(IndexedImage& img, int x, int y, std::string_view text, uint8_t colour,
               const TextStyle& style = {});
void DrawLabelShaded(IndexedImage& img, int x, int y, std::string_view text,
                     const std::function<uint8_t(int row_px, int col_px)>& shade,
                     const TextStyle& style = {});
// Centred horizontally between x0 and x1.
void DrawLabelCentred(IndexedImage& img, int x0, int x1, int y, std::string_view text, uint8_t colour,
                      const TextStyle& style = {});

// A small deterministic generator, so every build draws the same pictures.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed ? seed : 1) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  double Unit() { return (Next() & 0xFFFFFF) / 16777216.0; }
};

}  // namespace art
