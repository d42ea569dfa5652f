// Pictures placed pixel by pixel: the PC case of the hardware pages, the
// mouse of the mouse test and the portrait of the interview. Each sprite is
// shown at four times its size, as a painter's fat pixels.
#include "articles.h"
#include "inline_palette.h"
#include "sprite.h"

namespace art {

namespace {

using namespace inl;

// A beige minitower: two 5.25" bays (a drive and a blank cover), a 3.5"
// drive, the turbo display, the LEDs, turbo and reset, the power switch.
IndexedImage DrawPcCase() {
  // The sprite is 24 cells wide and 30 high, so at scale 4 it measures 96 by 120 and leaves 7
  // pixels free on the left and right.
  IndexedImage img = InlineCanvas(110, 126);
  // A dark blue backdrop that brightens slightly downwards, from 0.05 at the top to about 0.17 at
  // the bottom row.
  for (int y = 0; y < 126; ++y) Fill(img, 0, y, 109, y, Tone(kBlueH, 0.05 + y / 126.0 * 0.12));
  // Drawn before the case, which covers most of it. The case ends at x 102 and y 121, so the
  // shadow shows as a strip below and a stub reaching x 107 on the right.
  for (int x = 10; x < 108; ++x) Fill(img, x, 120, x, 123, Tone(kGray, 0.08));  // its shadow
  // Each letter in the rows picks its colour from the legend after them, so a new letter needs an
  // entry there. '.' has none and marks the cells outside the case's outline. 'l' along the top
  // and left and 'd' along the right and bottom light the case from the upper left. 's' colours
  // the drive buttons as well as turbo and reset, so changing its tone changes them all.
  DrawSprite(img, 7, 2, 4,
             {
                 "..kkkkkkkkkkkkkkkkkkkk..",  //
                 ".kllllllllllllllllllllk.",  //
                 ".klwwwwwwwwwwwwwwwwwwdk.",  //
                 ".klwkkkkkkkkkkkkkkkkwdk.",  //
                 ".klwkbbbbbbbbbbbbbbkwdk.",  //
                 ".klwkbffffffffffffbkwdk.",  //
                 ".klwkbbbbbbbbbbbsbbkwdk.",  //
                 ".klwkkkkkkkkkkkkkkkkwdk.",  //
                 ".klwwwwwwwwwwwwwwwwwwdk.",  //
                 ".klwkkkkkkkkkkkkkkkkwdk.",  //
                 ".klwkddddddddddddddkwdk.",  //
                 ".klwkdwwwwwwwwwwwwdkwdk.",  //
                 ".klwkddddddddddddddkwdk.",  //
                 ".klwkkkkkkkkkkkkkkkkwdk.",  //
                 ".klwwwwwwwwwwwwwwwwwwdk.",  //
                 ".klwwwwkkkkkkkkkkwwwwdk.",  //
                 ".klwwwwkffffffffkwwwwdk.",  //
                 ".klwwwwkkkkkkksskwwwwdk.",  //
                 ".klwwwwwwwwwwwwwwwwwwdk.",  //
                 ".klwwkkkkkkkkwwwwwwwwdk.",  //
                 ".klwwkRRkRRkkwgwywrwwdk.",  //
                 ".klwwkRkkRkkkwwwwwwwwdk.",  //
                 ".klwwkRRkRRkkwwwwwwwwdk.",  //
                 ".klwwkkkkkkkkwwwwwwwwdk.",  //
                 ".klwwwwwwwwwwwwwwwwwwdk.",  //
                 ".klwwwsswwsswwwwwPPPwdk.",  //
                 ".klwwwwwwwwwwwwwwPPPwdk.",  //
                 ".klwdwdwdwdwdwdwdwdwwdk.",  //
                 ".kddddddddddddddddddddk.",  //
                 "..kkkkkkkkkkkkkkkkkkkk..",  //
             },
             {{'k', Tone(kGray, 0.12)},
              {'l', Tone(kSkin, 0.97)},
              {'w', Tone(kSkin, 0.8)},
              {'d', Tone(kSkin, 0.55)},
              {'b', Tone(kGray, 0.35)},
              {'f', kInk},
              {'s', Tone(kGray, 0.6)},
              {'R', Tone(kRedH, 0.75)},
              {'g', Tone(kGreenH, 0.8)},
              {'y', Tone(kYellow, 0.8)},
              {'r', Tone(kRedH, 0.6)},
              {'P', Tone(kGray, 0.45)}});
  return img;
}

// A two-button mouse from above, its cable running off the top.
IndexedImage DrawMouse() {
  // Twenty cells at scale 4 make 80 pixels, again with 7 free on each side; the 26 rows fill y
  // 2..105.
  IndexedImage img = InlineCanvas(94, 110);
  for (int y = 0; y < 110; ++y)  // the mouse mat, blue with a darker edge
    for (int x = 0; x < 94; ++x) {
      // The darker border is three pixels wide on every side: x 0..2 and 91..93, y 0..2 and
      // 107..109.
      const bool edge = x < 3 || y < 3 || x > 90 || y > 106;
      // The remainder test lightens every eleventh pixel of a row from 0.35 to 0.39, and each row
      // shifts the pattern two pixels left: x 5, 16, 27 in row 3, then 3, 14, 25 in row 4. The mat
      // gets a weave without random numbers.
      Put(img, x, y, Tone(kBlueH, edge ? 0.2 : 0.35 + ((x * 7 + y * 3) % 11 == 0 ? 0.04 : 0)));
    }
  // The sprite starts at y 2, so this stub carries the cable up to the picture's edge. It has the
  // same tone as the sprite's 'c' cells, which span x 43..50, and should change together with
  // them.
  for (int y = 0; y < 6; ++y) Fill(img, 45, y, 48, y, Tone(kGray, 0.2));  // the cable from the top
  // The 'k' columns in the middle and the full 'k' row below them separate the two buttons from
  // the body. Highlights 'l' sit on the left and shade 'd' on the right, as on the PC case.
  DrawSprite(img, 7, 2, 4,
             {
                 ".........cc.........",  //
                 ".........cc.........",  //
                 ".........cc.........",  //
                 ".....kkkkkkkkkk.....",  //
                 "...kkwwwwkkwwwwkk...",  //
                 "..kwwwwwwkkwwwwwwk..",  //
                 ".kwlllwwwkkwwwdddwk.",  //
                 ".kwlwwwwwkkwwwwwdwk.",  //
                 "kwlwwwwwwkkwwwwwwdwk",  //
                 "kwlwwwwwwkkwwwwwwdwk",  //
                 "kwwwwwwwwkkwwwwwwwwk",  //
                 "kkkkkkkkkkkkkkkkkkkk",  //
                 "kwwwwwwwwwwwwwwwwwwk",  //
                 "kwlwwwwwwwwwwwwwwdwk",  //
                 "kwlwwwwwwwwwwwwwwdwk",  //
                 "kwwwwwwwwwwwwwwwwdwk",  //
                 "kwwwwwwwwwwwwwwwwwwk",  //
                 "kwwwwwwwwwwwwwwwwwwk",  //
                 "kwwwwwwwwwwwwwwwwwwk",  //
                 "kwwwwwwwwwwwwwwwwwwk",  //
                 "kdwwwwwwwwwwwwwwwwdk",  //
                 ".kdwwwwwwwwwwwwwwdk.",  //
                 ".kddwwwwwwwwwwwwddk.",  //
                 "..kdddwwwwwwwwdddk..",  //
                 "...kkddddddddddkk...",  //
                 ".....kkkkkkkkkk.....",  //
             },
             {{'c', Tone(kGray, 0.2)},
              {'k', Tone(kGray, 0.1)},
              {'w', Tone(kGray, 0.82)},
              {'l', kPure},
              {'d', Tone(kGray, 0.6)}});
  return img;
}

// The coder of the interview: glasses, a mop of hair, a T-shirt with his
// group's sign, lit blue from the monitor beside him.
IndexedImage DrawPortrait() {
  IndexedImage img = InlineCanvas(110, 126);
  // The glow grows to the right and fades downwards: at x 109 the tone is about 0.36 in the top
  // row and 0.17 in the bottom one. Up to x 30 it stays at 0.06; without the max the left edge
  // would fall below zero.
  for (int y = 0; y < 126; ++y)
    for (int x = 0; x < 110; ++x)  // the glow of the monitor from the right
      Put(img, x, y, Tone(kBlueH, 0.06 + 0.3 * std::max(0.0, (x - 30) / 80.0) * (1 - y / 200.0)));
  // The 24 by 23 cells land on x 7..102 and y 14..105, leaving backdrop above the hair and below
  // the shirt. Only the backdrop follows the glow; the figure has one flat tone per letter, and
  // the bright cyan 'e' in the glasses suggests the screen's light. 'd' is shared by the nose, the
  // neck and the shadow beside the face.
  DrawSprite(img, 7, 14, 4,
             {
                 "........hhhhhhhh........",  //
                 "......hhHHHHHHHHhh......",  //
                 ".....hHHHHHHHHHHHHh.....",  //
                 "....hHHhhHHHHHHhhHHh....",  //
                 "....hhhhhhhhhhhhhhhh....",  //
                 "....hhSSSSSSSSSSSShh....",  //
                 "....hsSSSSSSSSSSSSsh....",  //
                 "...dhsSSSSSSSSSSSSshd...",  //
                 "...dsggggggSSggggggsd...",  //
                 "...dsgeepeggggepeegsd...",  //
                 "...dsggggggSSggggggsd...",  //
                 "....sSSSSSSSSSSSSSSs....",  //
                 "....sSSSSSSddSSSSSSs....",  //
                 "....sSSSSSddddSSSSSs....",  //
                 ".....sSSSSSSSSSSSSs.....",  //
                 ".....sSSSmmmmmmSSSs.....",  //
                 "......sSSSSSSSSSSs......",  //
                 ".......ssSSSSSSss.......",  //
                 "........dddddddd........",  //
                 "....ttttTTddddTTtttt....",  //
                 "..ttttTTTTTTTTTTTTtttt..",  //
                 ".tttTTTTTTTTTTTTTTTTttt.",  //
                 "ttttTTTTTyyyyyyTTTTTtttt",  //
             },
             {{'h', Tone(kOrange, 0.18)},
              {'H', Tone(kOrange, 0.32)},
              {'S', Tone(kSkin, 0.7)},
              {'s', Tone(kSkin, 0.5)},
              {'d', Tone(kSkin, 0.38)},
              {'g', Tone(kGray, 0.12)},
              {'e', Tone(kCyanH, 0.9)},
              {'p', kInk},
              {'m', Tone(kRedH, 0.4)},
              {'t', Tone(kRedH, 0.25)},
              {'T', Tone(kRedH, 0.38)},
              {'y', Tone(kYellow, 0.8)}});
  return img;
}

}  // namespace

// Appends to the caller's list and leaves earlier entries alone. As kInline pictures these must
// pass the rule in CheckPictures that only colours 110..255 appear, so backdrops and legends take
// their colours from the inline palette instead of bare index numbers.
void AddHandPictures(std::vector<Picture>& out) {
  out.push_back({"PCHAZ.PCX", PictureUse::kInline, DrawPcCase()});
  out.push_back({"EGER.PCX", PictureUse::kInline, DrawMouse()});
  out.push_back({"PORTRE.PCX", PictureUse::kInline, DrawPortrait()});
}

}  // namespace art
