// The eight bottom-bar buttons, released and pressed, and the palette they
// share with the menu frame.
#include "buttons.h"

#include "iface_palette.h"

namespace art {

// Corners are inclusive, so a width is x2 - x1 + 1: the first button is 36 by 35 pixels. Button n
// sits at index n - 1, and DrawButton takes its image size from here.
const ButtonPlace kButtonPlaces[8] = {
    {20, 427, 55, 461},   {66, 430, 105, 460},  {114, 425, 203, 464}, {214, 423, 319, 462},
    {330, 426, 415, 472}, {424, 426, 527, 464}, {538, 427, 567, 462}, {574, 427, 631, 464},
};

namespace ui {

// Clears the whole palette before filling it, so a caller's own colours must be set afterwards.
// Each ramp runs from its dark end to its light end.
void LoadInterfacePalette(IndexedImage& img) {
  img.palette.fill(0);
  Ramp(img, kSteel, kSteelCount, {10, 12, 24}, {206, 214, 232});
  Ramp(img, kGold, kGoldCount, {70, 34, 4}, {255, 244, 160});
  Ramp(img, kRed, kRedCount, {44, 4, 4}, {255, 130, 110});
  Ramp(img, kGreen, kGreenCount, {4, 34, 8}, {150, 255, 150});
  Ramp(img, kBlue, kBlueCount, {2, 4, 30}, {110, 170, 255});
  Ramp(img, kCyan, kCyanCount, {0, 24, 34}, {190, 255, 255});
  Ramp(img, kGrey, kGreyCount, {40, 40, 40}, {230, 230, 230});
  // The reader's interface colours, as it starts with them.
  const Rgb interface[10] = {{180, 180, 180}, {90, 180, 200}, {30, 30, 120},  {250, 0, 0},     {0, 250, 0},
                             {0, 0, 250},     {250, 250, 0},  {90, 180, 200}, {255, 255, 255}, {0, 0, 0}};
  // Entries 100 to 109 are written after the ramps, so these colours would win if a ramp reached
  // into that range.
  for (int i = 0; i < 10; ++i) SetRgb(img, 100 + i, interface[i]);
}

}  // namespace ui

namespace {

using namespace ui;

// Icons are drawn in one colour at an offset; `c` is the ink.
void IconTriangle(IndexedImage& img, int cx, int cy, int size, bool left, uint8_t c) {
  // Column i, counted from the tip, is 2i + 1 pixels tall, so size 7 gives eight columns growing
  // from 1 to 15 pixels.
  for (int i = 0; i <= size; ++i) {
    const int x = left ? cx - size / 2 + i : cx + size / 2 - i;
    Fill(img, x, cy - i, x, cy + i, c);
  }
}

void IconBackArrow(IndexedImage& img, int x, int y, uint8_t c) {
  // A hooked arrow pointing left: head, shaft, and the turn up and back.
  IconTriangle(img, x + 3, y + 10, 5, true, c);
  Fill(img, x + 5, y + 9, x + 14, y + 11, c);
  Fill(img, x + 12, y + 3, x + 14, y + 11, c);
  Fill(img, x + 8, y + 3, x + 14, y + 5, c);
}

void IconHouse(IndexedImage& img, int x, int y, uint8_t c, uint8_t door) {
  // Each row widens by a pixel on both sides: 2 pixels at the ridge, 16 at the eaves.
  for (int i = 0; i < 8; ++i) Fill(img, x + 7 - i, y + i, x + 8 + i, y + i, c);  // roof
  Fill(img, x + 2, y + 8, x + 13, y + 15, c);
  // Goes over the wall just filled; given the face's colour, the door looks like an opening.
  Fill(img, x + 6, y + 10, x + 9, y + 15, door);
  Fill(img, x + 11, y + 1, x + 12, y + 4, c);  // chimney
}

void IconSliders(IndexedImage& img, int x, int y, uint8_t c, uint8_t knob) {
  for (int i = 0; i < 3; ++i) {
    const int ly = y + 2 + i * 5;
    Fill(img, x, ly + 1, x + 15, ly + 1, c);
    // The knob is centred on its track, which it must cover, so it is filled after the line and
    // outlined last.
    const int kx = x + (i == 0 ? 3 : i == 1 ? 10 : 6);
    Fill(img, kx, ly - 1, kx + 2, ly + 3, knob);
    Frame(img, kx, ly - 1, kx + 2, ly + 3, c);
  }
}

void IconFloppy(IndexedImage& img, int x, int y, uint8_t c, uint8_t hole) {
  Fill(img, x, y, x + 14, y + 15, c);
  Put(img, x + 14, y, hole);
  Fill(img, x + 3, y, x + 11, y + 5, hole);       // shutter
  Fill(img, x + 8, y + 1, x + 10, y + 4, c);      // shutter window
  Fill(img, x + 3, y + 9, x + 11, y + 15, hole);  // label
  Fill(img, x + 4, y + 11, x + 10, y + 11, c);
  Fill(img, x + 4, y + 13, x + 10, y + 13, c);
}

// LookFor fills this by position, so reordering the fields would silently swap colours.
struct ButtonLook {
  uint8_t face_top, face_bottom, light, dark, ink, shadow;
};

ButtonLook LookFor(int n, bool pressed) {
  if (n == 8) {  // exit: red
    return pressed ? ButtonLook{Red(3), Red(5), Red(1), Red(8), Gold(15), Red(0)}
                   : ButtonLook{Red(7), Red(4), Red(10), Red(1), kWhite, Red(0)};
  }
  return pressed ? ButtonLook{Steel(7), Steel(10), Steel(3), Steel(15), Gold(14), Steel(1)}
                 : ButtonLook{Steel(17), Steel(11), Steel(22), Steel(4), kWhite, Steel(3)};
}

}  // namespace

// n must be 1 to 8, as it indexes the table unchecked. The palette has to be loaded here because
// every colour drawn below is an index into it.
IndexedImage DrawButton(int n, bool pressed) {
  const ButtonPlace& p = kButtonPlaces[n - 1];
  const int w = p.x2 - p.x1 + 1, h = p.y2 - p.y1 + 1;
  IndexedImage img = vk::MakeImage(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
  LoadInterfacePalette(img);
  const ButtonLook look = LookFor(n, pressed);

  // Outline, face, double bevel: a raised key, or a key pushed into the bar.
  const int fx0 = 1, fy0 = 1, fx1 = w - 2, fy1 = h - 2;
  Frame(img, 0, 0, w - 1, h - 1, Steel(0));
  const int face_first = look.face_top, face_last = look.face_bottom;
  VGradient(img, fx0, fy0, fx1, fy1, face_first, face_last);
  if (pressed) {
    Bevel(img, fx0, fy0, fx1, fy1, look.dark, look.light, 1);
    Bevel(img, fx0 + 1, fy0 + 1, fx1 - 1, fy1 - 1, look.shadow, look.face_bottom, 1);
  } else {
    Bevel(img, fx0, fy0, fx1, fy1, look.light, look.dark, 2);
  }

  // Pressed content moves one pixel right and down, so the key seems to travel.
  const int shift = pressed ? 1 : 0;
  const int cx = w / 2 + shift, cy = h / 2 + shift;
  const TextStyle label{1, 8, look.shadow, -1};
  // Centres a 16-pixel icon, a 4-pixel gap and the text as one block: on a 90-pixel button with
  // 40-pixel text, the total is 60, the icon starts at 15 and the text at 35. The icon is drawn
  // twice, the shadow first and one pixel off, so that the ink covers all but its edge.
  auto icon_and_label = [&](const char* text, auto icon) {
    const std::string t = Mag(text);
    const int total = 16 + 4 + TextWidth(t);
    const int x = (w - total) / 2 + shift;
    icon(x + 1, cy - 8 + 1, look.shadow);
    icon(x, cy - 8, look.ink);
    DrawLabel(img, x + 20, cy - 9, t, look.ink, label);
  };

  switch (n) {
    case 1:
    case 2: {
      const bool left = n == 1;
      // Both shadows come before both inks, or the second arrow's shadow could darken the first.
      // The offsets lie 8 apart, the width of one triangle, so the two meet without overlapping;
      // the trailing one has a different colour.
      IconTriangle(img, cx + 1 + (left ? -3 : 3), cy + 1, 7, left, look.shadow);
      IconTriangle(img, cx + 1 + (left ? 5 : -5), cy + 1, 7, left, look.shadow);
      IconTriangle(img, cx + (left ? -3 : 3), cy, 7, left, look.ink);
      IconTriangle(img, cx + (left ? 5 : -5), cy, 7, left, pressed ? Gold(9) : Steel(20));
      break;
    }
    case 3: icon_and_label("Vissza", [&](int x, int y, uint8_t c) { IconBackArrow(img, x, y, c); }); break;
    case 4:
      icon_and_label("Főmenü", [&](int x, int y, uint8_t c) { IconHouse(img, x, y, c, look.face_bottom); });
      break;
    case 5:
      icon_and_label("Opciók", [&](int x, int y, uint8_t c) { IconSliders(img, x, y, c, look.face_top); });
      break;
    case 6:
      icon_and_label("Mentés", [&](int x, int y, uint8_t c) { IconFloppy(img, x, y, c, look.face_bottom); });
      break;
    case 7:
      // cy already includes the vertical shift, so only the left and right bounds need it added
      // here.
      DrawLabelCentred(img, shift, w - 1 + shift, cy - 17, "?", look.ink, TextStyle{2, 8, look.shadow, -1});
      break;
    case 8: {
      const std::string t = Mag("Kilépés");
      const TextStyle narrow{1, 7, look.shadow, -1};
      DrawLabelCentred(img, shift, w - 1 + shift, cy - 9, t, look.ink, narrow);
      break;
    }
    default: break;
  }
  return img;
}

}  // namespace art
