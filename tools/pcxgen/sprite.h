// Pixel art placed by hand: a picture given as rows of characters, one
// character a pixel, and a legend that turns characters into colours.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "canvas.h"

namespace art {

struct Ink {
  char key;
  uint8_t colour;
};

// Draws the rows with their top-left at (x, y), each pixel as a
// scale x scale block. Characters missing from the legend (the dot, the
// blank) leave the picture as it is.
void DrawSprite(IndexedImage& img, int x, int y, int scale, std::initializer_list<std::string_view> rows,
                std::initializer_list<Ink> legend);
// The same for rows kept in a table of their own.
void DrawSprite(IndexedImage& img, int x, int y, int scale, std::span<const std::string_view> rows,
                std::initializer_list<Ink> legend);

}  // namespace art
