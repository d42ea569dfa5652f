#include "graphics/pointer.h"

namespace vk {

namespace {
PointerState g_pointer;
const uint8_t kEmpty[kPointerSize][kPointerSize] = {};
}  // namespace

PointerState& Pointer() { return g_pointer; }
void ResetPointerState() { g_pointer = PointerState{}; }
const uint8_t (&PointerBitmap(uint8_t))[kPointerSize][kPointerSize] { return kEmpty; }
void ShowPointer() {}
void HidePointer() {}
void UpdatePointer() {}
void SetPointerShape(uint8_t shape) { g_pointer.PointerShape = shape; }
void SetButton(uint8_t button, bool pressed) {
  if (button >= 1 && button <= kButtonCount) g_pointer.ButtonPressed[button - 1] = pressed;
}
void ClearButtons() {
  for (bool& b : g_pointer.ButtonPressed) b = false;
}
bool ConfirmExit() { return true; }
void DrawVolumeGauge() {}
bool InputPending() { return false; }

}  // namespace vk
