// The five pointer bitmaps and the two volume labels, drawn as text art:
// 'o' is colour 108 (white), 'X' colour 109 (black), '.' transparent.
#include <string_view>

#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/pointer_shapes.h"

namespace vk {

namespace {

using Art = std::string_view[kPointerSize];

// Each string is one row, top to bottom. MakeShapes reads characters 0 to 15 of all 16 rows
// without checking lengths, so keep every row 16 wide.
constexpr Art kArrow = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
    "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
    "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XooX.......",
};
constexpr Art kHand = {
    "....XX..........", "...XooX.........", "...XooX.........", "...XooX.........",
    "...XooX.........", "...XooXXXXXXXXX.", ".XXXooXooXooXooX", "XooXooXooXooXooX",
    "XooXooXooXooXooX", "XooXoooooooooooX", "XooXoooooooooooX", "XooooooooooooooX",
    "XooooooooooooooX", "XooooooooooooooX", "XXooooooooooooXX", ".XXXXXXXXXXXXXX.",
};
// Has no 'X' at all, so unlike the other shapes it is drawn without a black outline.
constexpr Art kTextBadge = {
    "................", "................", "o..o............", "o..o............",
    "o.o.............", "o.o..........o.o", "oo...........o.o", "oo..............",
    "o.o.o.oo.o..o.o.", "o.oo.o.oo.oo.o.o", "o.oo.o.oo.o..o.o", "o.oo...oo....o.o",
    "o..ooo.o.oo.o.o.", "................", "................", "................",
};
constexpr Art kLeft = {
    "................", "................", "....X...........", "...XoX..........",
    "..XooX..........", ".XoooX..........", "XooooX..........", "oooooX..........",
    "XooooX..........", ".XoooX..........", "..XooX..........", "...XoX..........",
    "....X...........", "................", "................", "................",
};
// The mirror image of kLeft, column for column; an edit to one needs the same edit in the other to
// keep them a pair.
constexpr Art kRight = {
    "................", "................", "...........X....", "..........XoX...",
    "..........XooX..", "..........XoooX.", "..........XooooX", "..........Xooooo",
    "..........XooooX", "..........XoooX.", "..........XooX..", "..........XoX...",
    "...........X....", "................", "................", "................",
};

constexpr std::string_view kMaxArt[kLabelHeight] = {
    ".............", "o...o.ooo.o.o", "oo.oo.o.o.o.o", "ooooo.o.o.ooo", "o.o.o.ooo..o.",
    "o...o.o.o.ooo", "o...o.o.o.o.o", "o...o.o.o.o.o", ".............",
};
constexpr std::string_view kMinArt[kLabelHeight] = {
    ".............", "o...o.o.o..o.", "oo.oo.o.o..o.", "ooooo.o.oo.o.", "o.o.o.o.o.oo.",
    "o...o.o.o..o.", "o...o.o.o..o.", "o...o.o.o..o.", ".............",
};

// Any character other than 'o' and 'X' ends up as 0, which the pointer drawing skips; colour 0
// itself therefore cannot be drawn by a shape.
constexpr uint8_t ArtColour(char c) { return c == 'o' ? kColourWhite : c == 'X' ? kColourBlack : 0; }

// Indexed [shape - 1][row][column], while PointerSaveArea in PointerState is [column][row].
struct Shapes {
  uint8_t bitmap[5][kPointerSize][kPointerSize] = {};
};

constexpr Shapes MakeShapes() {
  Shapes s;
  // The order must follow the kShape constants, since position n serves shape n + 1: kShapeText is
  // 3, so kTextBadge stands at index 2.
  const std::string_view* arts[5] = {kArrow, kHand, kTextBadge, kLeft, kRight};
  for (int n = 0; n < 5; ++n)
    for (int r = 0; r < kPointerSize; ++r)
      for (int c = 0; c < kPointerSize; ++c) s.bitmap[n][r][c] = ArtColour(arts[n][r][c]);
  return s;
}

struct Labels {
  uint8_t max[kLabelHeight][kLabelWidth] = {};
  uint8_t min[kLabelHeight][kLabelWidth] = {};
};

constexpr Labels MakeLabels() {
  Labels l;
  for (int r = 0; r < kLabelHeight; ++r)
    for (int c = 0; c < kLabelWidth; ++c) {
      l.max[r][c] = ArtColour(kMaxArt[r][c]);
      l.min[r][c] = ArtColour(kMinArt[r][c]);
    }
  return l;
}

// Both tables are built at compile time and live as long as the program, so the functions below
// can hand out references that stay valid.
constexpr Shapes kShapes = MakeShapes();
constexpr Labels kLabels = MakeLabels();

}  // namespace

const uint8_t (&PointerBitmap(uint8_t shape))[kPointerSize][kPointerSize] {
  // Must come before the subtraction: shape 0 would otherwise index -1. Shape 5 reads bitmap[4],
  // while 0 or 9 reads bitmap[0].
  if (shape < 1 || shape > 5) shape = kShapeArrow;
  return kShapes.bitmap[shape - 1];
}

// Returning a reference to the array keeps both dimensions in the type, so callers can index
// [row][column] directly.
const uint8_t (&MaxLabel())[kLabelHeight][kLabelWidth] { return kLabels.max; }
const uint8_t (&MinLabel())[kLabelHeight][kLabelWidth] { return kLabels.min; }

}  // namespace vk
