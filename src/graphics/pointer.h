// The reader's own mouse pointer (five shapes, drawn over the screen with the
// pixels beneath saved), the bottom bar's eight picture buttons, the exit
// question, and the "any key or button" poll.
//
// Whoever draws over pixels the pointer may cover calls HidePointer first and
// ShowPointer afterwards. Without a mouse every pointer operation does
// nothing.
#pragma once

#include <array>
#include <cstdint>

#include "format/issue_names.h"

namespace vk {

inline constexpr int kPointerSize = 16;

// Pointer shapes.
inline constexpr uint8_t kShapeArrow = 1;
inline constexpr uint8_t kShapeHand = 2;
inline constexpr uint8_t kShapeText = 3;
inline constexpr uint8_t kShapeLeft = 4;
inline constexpr uint8_t kShapeRight = 5;

struct PointerState {
  bool PointerVisible = false;
  // Where the pointer was last drawn: every hit test uses these.
  uint16_t PointerX = 0;
  uint16_t PointerY = 0;
  uint8_t PointerShape = kShapeArrow;  // 1..5
  // ButtonPressed[n - 1] for button n = 1..8.
  bool ButtonPressed[kButtonCount] = {};
  // Screen pixels under the drawn pointer, [column][row].
  uint8_t PointerSaveArea[kPointerSize][kPointerSize] = {};
};

PointerState& Pointer();
void ResetPointerState();

struct ButtonRect {
  uint16_t x1, y1, x2, y2;  // picture at (x1, y1); hit rectangle inclusive
};
// ButtonTable[n - 1] for button n = 1..8.
inline constexpr std::array<ButtonRect, kButtonCount> ButtonTable = {{
    {20, 427, 55, 461},
    {66, 430, 105, 460},
    {114, 425, 203, 464},
    {214, 423, 319, 462},
    {330, 426, 415, 472},
    {424, 426, 527, 464},
    {538, 427, 567, 462},
    {574, 427, 631, 464},
}};

// The 16x16 bitmap of a shape 1..5: [row][column], 0 transparent, else the
// colour drawn. Out-of-range shapes give the arrow.
const uint8_t (&PointerBitmap(uint8_t shape))[kPointerSize][kPointerSize];

void ShowPointer();
void HidePointer();
// Redraws the pointer if the mouse moved.
void UpdatePointer();
// Changes the shape; the pointer is shown afterwards. The current shape
// does nothing.
void SetPointerShape(uint8_t shape);
// Shows button n (1..8) pressed (GOMBnBE.PCX) or released (GOMBnKI.PCX),
// drawing only on a change of state.
void SetButton(uint8_t button, bool pressed);
// All eight buttons flagged released; nothing is drawn.
void ClearButtons();
// The exit question (BIZTOS.PCX): true for yes (the key I, or a left click
// in the yes area).
bool ConfirmExit();
// True if a mouse button is down or a key was pressed; the key (both codes
// of an extended one) is consumed.
bool InputPending();

}  // namespace vk
