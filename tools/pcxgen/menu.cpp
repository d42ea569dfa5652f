// The reader's frame (MENUKEP.PCX) and the dialogs drawn over it.
#include <string>

#include "buttons.h"
#include "format/issue_names.h"
#include "iface_palette.h"

namespace art {

namespace {

using namespace ui;

IndexedImage InterfaceCanvas(int w, int h) {
  IndexedImage img = vk::MakeImage(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
  LoadInterfacePalette(img);
  return img;
}

// Gold lettering that goes from pale at the top to deep at the bottom.
uint8_t GoldShade(int row_px, int height_px) {
  const int i = kGoldCount - 1 - row_px * (kGoldCount - 2) / std::max(1, height_px);
  return Gold(i);
}

// A raised steel plate with a soft vertical gradient.
void Plate(IndexedImage& img, int x0, int y0, int x1, int y1, int top = 13, int bottom = 8) {
  VGradient(img, x0, y0, x1, y1, Steel(top), Steel(bottom));
  Bevel(img, x0, y0, x1, y1, Steel(20), Steel(3), 1);
}

// A black well sunk into a plate: the area inside stays colour 0.
void Well(IndexedImage& img, int x0, int y0, int x1, int y1) {
  Fill(img, x0, y0, x1, y1, kBlack);
  Bevel(img, x0 - 2, y0 - 2, x1 + 2, y1 + 2, Steel(3), Steel(19), 1);
  Bevel(img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, Steel(0), Steel(14), 1);
}

// Fine horizontal grooves that make a plate look brushed.
void Grooves(IndexedImage& img, int x0, int y0, int x1, int y1, int step) {
  for (int y = y0; y <= y1; y += step) {
    Fill(img, x0, y, x1, y, Steel(6));
    Fill(img, x0, y + 1, x1, y + 1, Steel(14));
  }
}

void Screw(IndexedImage& img, int cx, int cy) {
  Disc(img, cx, cy, 3, Steel(5));
  Disc(img, cx - 1, cy - 1, 2, Steel(18));
  Line(img, cx - 2, cy + 2, cx + 2, cy - 2, Steel(4));
}

IndexedImage DrawMenuFrame() {
  IndexedImage img = InterfaceCanvas(640, 480);

  // Header band: night-blue gradient with the magazine's name.
  VGradient(img, 0, 0, 639, 58, Blue(1), Blue(7));
  Fill(img, 0, 59, 639, 59, Gold(8));
  Fill(img, 0, 60, 639, 60, Gold(3));
  for (int x = 0; x < 640; x += 4) Put(img, x + ((x / 4) % 2) * 2, 56, Blue(9));
  const std::string name = Mag("VORNIKAL");
  const TextStyle big{3, 8, kBlack, Blue(0)};
  DrawLabelShaded(
      img, 18, 4, name, [](int row, int) { return GoldShade(row - 9, 27); }, big);
  const TextStyle num{3, 8, kBlack, Blue(0)};
  DrawLabelShaded(
      img, 18 + TextWidth(name, big) + 14, 4, "#14",
      [](int row, int) { return Cyan(11 - (row - 9) * 8 / 27); }, num);
  const std::string motto = Mag("Az igazság odaát van...");
  DrawLabel(img, 620 - TextWidth(motto), 12, motto, Cyan(10), TextStyle{1, 8, Blue(0), -1});
  const std::string issue = Mag("PC lemezújság - 14. szám");
  DrawLabel(img, 620 - TextWidth(issue), 32, issue, Gold(12), TextStyle{1, 8, Blue(0), -1});

  // Field plate with the title and page-number wells.
  Plate(img, 0, 61, 639, 99, 14, 9);
  Well(img, 26, 67, 511, 88);
  Well(img, 541, 67, 602, 88);
  Screw(img, 526, 77);
  Screw(img, 9, 77);
  Screw(img, 630, 77);

  // Text area: black to the right edge; a steel rail on the left.
  Fill(img, 0, 100, 639, 409, kBlack);
  Fill(img, 0, 100, 639, 101, Gold(6));
  Fill(img, 0, 102, 639, 102, Gold(2));
  Fill(img, 0, 408, 639, 408, Gold(2));
  Fill(img, 0, 409, 639, 409, Gold(6));
  VGradient(img, 0, 103, 6, 407, Steel(12), Steel(6));
  Fill(img, 6, 103, 6, 407, Steel(2));
  Fill(img, 0, 103, 0, 407, Steel(18));
  for (int y = 140; y < 380; y += 60) Screw(img, 3, y);

  // Bottom bar with the buttons in their released look.
  Plate(img, 0, 410, 639, 479, 12, 6);
  Grooves(img, 4, 414, 635, 420, 3);
  Grooves(img, 4, 473, 635, 477, 3);
  for (int n = 1; n <= 8; ++n) {
    const ButtonPlace& p = kButtonPlaces[n - 1];
    Frame(img, p.x1 - 1, p.y1 - 1, p.x2 + 1, p.y2 + 1, Steel(2));  // a seat in the bar
    Blit(img, DrawButton(n, false), p.x1, p.y1);
  }
  return img;
}

IndexedImage DrawExitDialog() {
  // The yes key covers screen x 360..370 and the no key x 395..420, both
  // y 220..250; the picture sits at (188, 204).
  const int w = 264, h = 70;
  IndexedImage img = InterfaceCanvas(w, h);
  VGradient(img, 0, 0, w - 1, h - 1, Steel(15), Steel(8));
  Frame(img, 0, 0, w - 1, h - 1, kOutline);
  Bevel(img, 1, 1, w - 2, h - 2, Steel(22), Steel(3), 2);
  Frame(img, 5, 5, w - 6, h - 6, Steel(10));

  // A red warning disc with a white exclamation mark.
  Disc(img, 26, 35, 15, Red(1));
  Disc(img, 25, 34, 14, Red(6));
  Disc(img, 24, 33, 11, Red(8));
  DrawLabelCentred(img, 9, 41, 16, "!", kWhite, TextStyle{2, 8, Red(1), -1});
  const TextStyle text{1, 8, Steel(3), -1};
  DrawLabel(img, 50, 17, Mag("Biztosan"), kWhite, text);
  DrawLabel(img, 50, 35, Mag("kilépsz?"), kWhite, text);

  auto key = [&](int sx0, int sx1, const char* cap, const char* label, bool yes) {
    const int x0 = sx0 - kExitDialogX, x1 = sx1 - kExitDialogX;
    const int y0 = 220 - kExitDialogY, y1 = 250 - kExitDialogY;
    Frame(img, x0, y0, x1, y1, kOutline);
    VGradient(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, yes ? Green(9) : Red(9), yes ? Green(4) : Red(4));
    Bevel(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, yes ? Green(11) : Red(11), yes ? Green(1) : Red(1), 1);
    DrawLabelCentred(img, x0 + 1, x1, y0 + 7, Mag(cap), kWhite, TextStyle{1, 8, kOutline, -1});
    const int mid = (x0 + x1) / 2;
    const std::string l = Mag(label);
    DrawLabel(img, mid - TextWidth(l) / 2, y1 + 2, l, Gold(13), TextStyle{1, 8, Steel(3), -1});
  };
  key(360, 370, "I", "igen", true);
  key(395, 420, "N", "nem", false);
  return img;
}

IndexedImage DrawOptionsDialog() {
  const int w = 520, h = 250;
  const int ox = kOptionsX, oy = kOptionsY;
  IndexedImage img = InterfaceCanvas(w, h);
  VGradient(img, 0, 0, w - 1, h - 1, Steel(13), Steel(7));
  Frame(img, 0, 0, w - 1, h - 1, kOutline);
  Bevel(img, 1, 1, w - 2, h - 2, Steel(22), Steel(2), 2);

  // Title bar.
  VGradient(img, 4, 4, w - 5, 25, Blue(9), Blue(3));
  Fill(img, 4, 26, w - 5, 26, Gold(8));
  DrawLabelCentred(img, 4, w - 5, 7, Mag("OPCIÓK"), Gold(14), TextStyle{1, 8, kBlack, -1});
  for (int x = 12; x < 190; x += 6) Fill(img, x, 14, x + 3, 17, Blue(12));
  for (int x = w - 193; x < w - 12; x += 6) Fill(img, x, 14, x + 3, 17, Blue(12));

  // Search field: text is drawn at (262, 181), 34 cells wide.
  const int fx0 = 260 - ox, fx1 = 533 - ox, fy0 = 179 - oy, fy1 = 202 - oy;
  Fill(img, fx0, fy0, fx1, fy1, kBlack);
  Bevel(img, fx0 - 2, fy0 - 2, fx1 + 2, fy1 + 2, Steel(3), Steel(19), 1);
  Bevel(img, fx0 - 1, fy0 - 1, fx1 + 1, fy1 + 1, Steel(0), Steel(14), 1);
  const TextStyle label{1, 8, Steel(2), -1};
  DrawLabel(img, 16, fy0 + 4, Mag("Keresés:"), kWhite, label);
  DrawLabel(img, fx0, fy1 + 6, Mag("kattints ide, vagy nyomd meg a K-t"), Steel(19), {});

  // Brightness slider: the knob's top edge is at y 268, its left edge runs
  // from 255 to 526 (20 pixels wide), so the groove spans 255..546.
  const int ty = 268 - oy;
  DrawLabel(img, 16, ty - 36, Mag("A szöveg fényereje:"), kWhite, label);
  const int gx0 = 255 - ox, gx1 = 546 - ox;
  const int gy = ty + 18;  // groove through the knob's middle
  Fill(img, gx0 - 4, gy - 3, gx1 + 4, gy + 4, Steel(5));
  Bevel(img, gx0 - 4, gy - 3, gx1 + 4, gy + 4, Steel(2), Steel(18), 1);
  for (int x = gx0 - 2; x <= gx1 + 2; ++x) {  // dark-to-light fill of the groove
    const int i = (x - gx0) * (kGreyCount - 1) / (gx1 - gx0);
    Fill(img, x, gy - 1, x, gy + 2, static_cast<uint8_t>(kGrey + std::clamp(i, 0, kGreyCount - 1)));
  }
  for (int k = 0; k <= 10; ++k) {  // scale ticks under the groove
    const int x = gx0 + 10 + k * (gx1 - gx0 - 20) / 10;
    Fill(img, x, gy + 24, x, gy + (k % 5 == 0 ? 32 : 28), Steel(20));
    Put(img, x + 1, gy + 25, Steel(3));
  }
  DrawLabel(img, gx0 - 8, gy + 34, Mag("sötét"), Steel(20), label);
  const std::string bright = Mag("világos");
  DrawLabel(img, gx1 + 8 - TextWidth(bright), gy + 34, bright, Steel(20), label);
  DrawLabel(img, 16, gy - 8, Mag("[ és ] gomb"), Gold(12), label);

  // Key help along the bottom edge.
  Fill(img, 8, h - 30, w - 9, h - 30, Steel(4));
  Fill(img, 8, h - 29, w - 9, h - 29, Steel(17));
  DrawLabelCentred(img, 0, w - 1, h - 24, Mag("Esc vagy kattintás a dobozon kívül: vissza"), Steel(19),
                   TextStyle{1, 8, Steel(3), -1});
  return img;
}

IndexedImage DrawKnob(const IndexedImage& options) {
  // Corners take the dialog's colour under them, so the knob looks rounded
  // on the groove; the reader always draws it at y 268 over OPTIO.PCX.
  IndexedImage img = InterfaceCanvas(kKnobWidth, kKnobHeight);
  const int oy = 268 - kOptionsY;
  const int ox = 400 - kOptionsX;  // a place on the groove with its gradient near mid-grey
  for (int y = 0; y < kKnobHeight; ++y)
    for (int x = 0; x < kKnobWidth; ++x) img.at(x, y) = options.at(ox + x, oy + y);
  const int w = kKnobWidth, h = kKnobHeight;
  Fill(img, 2, 0, w - 3, h - 1, kOutline);
  Fill(img, 0, 2, w - 1, h - 3, kOutline);
  Fill(img, 1, 1, w - 2, h - 2, kOutline);
  VGradient(img, 2, 2, w - 3, h - 3, Gold(14), Gold(5));
  Bevel(img, 2, 2, w - 3, h - 3, Gold(15), Gold(2), 1);
  for (int y = 13; y <= 25; y += 3) {  // grip lines
    Fill(img, 5, y, w - 6, y, Gold(3));
    Fill(img, 5, y + 1, w - 6, y + 1, Gold(15));
  }
  return img;
}

}  // namespace

std::vector<Picture> InterfacePictures() {
  std::vector<Picture> out;
  out.push_back({vk::kBackdropPicture, PictureUse::kMenuFrame, DrawMenuFrame()});
  for (int n = 1; n <= 8; ++n) {
    out.push_back({std::string(vk::kButtonPicturePrefix) + std::to_string(n) + "BE.PCX", PictureUse::kOnMenu,
                   DrawButton(n, true)});
    out.push_back({std::string(vk::kButtonPicturePrefix) + std::to_string(n) + "KI.PCX", PictureUse::kOnMenu,
                   DrawButton(n, false)});
  }
  out.push_back({vk::kExitQuestionPicture, PictureUse::kOnMenu, DrawExitDialog()});
  IndexedImage options = DrawOptionsDialog();
  out.push_back({vk::kKnobPicture, PictureUse::kOnMenu, DrawKnob(options)});
  out.push_back({vk::kOptionsPicture, PictureUse::kOnMenu, std::move(options)});
  return out;
}

}  // namespace art
