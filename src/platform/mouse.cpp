#include "platform/mouse.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/machine.h"

namespace pc {

namespace {

MouseDriverState g_mouse;

void Clamp() {
  g_mouse.x = std::clamp(g_mouse.x, g_mouse.min_x, std::max(g_mouse.min_x, g_mouse.max_x));
  g_mouse.y = std::clamp(g_mouse.y, g_mouse.min_y, std::max(g_mouse.min_y, g_mouse.max_y));
}

// Releases held back for a quick click take effect once the press has
// lasted long enough.
void ApplyDueReleases() {
  for (int index = 0; index < 2; ++index) {
    const uint16_t bit = static_cast<uint16_t>(1 << index);
    if ((g_mouse.release_pending & bit) && !(g_mouse.press_unread & bit) &&
        NowUs() - g_mouse.press_time_us[index] >= kMinimumPressUs) {
      g_mouse.release_pending &= static_cast<uint16_t>(~bit);
      g_mouse.buttons &= static_cast<uint16_t>(~bit);
    }
  }
}

}  // namespace

MouseDriverState& MouseDriver() { return g_mouse; }

uint16_t MouseIntReset() {
  ++g_mouse.calls;
  if (!g_mouse.installed) return 0;
  g_mouse.min_x = 0;
  g_mouse.max_x = 639;
  g_mouse.min_y = 0;
  g_mouse.max_y = 479;
  g_mouse.x = g_mouse.host_x;
  g_mouse.y = g_mouse.host_y;
  Clamp();
  return 0xFFFF;
}

void MouseIntGetState(uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  ++g_mouse.calls;
  PollHost(Host::PollKind::kMouse);
  ApplyDueReleases();
  bx = g_mouse.installed ? g_mouse.buttons : 0;
  // The hold of a quick click counts from the program's first look at the
  // press: a read that only wanted the position (a pointer update) must not
  // be the only one that sees the button down.
  for (int index = 0; index < 2; ++index) {
    if (g_mouse.press_unread & (1 << index)) g_mouse.press_time_us[index] = NowUs();
  }
  g_mouse.press_unread = 0;
  cx = static_cast<uint16_t>(g_mouse.x);
  dx = static_cast<uint16_t>(g_mouse.y);
}

void MouseIntSetPosition(uint16_t x, uint16_t y) {
  ++g_mouse.calls;
  g_mouse.x = x;
  g_mouse.y = y;
  Clamp();
}

void MouseIntSetHorizontalRange(uint16_t min_x, uint16_t max_x) {
  ++g_mouse.calls;
  g_mouse.min_x = std::min(min_x, max_x);
  g_mouse.max_x = std::max(min_x, max_x);
  Clamp();
}

void MouseIntSetVerticalRange(uint16_t min_y, uint16_t max_y) {
  ++g_mouse.calls;
  g_mouse.min_y = std::min(min_y, max_y);
  g_mouse.max_y = std::max(min_y, max_y);
  Clamp();
}

void HostMouseMove(int x, int y) {
  if (x == g_mouse.host_x && y == g_mouse.host_y) return;
  g_mouse.host_x = x;
  g_mouse.host_y = y;
  g_mouse.x = x;
  g_mouse.y = y;
  Clamp();
  NoteInputEvent();
}

void HostMouseButton(int button, bool down) {
  const int index = button == 0 ? 0 : 1;
  const uint16_t bit = static_cast<uint16_t>(1 << index);
  if (down) {
    g_mouse.buttons |= bit;
    g_mouse.release_pending &= static_cast<uint16_t>(~bit);
    g_mouse.press_time_us[index] = NowUs();
    g_mouse.press_unread |= bit;
  } else if ((g_mouse.press_unread & bit) || NowUs() - g_mouse.press_time_us[index] < kMinimumPressUs) {
    g_mouse.release_pending |= bit;
  } else {
    g_mouse.buttons &= static_cast<uint16_t>(~bit);
  }
  NoteInputEvent();
}

}  // namespace pc
