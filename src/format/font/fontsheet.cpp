// Writes both fonts as one PNG contact sheet: the magazine font on the left,
// the text-mode font on the right, each a 16x16 grid of cells in code point
// order (row = high nibble), scaled up for looking at.
//
//   vk14_fontsheet OUT.png [SCALE]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "format/font.h"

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

  FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return 1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w * scale, h * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(w) * scale * 3);
  for (int y = 0; y < h * scale; ++y) {
    const uint8_t* src = &img[static_cast<size_t>(y / scale) * w * 3];
    for (int x = 0; x < w * scale; ++x)
      for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x) * 3 + k] = src[(x / scale) * 3 + k];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return 0;
}
