// Writes both fonts as one PNG contact sheet: the magazine font on the left,
// the text-mode font on the right, each a 16x16 grid of cells in code point
// order (row = high nibble), scaled up for looking at.
//
//   vk14_fontsheet OUT.png [SCALE]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "format/font.h"
#include "format/png_write.h"

namespace {

constexpr int kCellW = 10;  // 8 pixels and a grid line on each side
constexpr int kCellH = 18;

void DrawFont(std::vector<uint8_t>& img, int width, int x0, const uint8_t* font, int stride) {
  for (int code = 0; code < 256; ++code) {
    int cx = x0 + (code % 16) * kCellW + 1;
    int cy = (code / 16) * kCellH + 1;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        bool on = font[code * stride + r] & (0x80 >> c);
        // Glyph pixels black on white; column 7 faintly tinted to show the gap.
        uint8_t v = on ? 0 : (c == 7 ? 235 : 255);
        size_t p = (static_cast<size_t>(cy + r) * width + cx + c) * 3;
        img[p] = img[p + 1] = v;
        img[p + 2] = on ? 0 : 255;
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vk14_fontsheet OUT.png [SCALE]\n");
    return 2;
  }
  int scale = argc > 2 ? std::atoi(argv[2]) : 3;
  if (scale < 1 || scale > 16) scale = 3;
  const int gap = 2 * kCellW;
  const int w = 16 * kCellW * 2 + gap, h = 16 * kCellH;
  std::vector<uint8_t> img(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < img.size(); i += 3) {
    img[i] = 120;
    img[i + 1] = 140;
    img[i + 2] = 170;
  }
  DrawFont(img, w, 0, vk::kFontTable, 32);
  DrawFont(img, w, 16 * kCellW + gap, vk::kTextModeFont, 16);

  const bool written = vk::WritePngFile(
      argv[1], w * scale, h * scale, vk::PngPixels::kRgb, [&](int y, uint8_t* row) {
        const uint8_t* src = &img[static_cast<size_t>(y / scale) * w * 3];
        for (int x = 0; x < w * scale; ++x)
          for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x) * 3 + k] = src[(x / scale) * 3 + k];
      });
  if (!written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
