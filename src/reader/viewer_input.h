// The viewer's input: keyboard and mouse merged into two-byte key commands,
// link selection by arrows and by hovering, pointer shapes by zone, the
// bottom-bar buttons and hot fields, and the text brightness keys.
#pragma once

#include <cstdint>

namespace vk {

// A command as the keyboard delivers it: c != 0 an ordinary key, c == 0 an
// extended key with scan code s.
struct ViewerCommand {
  uint8_t c = 0;
  uint8_t s = 0;
};

struct ViewerInputState {
  // True after the mouse moved, false after a key press: only then do links
  // follow the pointer and take clicks.
  bool HoverEnabled = false;
};

ViewerInputState& ViewerInput();
void ResetViewerInputState();

// Blocks until a command for the viewer is complete.
ViewerCommand WaitViewerInput();
// The command of the button or hot field under (PointerX, PointerY);
// `left` picks the left-click commands of buttons 1 and 2.
bool HitButton(bool left, ViewerCommand& command);
// Selects the link under the pointer; true when the pointer is on a link.
bool HoverLink();
// Draws link n's text plain or selected (n outside 1..LinkCount: nothing).
void DrawLink(uint8_t n, bool selected);

}  // namespace vk
