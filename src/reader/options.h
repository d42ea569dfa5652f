// The options screen: the text brightness slider and the search field.
#pragma once

#include <cstdint>
#include <optional>

#include "session/place.h"

namespace vk {

// The search results' first page when a search ran from the field;
// nothing when the screen was closed without one.
std::optional<Place> ShowOptions();

// Knob place for a grey level, and the grey level of a dragged knob; both
// round to the nearest integer, halves away from zero.
uint16_t KnobXForGrey(int grey);
uint8_t GreyForKnobX(int knob_x);

struct OptionsState {
  uint16_t KnobX = 0;
  uint8_t KnobBackground[20][40] = {};  // [column][row] under the knob
  uint16_t BlinkCountdown = 0;
  bool CursorVisible = false;  // kept from one opening of the field to the next
  bool Result = false;
  bool Done = false;
  uint16_t LastX = 0, LastY = 0;  // the mouse where it was last seen to move
};
OptionsState& Options();
void ResetOptionsState();

// One use of the search field; runs RunSearch on Enter.
void EditSearchField();
// One step of the field's blinking block cursor.
void BlinkFieldCursor(uint16_t x, uint16_t y, uint8_t colour);
void SaveKnobBackground();
void RestoreKnobBackground();

}  // namespace vk
