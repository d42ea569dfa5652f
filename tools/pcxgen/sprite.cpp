/*
 * Paints pictures given as character rows, each character becoming a square block. The
 * initializer-list overload only wraps its rows in a span; the span overload does the drawing.
 */
#include "sprite.h"

namespace art {

void DrawSprite(IndexedImage& img, int x, int y, int scale, std::initializer_list<std::string_view> rows,
                std::initializer_list<Ink> legend) {
  DrawSprite(img, x, y, scale, std::span<const std::string_view>(rows.begin(), rows.size()), legend);
}

void DrawSprite(IndexedImage& img, int x, int y, int scale, std::span<const std::string_view> rows,
                std::initializer_list<Ink> legend) {
  int row = 0;
  for (std::string_view line : rows) {
    for (size_t col = 0; col < line.size(); ++col)
      for (const Ink& ink : legend)
        if (ink.key == line[col]) {
          const int px = x + static_cast<int>(col) * scale, py = y + row * scale;
          // Both corners are inclusive, hence the -1: scale 3 at px 26 fills columns 26 to 28.
          Fill(img, px, py, px + scale - 1, py + scale - 1, ink.colour);
          break;
        }
    ++row;
  }
}

}  // namespace art
