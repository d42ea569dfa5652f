/*
 * Thin calls onto the emulated mouse driver and keyboard. The one piece of state kept here is
 * whether a mouse is present. MouseReset only returns its result, so the button queries stay false
 * until a caller sets that flag; the position calls reach the driver whatever it says.
 */
#include "input/input.h"

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace vk {

namespace {

InputState g_input;

uint16_t Buttons() {
  uint16_t bx = 0, cx = 0, dx = 0;
  pc::MouseIntGetState(bx, cx, dx);
  return bx;
}

}  // namespace

InputState& Input() { return g_input; }
void ResetInputState() { g_input = InputState{}; }

bool MouseReset() { return pc::MouseIntReset() != 0; }

// Bit 0 is the left button and bit 1 the right, so a button word of 3 makes both queries true.
bool MouseLeftDown() { return g_input.MousePresent && (Buttons() & 1) == 1; }
bool MouseRightDown() { return g_input.MousePresent && (Buttons() & 2) == 2; }

uint16_t MouseX() {
  uint16_t bx = 0, cx = 0, dx = 0;
  pc::MouseIntGetState(bx, cx, dx);
  return cx;
}

uint16_t MouseY() {
  uint16_t bx = 0, cx = 0, dx = 0;
  pc::MouseIntGetState(bx, cx, dx);
  return dx;
}

void MouseSetPosition(uint16_t x, uint16_t y) { pc::MouseIntSetPosition(x, y); }

void MouseSetRange(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  pc::MouseIntSetHorizontalRange(x1, x2);
  pc::MouseIntSetVerticalRange(y1, y2);
}

bool KeyPressed() { return pc::KeyPressed(); }
uint8_t ReadKey() { return pc::ReadKey(); }

// Takes what the host has, then reads only the keys already in the buffer:
// keys pressed after the discard are kept.
void DiscardKeys() {
  pc::TheHost().Pump();
  while (pc::KeyInBuffer()) pc::ReadKey();
}

}  // namespace vk
