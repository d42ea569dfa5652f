// Machines of the hardware tests, drawn as shapes: the monitor, the dot
// matrix printer, the modem, the sound card, the notebook and the television.
#include <algorithm>
#include <cmath>

#include "articles.h"
#include "inline_palette.h"

namespace art {

namespace {

using namespace inl;

// A box shaded from a light top-left to a dark bottom-right edge.
void Panel(IndexedImage& img, int x0, int y0, int x1, int y1, Hue hue, double t) {
  for (int y = y0; y <= y1; ++y)
    Fill(img, x0, y, x1, y, Tone(hue, t - 0.12 * (y - y0) / std::max(1, y1 - y0)));
  Bevel(img, x0, y0, x1, y1, Tone(hue, std::min(1.0, t + 0.2)), Tone(hue, t - 0.3));
}

// A curved CRT screen showing part of the magazine's menu.
void Screen(IndexedImage& img, int x0, int y0, int x1, int y1, Hue glow) {
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx * dx * dx + dy * dy * dy * dy > 1) continue;  // the rounded corners
      const double t = 0.3 - 0.2 * (dx * dx + dy * dy) + ((y - y0) % 2 ? 0 : 0.03);
      Put(img, x, y, Tone(glow, t));
    }
}

IndexedImage DrawMonitor() {
  IndexedImage img = InlineCanvas(126, 110);
  Panel(img, 8, 2, 117, 86, kSkin, 0.8);  // the bezel
  Screen(img, 16, 8, 109, 74, kBlueH);
  // On the screen: a title bar, two columns of menu lines, a picture.
  Fill(img, 24, 14, 101, 19, Tone(kCyanH, 0.7));
  for (int row = 0; row < 6; ++row) {
    Fill(img, 26, 25 + row * 7, 26 + 18 + (row * 7) % 13, 27 + row * 7, Tone(kYellow, 0.75));
    Fill(img, 64, 25 + row * 7, 64 + 14 + (row * 5) % 17, 27 + row * 7, Tone(kGray, 0.8));
  }
  Fill(img, 28, 64, 40, 68, Tone(kRedH, 0.6));
  DrawLabel(img, 84, 76, "SVGA", Tone(kSkin, 0.4));
  Disc(img, 20, 80, 2, Tone(kGreenH, 0.8));                                                  // power lamp
  for (int k = 0; k < 3; ++k) Fill(img, 30 + k * 9, 79, 35 + k * 9, 81, Tone(kSkin, 0.45));  // knobs
  // Neck and the tilt-and-swivel foot.
  Fill(img, 52, 87, 73, 94, Tone(kSkin, 0.5));
  for (int y = 95; y <= 105; ++y) {
    const int half = 22 + (y - 95) * 2;
    Fill(img, 63 - half, y, 62 + half, y, Tone(kSkin, 0.7 - (y - 95) * 0.03));
  }
  return img;
}

IndexedImage DrawPrinter() {
  IndexedImage img = InlineCanvas(142, 94);
  // Continuous paper with its sprocket holes rising out of the back.
  for (int y = 0; y < 40; ++y) {
    const int x0 = 28, x1 = 113;
    Fill(img, x0, y, x1, y, Tone(kGray, 0.95));
    if (y % 6 == 2) {
      Disc(img, x0 + 4, y, 1, Tone(kGray, 0.5));
      Disc(img, x1 - 4, y, 1, Tone(kGray, 0.5));
    }
    if (y % 5 == 0 && y > 6 && y < 34)  // lines of print
      Fill(img, x0 + 12, y, x0 + 12 + (y * 13) % 50 + 10, y, Tone(kGray, 0.35));
  }
  Fill(img, 28, 18, 113, 18, Tone(kGray, 0.7));  // the tear line
  // The body: a wide low box with its platen knob and buttons.
  Panel(img, 6, 40, 135, 84, kSkin, 0.78);
  Fill(img, 22, 40, 119, 48, Tone(kGray, 0.2));  // the slot with the print head
  Fill(img, 60, 42, 72, 47, Tone(kGray, 0.55));
  Disc(img, 6, 56, 6, Tone(kGray, 0.3));  // platen knob
  Disc(img, 6, 56, 3, Tone(kGray, 0.55));
  Fill(img, 14, 88, 128, 90, Tone(kGray, 0.12));  // its shadow
  for (int k = 0; k < 4; ++k) {
    Fill(img, 88 + k * 11, 70, 95 + k * 11, 75, Tone(kSkin, 0.5));
    Disc(img, 91 + k * 11, 64, 1, Tone(k == 0 ? kGreenH : k == 1 ? kYellow : kGray, 0.75));
  }
  DrawLabel(img, 16, 60, "LQ-24", Tone(kSkin, 0.35));
  return img;
}

IndexedImage DrawModem() {
  IndexedImage img = InlineCanvas(142, 78);
  // The telephone behind it, the cable between them.
  Panel(img, 86, 4, 135, 30, kGray, 0.35);
  for (int y = 0; y < 10; ++y) Fill(img, 84 + y / 3, 4 + y, 137 - y / 3, 4 + y, Tone(kGray, 0.25 + y * 0.02));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) Fill(img, 96 + c * 8, 16 + r * 4, 100 + c * 8, 17 + r * 4, Tone(kGray, 0.7));
  for (int x = 70; x < 88; ++x) Put(img, x, 40 + static_cast<int>(std::sin(x * 0.6) * 2), Tone(kGray, 0.2));
  // The external modem: a flat box with a row of lamps on the front.
  Panel(img, 6, 34, 92, 66, kGray, 0.7);
  Fill(img, 6, 56, 92, 66, Tone(kGray, 0.45));
  for (int k = 0; k < 8; ++k) {  // HS AA CD OH RD SD TR MR, carrier and data lit
    const bool on = k == 2 || k == 4 || k == 5 || k == 7;
    Disc(img, 12 + k * 10, 60, 1, on ? Tone(kRedH, 0.85) : Tone(kRedH, 0.25));
  }
  DrawLabel(img, 10, 38, "14400", Tone(kGray, 0.25));
  Fill(img, 14, 70, 88, 72, Tone(kGray, 0.12));
  return img;
}

IndexedImage DrawSoundCard() {
  IndexedImage img = InlineCanvas(158, 78);
  // A green board with the bracket and its jacks on the left, the edge
  // connector with gold fingers below.
  for (int y = 4; y < 64; ++y)
    for (int x = 14; x < 154; ++x) Put(img, x, y, Tone(kGreenH, 0.3 + ((x + y) % 9 == 0 ? 0.05 : 0)));
  Frame(img, 14, 4, 153, 63, Tone(kGreenH, 0.15));
  Fill(img, 2, 0, 12, 77, Tone(kGray, 0.7));  // the bracket
  for (int k = 0; k < 4; ++k) Disc(img, 7, 12 + k * 14, 3, Tone(kGray, 0.15));
  Fill(img, 40, 64, 130, 72, Tone(kGreenH, 0.3));
  for (int x = 42; x < 129; x += 3) Fill(img, x, 65, x + 1, 72, Tone(kYellow, 0.7));
  // Traces, then the chips: the sound chip, the converter, memory.
  for (int k = 0; k < 9; ++k) Line(img, 20 + k * 14, 58, 40 + k * 10, 64, Tone(kGreenH, 0.5));
  auto chip = [&](int x0, int y0, int w, int h, const char* label) {
    Fill(img, x0, y0, x0 + w, y0 + h, Tone(kGray, 0.12));
    for (int x = x0 + 2; x < x0 + w; x += 3) {
      Put(img, x, y0 - 1, Tone(kGray, 0.8));
      Put(img, x, y0 + h + 1, Tone(kGray, 0.8));
    }
    DrawLabel(img, x0 + 3, y0 + (h - 14) / 2, label, Tone(kGray, 0.7));
  };
  chip(30, 12, 44, 18, "OPL3");
  chip(84, 12, 26, 14, "DSP");
  chip(118, 10, 28, 12, "");
  chip(84, 36, 20, 10, "");
  chip(30, 40, 40, 12, "");
  for (int k = 0; k < 5; ++k) {  // capacitors
    Disc(img, 120 + k * 7, 44, 2, Tone(kBlueH, 0.55));
    Put(img, 119 + k * 7, 43, Tone(kBlueH, 0.85));
  }
  return img;
}

IndexedImage DrawNotebook() {
  IndexedImage img = InlineCanvas(126, 94);
  // The lid with its passive-matrix screen, greyish blue.
  Panel(img, 18, 2, 107, 56, kGray, 0.3);
  for (int y = 7; y <= 51; ++y)
    Fill(img, 24, y, 101, y, Tone(kCyanH, 0.45 - (y - 7) / 250.0 + ((y / 3) % 2 ? 0.02 : 0)));
  for (int r = 0; r < 5; ++r)
    Fill(img, 28, 11 + r * 8, 28 + 30 + (r * 17) % 35, 13 + r * 8, Tone(kCyanH, 0.2));
  // The base in perspective with the keys and the trackball.
  for (int y = 57; y <= 86; ++y) {
    const int inset = (86 - y) / 2;
    Fill(img, 6 + inset, y, 119 - inset, y, Tone(kGray, 0.35 + (y - 57) * 0.004));
  }
  for (int row = 0; row < 4; ++row) {
    const int y = 60 + row * 5, inset = (86 - y) / 2;
    for (int x = 14 + inset; x < 110 - inset; x += 6) Fill(img, x, y, x + 4, y + 3, Tone(kGray, 0.15));
  }
  Disc(img, 63, 82, 3, Tone(kGray, 0.65));
  Fill(img, 4, 87, 121, 89, Tone(kGray, 0.2));
  return img;
}

IndexedImage DrawTelevision() {
  IndexedImage img = InlineCanvas(110, 94);
  // Antennas, the wooden cabinet, the screen with a test card.
  Line(img, 50, 10, 34, 0, Tone(kGray, 0.7));
  Line(img, 58, 10, 78, 0, Tone(kGray, 0.7));
  for (int y = 10; y <= 84; ++y)
    for (int x = 4; x <= 105; ++x)
      Put(img, x, y, Tone(kOrange, 0.3 + 0.06 * std::sin(x * 0.25 + std::sin(y * 0.1) * 3)));
  Bevel(img, 4, 10, 105, 84, Tone(kOrange, 0.5), Tone(kOrange, 0.12), 2);
  const Hue bars[] = {kGray, kYellow, kCyanH, kGreenH, kPurple, kRedH, kBlueH};
  for (int y = 18; y <= 72; ++y)
    for (int x = 12; x <= 80; ++x) {
      const double dx = (x - 46) / 34.0, dy = (y - 45) / 27.0;
      if (dx * dx * dx * dx + dy * dy * dy * dy > 1) continue;
      const int bar = std::clamp((x - 12) * 7 / 69, 0, 6);
      uint8_t c = Tone(bars[bar], 0.6);
      if (y > 58) c = Tone(kGray, (x / 6) % 2 ? 0.9 : 0.1);
      if (std::hypot(x - 46.0, (y - 45) * 1.3) < 12 && std::hypot(x - 46.0, (y - 45) * 1.3) > 10) c = kPure;
      Put(img, x, y, c);
    }
  for (int k = 0; k < 2; ++k) {  // the knobs on the right
    Disc(img, 94, 30 + k * 18, 5, Tone(kGray, 0.2));
    Disc(img, 93, 29 + k * 18, 3, Tone(kGray, 0.6));
  }
  for (int y = 66; y < 78; y += 3) Fill(img, 87, y, 100, y, Tone(kOrange, 0.1));  // speaker grille
  Fill(img, 12, 85, 20, 92, Tone(kOrange, 0.15));
  Fill(img, 89, 85, 97, 92, Tone(kOrange, 0.15));
  return img;
}

}  // namespace

void AddHardwarePictures(std::vector<Picture>& out) {
  out.push_back({"MONITOR.PCX", PictureUse::kInline, DrawMonitor()});
  out.push_back({"NYOMTATO.PCX", PictureUse::kInline, DrawPrinter()});
  out.push_back({"MODEM.PCX", PictureUse::kInline, DrawModem()});
  out.push_back({"HANGKART.PCX", PictureUse::kInline, DrawSoundCard()});
  out.push_back({"LAPTOP.PCX", PictureUse::kInline, DrawNotebook()});
  out.push_back({"TEVE.PCX", PictureUse::kInline, DrawTelevision()});
}

}  // namespace art
