/*
 * Draws the mouse pointer in software and runs the interface parts that depend on it: the buttons,
 * the exit question and the check for input. ShowPointer saves the screen pixels it covers and
 * HidePointer puts them back, both using the place and shape kept in g_pointer. Code that draws on
 * the screen therefore hides the pointer first and shows it again afterwards.
 */
#include "graphics/pointer.h"

#include "format/issue_names.h"
#include "format/text.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/pointer_shapes.h"
#include "graphics/screen.h"
#include "input/input.h"
#include "platform/text_layer.h"

namespace vk {

namespace {

PointerState g_pointer;

// Calls f(column, row, colour, x, y) for every drawn pixel of the current
// shape at the current pointer place, columns outer; pixels that would fall
// past the right or bottom edge of the screen are left out.
template <typename F>
void ForEachPointerPixel(F f) {
  // Showing and hiding must visit the same pixels, so neither shape nor place may change while the
  // pointer is visible.
  const auto& bitmap = PointerBitmap(g_pointer.PointerShape);
  for (int i = 0; i < kPointerSize; ++i) {
    const int x = g_pointer.PointerX + i + 1;
    if (x >= 640) break;
    for (int j = 0; j < kPointerSize; ++j) {
      const int y = g_pointer.PointerY + j + 1;
      if (y >= 480) break;
      const uint8_t colour = bitmap[j][i];
      if (colour != 0) f(i, j, colour, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    }
  }
}

// Both edges belong to the rectangle: 360..370 is 11 columns.
bool InRect(uint16_t x, uint16_t y, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// The two areas of the exit question's picture: yes (360..370) and the
// spot beside it that also shows the hand.
bool InYesArea(uint16_t x, uint16_t y) { return InRect(x, y, 360, 220, 370, 250); }
bool InExitHotArea(uint16_t x, uint16_t y) { return InYesArea(x, y) || InRect(x, y, 395, 220, 420, 250); }

bool MouseMoved() { return MouseX() != g_pointer.PointerX || MouseY() != g_pointer.PointerY; }

}  // namespace

PointerState& Pointer() { return g_pointer; }
void ResetPointerState() { g_pointer = PointerState{}; }

void ShowPointer() {
  // A second show without a hide would save the pointer's own pixels as background.
  if (!Input().MousePresent || g_pointer.PointerVisible) return;
  g_pointer.PointerVisible = true;
  // The place is recorded so that hiding restores the pixels where the pointer was drawn, even if
  // the mouse has moved since.
  g_pointer.PointerX = MouseX();
  g_pointer.PointerY = MouseY();
  pc::LayerPointer(true, g_pointer.PointerX + 1, g_pointer.PointerY + 1);
  ForEachPointerPixel([](int i, int j, uint8_t colour, uint16_t x, uint16_t y) {
    g_pointer.PointerSaveArea[i][j] = GetPixel(x, y);
    PutPixel(x, y, colour);
  });
}

void HidePointer() {
  if (!Input().MousePresent || !g_pointer.PointerVisible) return;
  g_pointer.PointerVisible = false;
  pc::LayerPointer(false, g_pointer.PointerX + 1, g_pointer.PointerY + 1);
  ForEachPointerPixel(
      [](int i, int j, uint8_t, uint16_t x, uint16_t y) { PutPixel(x, y, g_pointer.PointerSaveArea[i][j]); });
}

void UpdatePointer() {
  if (!Input().MousePresent) return;
  if (MouseMoved()) {
    HidePointer();
    ShowPointer();
  }
}

void SetPointerShape(uint8_t shape) {
  if (shape == g_pointer.PointerShape) return;
  // Hiding comes before the change because the old shape decides which saved pixels are restored.
  HidePointer();
  g_pointer.PointerShape = shape;
  ShowPointer();
}

void SetButton(uint8_t button, bool pressed) {
  if (button < 1 || button > kButtonCount) return;
  bool& flag = g_pointer.ButtonPressed[button - 1];
  const ButtonRect& rect = ButtonTable[button - 1];
  // With the pointer still up, its later removal would put old background over the new button
  // picture.
  HidePointer();
  if (pressed != flag) {
    const PString name = PString(kButtonPicturePrefix) + IntText(button) + (pressed ? "BE.PCX" : "KI.PCX");
    DrawControlPicture(name, rect.x1, rect.y1);
  }
  flag = pressed;
  ShowPointer();
}

// Resets the flags without drawing, so a following SetButton(n, false) sees no change and leaves
// the picture as it is.
void ClearButtons() {
  for (bool& b : g_pointer.ButtonPressed) b = false;
}

// Polls until there is an answer and returns true only for 'I'; another ordinary key counts as no.
// The pointer is hidden on return and the question's picture is still on the screen.
bool ConfirmExit() {
  HidePointer();
  DrawPicture(kExitQuestionPicture, 188, 204, false);
  ShowPointer();

  uint8_t answer = 0;
  while (answer == 0) {
    const bool mouse = Input().MousePresent;
    if (mouse && MouseMoved()) {
      // The shape comes from the place the pointer is leaving.
      const bool hot = InExitHotArea(g_pointer.PointerX, g_pointer.PointerY);
      SetPointerShape(hot ? kShapeHand : kShapeArrow);
      // SetPointerShape does nothing when the shape stays the same, so the move itself needs this
      // redraw.
      HidePointer();
      ShowPointer();
    }
    if (KeyPressed()) {
      uint8_t code = ReadKey();
      if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
      if (code != 0)
        answer = code;
      else
        ReadKey();  // the scan code of an extended key: no answer
    }
    if (mouse && MouseRightDown()) {
      // Waiting for the release keeps the same press from being seen again by whatever polls the
      // mouse next.
      while (MouseRightDown()) {
      }
      answer = 'N';
    }
    if (mouse && MouseLeftDown()) {
      while (MouseLeftDown()) {
      }
      // The recorded place counts, not the live one: (365, 230) answers 'I', while (400, 230)
      // shows the hand but answers 'N'.
      answer = InYesArea(g_pointer.PointerX, g_pointer.PointerY) ? 'I' : 'N';
    }
  }
  HidePointer();
  return answer == 'I';
}

bool InputPending() {
  bool pending = MouseRightDown() || MouseLeftDown();
  if (KeyPressed()) {
    // Takes one key out of the queue, with the scan code that follows a 0; mouse buttons are only
    // looked at.
    if (ReadKey() == 0) ReadKey();
    pending = true;
  }
  return pending;
}

}  // namespace vk
