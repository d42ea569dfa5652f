// The INT 33h mouse driver: reset, position and buttons, set position,
// horizontal and vertical range. Positions are 640x480 screen pixels.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace pc {

struct MouseDriverState {
  bool installed = true;  // a driver answers
  int x = 320, y = 240;
  int min_x = 0, max_x = 639, min_y = 0, max_y = 479;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right
  // A release that came sooner than a hand can click (a tap, or press and
  // release in one batch of host events), or before the program read the
  // press, waits until the program has seen the button down for
  // kMinimumPressUs, so polling code always sees the press.
  uint16_t release_pending = 0;
  uint64_t press_time_us[2] = {0, 0};
  // Presses the program has not read yet: a pending release waits for that
  // read too, however long the program was busy.
  uint16_t press_unread = 0;
  // Where the host pointer is, in screen pixels (before the range clamp).
  int host_x = 320, host_y = 240;
  uint64_t calls = 0;  // driver calls made, for tests
};

inline constexpr uint64_t kMinimumPressUs = 50'000;

MouseDriverState& MouseDriver();

// AX=0000h: returns AX (0 without a driver, FFFFh with one).
uint16_t MouseIntReset();
// AX=0003h: buttons in BX, position in CX and DX.
void MouseIntGetState(uint16_t& bx, uint16_t& cx, uint16_t& dx);
// AX=0004h.
void MouseIntSetPosition(uint16_t x, uint16_t y);
// AX=0007h and AX=0008h.
void MouseIntSetHorizontalRange(uint16_t min_x, uint16_t max_x);
void MouseIntSetVerticalRange(uint16_t min_y, uint16_t max_y);

// The host's side (HostMouseMove, HostMouseButton) is declared in host.h.

}  // namespace pc
