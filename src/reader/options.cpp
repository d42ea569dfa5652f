// The options dialog drawn over the viewer: a knob that sets the grey of
// the text colour, and a one-line search field.
#include "reader/options.h"

#include "format/issue_names.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input.h"
#include "platform/keyboard.h"
#include "reader/search.h"
#include "platform/text_layer.h"
#include "session/settings.h"

namespace vk {

namespace {

constexpr uint16_t kDialogX = 59, kDialogY = 144;
constexpr uint16_t kKnobY = 268;
constexpr int kKnobWidth = 20, kKnobHeight = 40;
constexpr int kTrackLeft = 268, kTrackRight = 525;
constexpr uint16_t kFieldX = 262, kFieldY = 181;
constexpr uint16_t kFieldRight = 532, kFieldBottom = 201;
// The cursor gets as far as 262 + 32 * 8 = 518, the 33rd of the cells a redraw clears.
constexpr size_t kFieldLength = 32;
constexpr int kFieldCells = 34;  // what a redraw of the field covers
constexpr uint8_t kMinGrey = 50, kMaxGrey = 253;

// num / den to the nearest integer, halves away from zero (den > 0).
int RoundedQuotient(int num, int den) {
  // 7 / 2 becomes (14 + 2) / 4 = 4; -7 / 2 gives -4, as the sign is put back last.
  const int twice = 2 * (num < 0 ? -num : num) + den;
  const int magnitude = twice / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

bool InKnobHover(const OptionsState& o, int x, int y) {
  return x >= o.KnobX && x <= o.KnobX + 10 && y >= 268 && y <= 320;
}
bool InKnobGrab(const OptionsState& o, int x, int y) {
  return x >= o.KnobX && x <= o.KnobX + 10 && y >= 287 && y <= 320;
}
bool InSearchField(int x, int y) {
  return x >= kFieldX && x <= kFieldRight && y >= kFieldY && y <= kFieldBottom;
}
bool InClickAway(int x, int y) { return x < 60 || x > 580 || y < 120 || y > 400; }

void WaitLeftReleased() {
  while (MouseLeftDown()) {
  }
}

// Takes the position from the stored grey and saves what lies there before painting. A knob
// already on screen must be restored first, or it would be saved as background.
void DrawKnob() {
  OptionsState& o = Options();
  o.KnobX = KnobXForGrey(Settings().Record.TextGrey);
  SaveKnobBackground();
  DrawControlPicture(kKnobPicture, o.KnobX, kKnobY);
}

// The palette entry and the record must hold the same grey: StepGrey counts from the first,
// DrawKnob places the knob by the second.
void SetTextGrey(uint8_t grey) {
  Rgb& c = Palette().UiColours[0];
  c.r = c.g = c.b = grey;
  Settings().Record.TextGrey = grey;
  SetColour(kColourText, grey, grey, grey);
  SettingsChanged();
}

// '[' and ']': two steps of grey while inside 50..253, then the knob is
// drawn again where the grey puts it.
void StepGrey(int delta) {
  Rgb& c = Palette().UiColours[0];
  // The limit is tested before the step, so 252 still goes to 254 and 51 to 49, where it stops;
  // the byte cannot wrap.
  if ((delta < 0 && c.r > kMinGrey) || (delta > 0 && c.r < kMaxGrey)) {
    c.r = static_cast<uint8_t>(c.r + delta);
    c.g = static_cast<uint8_t>(c.g + delta);
    c.b = static_cast<uint8_t>(c.b + delta);
    Settings().Record.TextGrey = c.r;
    SettingsChanged();
  }
  SetColour(kColourText, c.r, c.g, c.b);
  HidePointer();
  WaitRetrace();
  // Needs the old KnobX, which DrawKnob overwrites together with the saved pixels.
  RestoreKnobBackground();
  DrawKnob();
  ShowPointer();
}

void DragKnob() {
  OptionsState& o = Options();
  while (MouseLeftDown()) {
    const uint16_t mx = MouseX(), my = MouseY();
    if (mx == o.LastX && my == o.LastY) continue;
    HidePointer();
    o.LastX = mx;
    o.LastY = my;
    int x = mx;
    // The pointer itself is moved back too, so the drag goes on from the track's end.
    if (x < kTrackLeft) {
      x = kTrackLeft;
      MouseSetPosition(kTrackLeft, my);
    } else if (x > kTrackRight) {
      x = kTrackRight;
      MouseSetPosition(kTrackRight, my);
    }
    if (x != o.KnobX) {
      WaitRetrace();
      RestoreKnobBackground();
      // The knob's left edge jumps to the pointer. The restore above used the old KnobX; the save
      // and the drawing below need the new one.
      o.KnobX = static_cast<uint16_t>(x);
      SetTextGrey(GreyForKnobX(x));
      SaveKnobBackground();
      DrawControlPicture(kKnobPicture, o.KnobX, kKnobY);
    }
    ShowPointer();
  }
}

void RedrawField(const PString& text) {
  HidePointer();
  DrawText(kFieldX, kFieldY, kColourText, 0, PString(kFieldCells, ' '));
  DrawText(kFieldX, kFieldY, kColourText, 0, text);
  ShowPointer();
}

}  // namespace

// Grey 50 gives 255, 100 gives 255 + 67 = 322 and 253 gives 525.
uint16_t KnobXForGrey(int grey) {
  return static_cast<uint16_t>(255 + RoundedQuotient((grey - 50) * 270, 203));
}

// Counts from the left end of the drag: 268 gives 50, and 525 gives 50 + 193 = 243, the brightest
// grey a drag sets.
uint8_t GreyForKnobX(int knob_x) {
  return static_cast<uint8_t>(50 + RoundedQuotient((knob_x - 268) * 203, 270));
}

OptionsState& Options() {
  static OptionsState state;
  return state;
}
void ResetOptionsState() { Options() = OptionsState{}; }

void SaveKnobBackground() {
  OptionsState& o = Options();
  for (int i = 0; i < kKnobWidth; ++i)
    for (int j = 0; j < kKnobHeight; ++j)
      o.KnobBackground[i][j] =
          GetPixel(static_cast<uint16_t>(o.KnobX + i), static_cast<uint16_t>(kKnobY + j));
}

void RestoreKnobBackground() {
  OptionsState& o = Options();
  for (int i = 0; i < kKnobWidth; ++i)
    for (int j = 0; j < kKnobHeight; ++j)
      PutPixel(static_cast<uint16_t>(o.KnobX + i), static_cast<uint16_t>(kKnobY + j), o.KnobBackground[i][j]);
}

// Draws on one call in 21: the other 20 each wait for a retrace and count down, which also paces
// the editing loop. Block and space take turns.
void BlinkFieldCursor(uint16_t x, uint16_t y, uint8_t colour) {
  OptionsState& o = Options();
  if (o.BlinkCountdown != 0) {
    WaitRetrace();
    --o.BlinkCountdown;
    return;
  }
  HidePointer();
  DrawText(x, y, colour, 0, o.CursorVisible ? " " : "\xFE");
  ShowPointer();
  o.BlinkCountdown = 20;
  o.CursorVisible = !o.CursorVisible;
}

// Runs its own input loop until Enter, Esc or a left click. Only Enter sets Result, but each exit
// sets Done, so leaving the field also closes the dialog.
void EditSearchField() {
  OptionsState& o = Options();
  PString text;
  o.BlinkCountdown = 0;
  // The click that opened the field must end first, or the loop would take it as the click to
  // leave.
  WaitLeftReleased();
  HidePointer();
  DrawText(kFieldX, kFieldY, 0, 0, PString(kFieldCells, ' '));
  ShowPointer();
  uint16_t cursor_x = kFieldX;
  bool leave = false;
  pc::TextEntryScope typing(pc::TextEntry::kText);
  while (!leave) {
    UpdatePointer();
    BlinkFieldCursor(cursor_x, kFieldY, kColourText);
    if (MouseLeftDown()) leave = true;
    if (!KeyPressed()) continue;
    const uint8_t c = ReadKey();
    if (c == 0) {
      // A zero announces an extended key; its second byte is read away so that it does not land in
      // the text.
      ReadKey();
    } else if (c == 8) {
      if (!text.empty()) {
        text.pop_back();
        cursor_x = static_cast<uint16_t>(cursor_x - 8);
      }
    } else if (c == 13) {
      o.Result = true;
      leave = true;
      // Set here because the scope object ends only after RunSearch has returned.
      pc::Keyboard().text_entry = pc::TextEntry::kNone;
      RunSearch(text);
    } else if (c == 27) {
      leave = true;
    } else if (text.size() < kFieldLength) {
      text.push_back(static_cast<char>(c));
      cursor_x = static_cast<uint16_t>(cursor_x + 8);
    }
    RedrawField(text);
  }
  o.Done = true;
  WaitLeftReleased();
}

// Returns the search page only after Enter in the field, when RunSearch has already run; closing
// in another way gives nothing.
std::optional<Place> ShowOptions() {
  OptionsState& o = Options();
  o.Result = false;
  o.Done = false;
  HidePointer();
  DrawPicture(kOptionsPicture, kDialogX, kDialogY, false);
  pc::LayerSetField("search", kFieldX, kFieldY, kFieldCells);
  // Comes after the dialog picture, so that the saved background is the dialog's own.
  DrawKnob();
  ShowPointer();
  DiscardKeys();
  o.LastX = Pointer().PointerX;
  o.LastY = Pointer().PointerY;

  while (!o.Done) {
    if (Input().MousePresent) {
      const uint16_t mx = MouseX(), my = MouseY();
      if (mx != o.LastX || my != o.LastY) {
        HidePointer();
        ShowPointer();
        o.LastX = mx;
        o.LastY = my;
        SetPointerShape(InKnobHover(o, mx, my)  ? kShapeHand
                        : InSearchField(mx, my) ? kShapeText
                                                : kShapeArrow);
      }
      if (MouseLeftDown()) {
        if (InKnobGrab(o, o.LastX, o.LastY)) DragKnob();
        if (InSearchField(o.LastX, o.LastY)) EditSearchField();
        if (InClickAway(o.LastX, o.LastY)) o.Done = true;
        WaitLeftReleased();
      }
      if (MouseRightDown()) {
        while (MouseRightDown()) {
        }
        o.Done = true;
      }
    }
    if (KeyPressed()) {
      const uint8_t c = ReadKey();
      if (c == 'K' || c == 'k') {
        EditSearchField();
      } else if (c == '[') {
        StepGrey(-2);
      } else if (c == ']') {
        StepGrey(+2);
      } else {
        // An extended key closes the dialog with its zero byte; the DiscardKeys after the loop
        // removes the rest.
        o.Done = true;
      }
    }
  }
  DiscardKeys();
  SetPointerShape(kShapeArrow);
  if (!o.Result) return std::nullopt;
  return Place{kSearchPage, 0, 0};
}

}  // namespace vk
