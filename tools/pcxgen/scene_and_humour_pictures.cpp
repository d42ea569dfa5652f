// Pictures for the scene pages, the humour pages and the dungeon guides:
// the graphic artist and the dungeon's monster placed by hand, a demo's
// copper bars and scroller, the Amiga beside the PC, the error box of the
// humour page and the ten commandments' stone tablets.
#include <algorithm>
#include <cmath>

#include "articles.h"
#include "inline_palette.h"
#include "sprite.h"

namespace art {

namespace {

using namespace inl;

// The graphic artist of the interview: long hair, headphones round her
// neck, before a canvas of colour swatches.
IndexedImage DrawArtist() {
  IndexedImage img = InlineCanvas(110, 110);
  const Hue swatches[] = {kRedH, kOrange, kYellow, kGreenH, kCyanH, kBlueH, kPurple};
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 110; ++x) Put(img, x, y, Tone(swatches[(x / 16 + y / 16) % 7], 0.25));
  DrawSprite(img, 7, 14, 4,
             {
                 "......hhhhhhhhhhhh......",  //
                 "....hhHHHHHHHHHHHHhh....",  //
                 "...hHHHHHHHHHHHHHHHHh...",  //
                 "..hHHHhhhhhhhhhhhhHHHh..",  //
                 "..hHhhSSSSSSSSSSSShhHh..",  //
                 "..hHhSSSSSSSSSSSSSShHh..",  //
                 ".hHHhSSSSSSSSSSSSSShHHh.",  //
                 ".hHhsSSSSSSSSSSSSSSshHh.",  //
                 ".hHhseekSSSSSSSSkeeshHh.",  //
                 ".hHhsSeeSSSSSSSSeeSshHh.",  //
                 ".hHhsSSSSSSSSSSSSSSshHh.",  //
                 ".hHhsSSSSSddddSSSSSshHh.",  //
                 ".hHhhsSSSSSddSSSSSshhHh.",  //
                 ".hHHhsSSSmmmmmmSSSshHHh.",  //
                 ".hHHhhsSSSSSSSSSSshhHHh.",  //
                 ".hHHhhhssSSSSSSsshhhHHh.",  //
                 ".hHHhh.pddddddddp.hhHHh.",  //
                 "hHHHhh..pddddddp..hhHHHh",  //
                 "hHHhh.ccccddddcccc.hhHHh",  //
                 "hHhh.cttcttttttcttc.hhHh",  //
                 "hhh.ctttTTTTTTTTtttc.hhh",  //
                 "..cctttTTTTTTTTTTtttcc..",  //
                 ".ttttTTTTTTTTTTTTTTtttt.",  //
             },
             {{'h', Tone(kRedH, 0.22)},
              {'H', Tone(kRedH, 0.36)},
              {'S', Tone(kSkin, 0.72)},
              {'s', Tone(kSkin, 0.52)},
              {'d', Tone(kSkin, 0.4)},
              {'p', Tone(kSkin, 0.4)},
              {'e', Tone(kGreenH, 0.55)},
              {'k', kInk},
              {'m', Tone(kRedH, 0.5)},
              {'c', Tone(kGray, 0.2)},
              {'t', Tone(kGreenH, 0.3)},
              {'T', Tone(kGreenH, 0.45)}});
  return img;
}

// The horned thing of the dungeon's lowest level, in its torchlight.
IndexedImage DrawMonster() {
  IndexedImage img = InlineCanvas(110, 94);
  for (int y = 0; y < 94; ++y)  // the dungeon wall, brick by brick
    for (int x = 0; x < 110; ++x) {
      const bool joint = y % 10 == 0 || (x + (y / 10 % 2) * 8) % 16 == 0;
      const double torch = std::exp(-std::hypot(x - 55.0, y - 40.0) / 60.0);
      Put(img, x, y, Tone(kGray, (joint ? 0.08 : 0.18) + torch * 0.25));
    }
  DrawSprite(img, 7, 8, 4,
             {
                 "..k..................k..",  //
                 "..kk......kkkk......kk..",  //
                 "...kk....kHHHHk....kk...",  //
                 "...kHk..kHHHHHHk..kHk...",  //
                 "....kHkkHHHHHHHHkkHk....",  //
                 ".....kHHHHHHHHHHHHk.....",  //
                 "....kHHHHHHHHHHHHHHk....",  //
                 "...kHHHyyyHHHHyyyHHHk...",  //
                 "...kHHyyrkyHHykryyHHk...",  //
                 "..kHHHHyyyHHHHyyyHHHHk..",  //
                 "..kHHHHHHHHHHHHHHHHHHk..",  //
                 ".kHHHHHHHHHHHHHHHHHHHHk.",  //
                 ".kHHHwHwHwHwwHwHwHwHHHk.",  //
                 ".kHHHwwwwwwwwwwwwwwHHHk.",  //
                 ".kHHHHHHHHHHHHHHHHHHHHk.",  //
                 "..kHHHHHHHHHHHHHHHHHHk..",  //
                 "..kkHHHHHHHHHHHHHHHHkk..",  //
                 ".kHkkHHHkkkkkkkkHHHkkHk.",  //
                 "kHHk.kHHk......kHHk.kHHk",  //
                 "kkk..kkkk......kkkk..kkk",  //
             },
             {{'k', Tone(kGreenH, 0.12)},
              {'H', Tone(kGreenH, 0.4)},
              {'y', Tone(kYellow, 0.85)},
              {'r', Tone(kRedH, 0.6)},
              {'w', Tone(kGray, 0.92)}});
  return img;
}

// What a demo puts on the screen: copper bars, a sine scroller, stars.
IndexedImage DrawDemoScreen() {
  IndexedImage img = InlineCanvas(142, 94);
  Rng rng(1994);
  Stars(img, rng, 40);
  const Hue bars[] = {kRedH, kYellow, kGreenH, kCyanH, kPurple};
  for (int b = 0; b < 5; ++b) {
    const int centre = 14 + b * 11 + static_cast<int>(6 * std::sin(b * 1.3));
    for (int d = -4; d <= 4; ++d)
      Fill(img, 0, centre + d, 141, centre + d, Tone(bars[b], 0.9 - std::abs(d) * 0.16));
  }
  const char* text = "VORNIKAL 14";
  for (int i = 0; text[i]; ++i) {
    const char ch[2] = {text[i], 0};
    const int x = 4 + i * 12, y = 64 + static_cast<int>(std::lround(7 * std::sin(i * 0.7)));
    DrawLabel(img, x, y, ch, Tone(kCyanH, 0.95), TextStyle{1, 8, Tone(kBlueH, 0.3), -1});
  }
  return img;
}

// The two rivals side by side: the keyboard computer with its disk drive
// on the side, and the tower PC with its monitor.
IndexedImage DrawAmigaAndPc() {
  IndexedImage img = InlineCanvas(158, 94);
  for (int y = 0; y < 94; ++y) Fill(img, 0, y, 157, y, Tone(kBlueH, 0.08 + y / 94.0 * 0.1));
  // The keyboard computer: a wedge, its keys, the drive slot on the right.
  for (int y = 52; y < 82; ++y) {
    const int inset = std::max(0, 62 - y) * 2;
    Fill(img, 4 + inset / 4, y, 78, y, Tone(kSkin, 0.85 - (y - 52) * 0.006));
  }
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 11; ++k)
      Fill(img, 10 + k * 5 + row, 58 + row * 5, 13 + k * 5 + row, 61 + row * 5, Tone(kSkin, 0.6));
  Fill(img, 68, 66, 76, 67, kInk);
  Fill(img, 4, 82, 78, 84, Tone(kGray, 0.2));
  Fill(img, 10, 50, 30, 51, Tone(kRedH, 0.6));
  Fill(img, 31, 50, 50, 51, Tone(kBlueH, 0.6));
  // Its monitor: a small screen with the bouncing ball's checker.
  Fill(img, 14, 8, 66, 46, Tone(kSkin, 0.75));
  for (int y = 12; y < 42; ++y)
    for (int x = 18; x < 62; ++x)
      Put(img, x, y, ((x / 5 + y / 5) % 2) ? Tone(kPurple, 0.5) : Tone(kGray, 0.8));
  Sphere(img, 40, 26, 9, [](double lit, double nx, double ny, double) {
    return (static_cast<int>((nx + 1) * 3) + static_cast<int>((ny + 1) * 3)) % 2
               ? Tone(kRedH, 0.3 + lit * 0.6)
               : Tone(kGray, 0.4 + lit * 0.6);
  });
  DrawLabelCentred(img, 78, 92, 30, "VS", Tone(kYellow, 0.9));
  // The PC: a tower and its grey monitor.
  Fill(img, 130, 20, 152, 84, Tone(kGray, 0.7));
  Frame(img, 130, 20, 152, 84, Tone(kGray, 0.35));
  for (int k = 0; k < 3; ++k) Fill(img, 134, 26 + k * 8, 148, 30 + k * 8, Tone(kGray, 0.45));
  Disc(img, 141, 72, 2, Tone(kGreenH, 0.8));
  Fill(img, 96, 24, 128, 54, Tone(kGray, 0.75));
  Fill(img, 100, 28, 124, 48, Tone(kBlueH, 0.35));
  for (int r = 0; r < 4; ++r)
    Fill(img, 102, 30 + r * 5, 102 + 8 + (r * 7) % 12, 31 + r * 5, Tone(kGray, 0.85));
  Fill(img, 106, 55, 118, 60, Tone(kGray, 0.6));
  Fill(img, 94, 78, 128, 84, Tone(kGray, 0.6));  // its keyboard
  return img;
}

// The error box the humour page rewrites: a text-mode window on blue.
IndexedImage DrawErrorBox() {
  IndexedImage img = InlineCanvas(158, 78);
  Fill(img, 0, 0, 157, 77, Tone(kBlueH, 0.4));
  Fill(img, 12, 10, 153, 73, kInk);  // its shadow
  Fill(img, 6, 4, 147, 67, Tone(kGray, 0.75));
  Frame(img, 9, 7, 144, 64, Tone(kGray, 0.15));
  Frame(img, 11, 9, 142, 62, Tone(kGray, 0.15));
  Fill(img, 50, 4, 104, 12, Tone(kRedH, 0.5));
  DrawLabelCentred(img, 6, 147, -3, "HIBA", kPure);
  DrawLabel(img, 16, 14, Mag("Nincs lemez az"), Tone(kGray, 0.1));
  DrawLabel(img, 16, 28, Mag("A: meghajtóban"), Tone(kGray, 0.1));
  const char* buttons[] = {"Mégse", "Újra", "Hiba"};
  for (int k = 0; k < 3; ++k) {
    const int x = 16 + k * 44;
    Fill(img, x, 46, x + 38, 58, k == 1 ? Tone(kGreenH, 0.5) : Tone(kGray, 0.5));
    DrawLabelCentred(img, x, x + 38, 44, Mag(buttons[k]), k == 1 ? kPure : Tone(kGray, 0.1));
  }
  return img;
}

// The ten commandments of the computer owner, on two stone tablets.
IndexedImage DrawTablets() {
  IndexedImage img = InlineCanvas(126, 94);
  for (int y = 0; y < 94; ++y) Fill(img, 0, y, 125, y, Tone(kOrange, 0.55 + y / 94.0 * 0.25));
  Rng rng(10);
  for (int t = 0; t < 2; ++t) {
    const int x0 = 8 + t * 58;
    for (int y = 6; y < 90; ++y)
      for (int x = x0; x < x0 + 52; ++x) {
        const double top =
            y - 6 < 26 ? 26 - std::sqrt(std::max(0.0, 26.0 * 26 - (x - x0 - 26.0) * (x - x0 - 26.0))) : 0;
        if (y - 6 < top) continue;
        Put(img, x, y, Tone(kGray, 0.5 + (rng.Below(5) - 2) * 0.02 - (x - x0) * 0.003));
      }
    const char* numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    for (int k = 0; k < 5; ++k)
      DrawLabelCentred(img, x0, x0 + 51, 12 + k * 14, numerals[t * 5 + k], Tone(kGray, 0.15),
                       TextStyle{1, 7, Tone(kGray, 0.7), -1});
  }
  return img;
}

}  // namespace

void AddSceneAndHumourPictures(std::vector<Picture>& out) {
  out.push_back({"GRAFIKUS.PCX", PictureUse::kInline, DrawArtist()});
  out.push_back({"SZORNY.PCX", PictureUse::kInline, DrawMonster()});
  out.push_back({"DEMO.PCX", PictureUse::kInline, DrawDemoScreen()});
  out.push_back({"AMIGA.PCX", PictureUse::kInline, DrawAmigaAndPc()});
  out.push_back({"HIBA.PCX", PictureUse::kInline, DrawErrorBox()});
  out.push_back({"TABLA.PCX", PictureUse::kInline, DrawTablets()});
}

}  // namespace art
