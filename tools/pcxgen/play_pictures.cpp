// Pictures of the game tests and the stories, partly placed by hand: the
// squirrel's level as a tile map, the chess pieces, the pirate ship, the
// virus of the fairy tale; the brick game, the submarine and the pitch
// drawn as shapes.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "articles.h"
#include "inline_palette.h"
#include "sprite.h"

namespace art {

// Builds six small article pictures and appends them, named, to the caller's list. Each drawing
// function makes its own canvas, paints it from back to front and returns it, so the order of the
// calls is the layering: whatever is drawn later covers what lies beneath. Flat shapes are filled
// directly in shades taken from a hue and a brightness, while figures are character maps drawn at
// a whole-number scale through a list that gives each letter its colour. The drawings share no
// state beyond constants such as this ship map.
const std::array<std::string_view, 19> kPirateShip = {
    "............m",            //
    "............mFFFFF",       //
    "............mFFWFF",       //
    "............mFFFFF",       //
    ".....m......m",            //
    "....sssss...m",            //
    "...sssssss..ssssss",       //
    "...sSsssss.sssssssss",     //
    "..sSssssss.sSssssssss",    //
    "..sSssssss.sSssssssss",    //
    "..ssssssss.sSssssssss",    //
    "...sssssss.sssssssss",     //
    ".....m.....sssssssss",     //
    ".....m......m",            //
    "hhh..m......m.......hhh",  //
    ".hhhhhhhhhhhhhhhhhhhhh",   //
    ".hHyHHyHHkHHkHHkHHyHh",    //
    "..hhhhhhhhhhhhhhhhhhh",    //
    "...HHHHHHHHHHHHHHHHH",     //
};

namespace {

using namespace inl;

// Mókus Matyi: the first level as the game shows it, laid out tile by tile.
IndexedImage DrawSquirrelGame() {
  // Twenty by fourteen tiles of 8 pixels make 160 by 112, so the last column and the last row run
  // two pixels past this canvas.
  IndexedImage img = InlineCanvas(158, 110);
  // The loops below count 14 rows of 20 characters, so a change in the map's size must be made
  // there too. 'n' and 'e' have no case in the switch and show as sky; they only mark where the
  // nuts and the hedgehog are drawn afterwards from their own coordinates.
  constexpr std::string_view kLevel[] = {
      "....................",  //
      "....................",  //
      "...cc.........cc....",  //
      "..cccc.......cccc...",  //
      "..........n.n.......",  //
      "........BBBBBB......",  //
      ".LLL................",  //
      "LLLLL.........n.....",  //
      ".LLL.........BBB....",  //
      "..T.....?...........",  //
      "..T.................",  //
      "..T.........e.......",  //
      "####################",  //
      "####################",  //
  };
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 20; ++col) {
      const int x = col * 8, y = row * 8;
      const char t = kLevel[row][static_cast<size_t>(col)];
      // Painted for every tile first, because discs and trunks leave part of their cell open. It
      // also trims foliage from the left or upper neighbour that spills into this cell. The tone
      // sinks from 0.75 in row 0 to 0.49 in row 13.
      Fill(img, x, y, x + 7, y + 7, Tone(kCyanH, 0.75 - row * 0.02));  // sky
      switch (t) {
        case 'c': Disc(img, x + 4, y + 4, 4, kPure); break;
        case '#': {
          // Grass grows only where no earth lies directly above: row 12 gets it, row 13 does not.
          // The test for row 0 comes first so that row - 1 is never read there.
          const bool top = row == 0 || kLevel[row - 1][static_cast<size_t>(col)] != '#';
          Fill(img, x, y, x + 7, y + 7, Tone(kOrange, 0.35));
          // A dark speck whose column, 0 to 6, stays inside the tile and shifts from one tile to
          // the next; row 12, column 0 gives 36 % 7 = 1.
          Put(img, x + (row * 3 + col) % 7, y + 4, Tone(kOrange, 0.2));
          if (top) {
            Fill(img, x, y, x + 7, y + 2, Tone(kGreenH, 0.6));
            Put(img, x + 2, y + 3, Tone(kGreenH, 0.45));
            Put(img, x + 6, y + 3, Tone(kGreenH, 0.45));
          }
          break;
        }
        case 'B':
          Fill(img, x, y, x + 7, y + 7, Tone(kRedH, 0.45));
          Fill(img, x, y + 3, x + 7, y + 3, Tone(kSkin, 0.6));
          // The upright joint sits at pixel 3 in odd rows and at 7 in even ones, so the ledge in
          // row 5 differs from the one in row 8.
          Fill(img, x + (row % 2 ? 3 : 7), y, x + (row % 2 ? 3 : 7), y + 3, Tone(kSkin, 0.6));
          Fill(img, x, y + 7, x + 7, y + 7, Tone(kSkin, 0.6));
          break;
        case '?':
          Fill(img, x, y, x + 7, y + 7, Tone(kYellow, 0.7));
          Frame(img, x, y, x + 7, y + 7, Tone(kOrange, 0.3));
          DrawLabel(img, x, y - 4, "?", Tone(kOrange, 0.3));
          break;
        // Three greens, 0.4, 0.48 and 0.56, take turns along the diagonals, so touching leaves
        // stay distinct.
        case 'L': Disc(img, x + 4, y + 4, 5, Tone(kGreenH, 0.4 + ((row + col) % 3) * 0.08)); break;
        case 'T': Fill(img, x + 2, y, x + 5, y + 7, Tone(kOrange, 0.25)); break;
        default: break;
      }
    }
  // The nuts to collect and the hedgehog on patrol.
  const Ink nut[] = {{'o', Tone(kOrange, 0.15)}, {'n', Tone(kOrange, 0.5)}, {'h', Tone(kOrange, 0.75)}};
  // These column and row pairs repeat the 'n' marks of the map; move a nut in both places.
  for (const auto& [col, row] : {std::pair{10, 4}, std::pair{12, 4}, std::pair{14, 7}})
    DrawSprite(img, col * 8 + 1, row * 8 + 1, 1, {"..oo..", ".onno.", "onhnno", "onnnno", ".onno.", "..oo.."},
               {nut[0], nut[1], nut[2]});
  DrawSprite(img, 12 * 8 - 4, 11 * 8 - 2, 1,
             {"...k.k.k.k..", "..kGkGkGkGk.", ".kGGGGGGGGk.", "kGGGGGGGGwwk", "kGGGGGGGwkwk", ".kkGGGGGwwwo",
              "..kk.kk.kk.."},
             {{'k', Tone(kGray, 0.15)}, {'G', Tone(kOrange, 0.3)}, {'w', Tone(kSkin, 0.8)}, {'o', kInk}});
  // Matyi himself, mid-jump.
  DrawSprite(img, 5 * 8, 8 * 8 - 6, 1,
             {
                 "...........o.o..",  //
                 "...tttt...obbo..",  //
                 "..tTTTTt..obbbo.",  //
                 ".tTTttTTt.obkbbo",  //
                 ".tTt..tTt.obbbbw",  //
                 ".tTt..tTtobbbboo",  //
                 ".tTt.tTTobbbbo..",  //
                 "..tTtTTobbbbbo..",  //
                 "...tTTobbbwwbo..",  //
                 "....tobbbwwwbo..",  //
                 "....obbbbwwwbo..",  //
                 "....obbbbwwbbo..",  //
                 "....obbbbbbboo..",  //
                 ".....obbobbbo...",  //
                 ".....ooo.ooo....",  //
             },
             {{'o', Tone(kOrange, 0.12)},
              {'b', Tone(kOrange, 0.55)},
              {'t', Tone(kOrange, 0.2)},
              {'T', Tone(kOrange, 0.7)},
              {'w', Tone(kSkin, 0.95)},
              {'k', kInk}});
  // Comes last and covers pixel rows 0 to 12, which is why the map's first two tile rows are kept
  // empty.
  Fill(img, 0, 0, 157, 12, Tone(kBlueH, 0.2));
  DrawLabel(img, 2, -1, Mag("MOGYORÓ 12  ÉLET 3"), Tone(kYellow, 0.85));
  return img;
}

// A position from the chess test: the board from above, the pieces from the
// side, as the programs draw them.
IndexedImage DrawChess() {
  IndexedImage img = InlineCanvas(110, 110);
  Fill(img, 0, 0, 109, 109, Tone(kOrange, 0.2));
  // Row 0 is Black's back rank. An even sum is a light square, so the lower right corner, 7 + 7,
  // is light as the rules of chess demand.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      Fill(img, 7 + c * 12, 7 + r * 12, 18 + c * 12, 18 + r * 12,
           (r + c) % 2 ? Tone(kOrange, 0.45) : Tone(kSkin, 0.85));
  Frame(img, 6, 6, 103, 103, Tone(kOrange, 0.1));
  // The list does not own its rows. The arrays behind it live as long as the local constants
  // below, which are brace-initialised in place; a Piece returned from a function would point at
  // rows that are gone.
  struct Piece {
    std::initializer_list<std::string_view> rows;
  };
  const Piece king{{"...oo...", "..oooo..", "...oo...", ".oooooo.", ".offffo.", "..offo..", "..offo..",
                    ".offffo.", "oooooooo"}};
  const Piece queen{
      {"o..oo..o", "oo.oo.oo", ".offffo.", ".offffo.", "..offo..", "..offo..", ".offffo.", "oooooooo"}};
  const Piece rook{
      {"o.oo.o.o", "oooooooo", ".offffo.", ".offffo.", ".offffo.", ".offffo.", "offffffo", "oooooooo"}};
  const Piece knight{{"..oo....", ".offoo..", "offfffo.", "offofffo", ".oo.offo", "...offfo", "..offffo",
                      ".offfffo", "oooooooo"}};
  const Piece bishop{
      {"...oo...", "..offo..", ".offofo.", ".offffo.", "..offo..", "..offo..", ".offffo.", "oooooooo"}};
  const Piece pawn{{"...oo...", "..offo..", "..offo..", "...oo...", "..offo..", ".offffo.", "oooooooo"}};
  // Pieces are 7 to 9 rows tall, so the height is subtracted to stand them all on one base line,
  // two pixels above the lower edge of their square. In row 7 the king's nine rows cover y 92 to
  // 100 of a square spanning 91 to 102.
  const auto put = [&](const Piece& p, int col, int row, bool white) {
    const int h = static_cast<int>(p.rows.size());
    DrawSprite(img, 9 + col * 12, 17 + row * 12 - h, 1, p.rows,
               {{'o', white ? Tone(kGray, 0.2) : kInk}, {'f', white ? kPure : Tone(kGray, 0.3)}});
  };
  // Column 6, row 7 is g1; with the rook beside it on f1 this is a castled king.
  put(king, 6, 7, true);
  put(rook, 5, 7, true);
  put(queen, 3, 4, true);
  put(knight, 5, 5, true);
  for (int c : {0, 1, 5, 6, 7}) put(pawn, c, c == 5 ? 5 : 6, true);
  put(king, 6, 0, false);
  put(rook, 3, 0, false);
  put(bishop, 2, 3, false);
  put(knight, 2, 2, false);
  for (int c : {0, 1, 5, 6, 7}) put(pawn, c, c == 1 ? 2 : 1, false);
  return img;
}

// Kalózok öble: the ship in the bay at dusk.
IndexedImage DrawPirateShip() {
  IndexedImage img = InlineCanvas(142, 110);
  for (int y = 0; y < 70; ++y) Fill(img, 0, y, 141, y, Tone(kOrange, 0.75 - y / 70.0 * 0.45));
  // The sun reaches down to y 74, but the sea starts at 70 and is painted afterwards, so it
  // appears to be half sinking.
  Sphere(img, 110, 60, 14,
         [](double lit, double, double, double) { return Tone(kYellow, 0.75 + lit * 0.25); });
  // The waves grow towards the viewer: the swing around 0.3 is about 0.04 at the horizon and 0.15
  // at the bottom edge.
  for (int y = 70; y < 110; ++y)
    for (int x = 0; x < 142; ++x)
      Put(img, x, y, Tone(kBlueH, 0.3 + 0.12 * std::sin(x * 0.3 + y * 1.7) * ((y - 70) / 40.0 + 0.3)));
  // As wide as the sun. One pixel in five is lit on every third row, and the pattern shifts from
  // row to row: x 97 at y 72, then x 100 at y 75.
  for (int x = 96; x < 124; ++x)  // the sun's path on the water
    for (int y = 72; y < 110; y += 3)
      if ((x * 7 + y * 3) % 5 == 0) Put(img, x, y, Tone(kYellow, 0.8));
  // Nineteen rows at scale 3 end at y 76, below the waterline at 70, so the ship must follow the
  // sea for its hull to sit in the water.
  DrawSprite(img, 12, 20, 3, kPirateShip,
             {{'m', Tone(kOrange, 0.15)},
              {'F', kInk},
              {'W', kPure},
              {'s', Tone(kSkin, 0.9)},
              {'S', Tone(kSkin, 0.65)},
              {'h', Tone(kOrange, 0.3)},
              {'H', Tone(kOrange, 0.18)},
              {'y', Tone(kYellow, 0.85)},
              {'k', kInk}});
  return img;
}

// The virus of the fairy tale, grinning with its one eye.
IndexedImage DrawVirus() {
  IndexedImage img = InlineCanvas(110, 94);
  Rng rng(404);
  // The random test stands before the column test, so a number is drawn for every pixel; swapping
  // them would change the pattern. Columns 4 and 5 of each six stay dark, which separates the
  // strips of digits.
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 110; ++x)  // the screen it crawls out of: green digits
      if (rng.Below(9) == 0 && x % 6 < 4) Put(img, x, y, Tone(kGreenH, 0.2 + rng.Unit() * 0.2));
  // Twenty by 22 cells at scale 4 give 80 by 88 pixels, centred on the canvas; scale 5 would be
  // too tall.
  DrawSprite(img, 15, 3, 4,
             {
                 "....k..........k....",  //
                 ".....k...kk...k.....",  //
                 "..k...k.kkkk.k...k..",  //
                 "...k.kkggggggkk.k...",  //
                 "....kggggggggggk....",  //
                 "...kgggGGGGGGgggk...",  //
                 "k.kggGGGGGGGGGGggk.k",  //
                 ".kggGGeeeeeeeeGGggk.",  //
                 ".kgGGGeeekkeeeGGGgk.",  //
                 "kggGGGeekkkkeeGGGggk",  //
                 "kggGGGGeeeeeeGGGGggk",  //
                 "kggGGGGGGGGGGGGGGggk",  //
                 "kgGGGGGGGGGGGGGGGGgk",  //
                 ".kggGGrrrrrrrrGGggk.",  //
                 ".kggGrwrwrrwrwrGggk.",  //
                 "k.kgGGrrrrrrrrGGgk.k",  //
                 "...kggGGGGGGGGggk...",  //
                 "....kggggggggggk....",  //
                 "...k.kkggggggkk.k...",  //
                 "..k...k.kkkk.k...k..",  //
                 ".....k...kk...k.....",  //
                 "....k..........k....",  //
             },
             {{'k', Tone(kPurple, 0.2)},
              {'g', Tone(kPurple, 0.45)},
              {'G', Tone(kPurple, 0.65)},
              {'e', kPure},
              {'r', Tone(kRedH, 0.3)},
              {'w', kPure}});
  return img;
}

// Tégla Túra: the bat, the ball, the wall with a hole knocked in it.
IndexedImage DrawBricks() {
  IndexedImage img = InlineCanvas(126, 94);
  Fill(img, 0, 0, 125, 93, Tone(kBlueH, 0.12));
  const Hue rows[] = {kRedH, kOrange, kYellow, kGreenH, kCyanH};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 8; ++c) {
      // Leaves out eight of the forty bricks, the gap narrowing upwards to a single brick in row
      // 2.
      if ((r >= 3 && c >= 2 && c <= 4) || (r == 4 && c == 5) || (r == 2 && c == 3)) continue;  // the hole
      // The pitch is one pixel more than the brick each way, 15 against 14 and 7 against 6, which
      // leaves the dark joints.
      const int x = 3 + c * 15, y = 10 + r * 7;
      Fill(img, x, y, x + 13, y + 5, Tone(rows[r], 0.6));
      Fill(img, x, y, x + 13, y, Tone(rows[r], 0.85));
      Fill(img, x, y + 5, x + 13, y + 5, Tone(rows[r], 0.35));
    }
  Fill(img, 0, 0, 1, 93, Tone(kGray, 0.6));
  Fill(img, 124, 0, 125, 93, Tone(kGray, 0.6));
  Fill(img, 0, 0, 125, 1, Tone(kGray, 0.6));
  // Six dots from beside the ball up to (42, 45), just under the hole, so the ball seems to come
  // from there.
  for (int k = 0; k < 6; ++k) Put(img, 62 - k * 4, 70 - k * 5, Tone(kGray, 0.3 + k * 0.05));  // its track
  Disc(img, 64, 68, 2, kPure);
  Fill(img, 48, 84, 78, 88, Tone(kGray, 0.75));
  Fill(img, 48, 84, 51, 88, Tone(kRedH, 0.6));
  Fill(img, 75, 84, 78, 88, Tone(kRedH, 0.6));
  return img;
}

// Mélytengeri Expedíció: the submarine's lamp in the deep, a diver's
// treasure below.
IndexedImage DrawSubmarine() {
  IndexedImage img = InlineCanvas(158, 94);
  for (int y = 0; y < 94; ++y) Fill(img, 0, y, 157, y, Tone(kBlueH, 0.35 - y / 94.0 * 0.3));
  for (int y = 30; y < 94; ++y)  // the lamp's cone
    for (int x = 0; x < 158; ++x) {
      // The cone opens downwards from (48, 34) and leans slightly left. Twenty pixels down, its
      // middle is at x 46 and it reaches 11 pixels to either side. One pixel in four is skipped to
      // let the water show through.
      const double dx = x - 48.0, dy = y - 34.0;
      if (dy > 0 && std::abs(dx + dy * 0.1) < dy * 0.55 && (x * 5 + y * 3) % 4 != 0)
        Put(img, x, y, Tone(kCyanH, 0.45 - dy / 200.0));
    }
  for (int x = 0; x < 158; ++x) {  // the sea bed
    // The two waves together stay within 5 pixels of 84, so the bed always has some depth above
    // row 93. Being painted after the cone, it stops the light.
    const int top = 84 + static_cast<int>(3 * std::sin(x * 0.07) + 2 * std::sin(x * 0.23));
    Fill(img, x, top, x, 93, Tone(kSkin, 0.3 + (x % 5 == 0 ? 0.05 : 0)));
  }
  Fill(img, 36, 78, 52, 86, Tone(kOrange, 0.35));  // the chest
  Fill(img, 36, 78, 52, 79, Tone(kOrange, 0.55));
  Fill(img, 43, 81, 45, 83, Tone(kYellow, 0.85));
  for (int k = 0; k < 5; ++k) {  // weed
    // Each stalk is 3 pixels taller than the last and rooted at y 86; k also shifts the sine, so
    // they do not sway in step.
    const int bx = 100 + k * 11;
    for (int y = 0; y < 18 + k * 3; ++y)
      Put(img, bx + static_cast<int>(std::sin(y * 0.4 + k) * 2), 86 - y, Tone(kGreenH, 0.35));
  }
  // The hull: a yellow capsule with portholes, the tower and the screw.
  for (int y = 14; y <= 34; ++y)
    for (int x = 40; x <= 126; ++x) {
      // The fourth power along the length gives blunt ends: 30 pixels from the middle the hull
      // still has 0.87 of its half height, where an ellipse would have 0.72.
      const double nx = (x - 83) / 43.0, ny = (y - 24) / 10.0;
      if (nx * nx * nx * nx + ny * ny > 1) continue;
      Put(img, x, y, Tone(kYellow, 0.7 - ny * 0.25));
    }
  Fill(img, 76, 6, 96, 14, Tone(kYellow, 0.55));
  Fill(img, 84, 2, 86, 6, Tone(kGray, 0.5));
  for (int k = 0; k < 3; ++k) {
    // The dark disc goes first, so that the smaller one leaves a rim one pixel wide.
    Disc(img, 64 + k * 16, 24, 3, Tone(kGray, 0.2));
    Disc(img, 64 + k * 16, 24, 2, Tone(kCyanH, 0.6));
  }
  Fill(img, 127, 20, 129, 28, Tone(kGray, 0.4));
  Fill(img, 130, 17, 132, 31, Tone(kGray, 0.6));
  Disc(img, 42, 30, 2, kPure);  // the lamp
  for (int k = 0; k < 6; ++k)
    Disc(img, 140 - k * 3, 12 - k * 2, k % 2 ? 1 : 0, Tone(kCyanH, 0.8));  // bubbles
  return img;
}

}  // namespace

// Adds to the end of the list and keeps what is already there. The drawing functions are local to
// this file, so a new picture needs its line here to be seen at all.
void AddPlayPictures(std::vector<Picture>& out) {
  out.push_back({"MOKUS.PCX", PictureUse::kInline, DrawSquirrelGame()});
  out.push_back({"SAKK.PCX", PictureUse::kInline, DrawChess()});
  out.push_back({"KALOZ.PCX", PictureUse::kInline, DrawPirateShip()});
  out.push_back({"VIRUS.PCX", PictureUse::kInline, DrawVirus()});
  out.push_back({"TEGLA.PCX", PictureUse::kInline, DrawBricks()});
  out.push_back({"TENGER.PCX", PictureUse::kInline, DrawSubmarine()});
}

}  // namespace art
