// When a host presents a frame and how long an idle poll may block: the
// decisions every host makes the same way, as pure functions of what the
// host and the program wait on, so that tables of cases can test them. A
// host keeps a FramePacer and an IdlePlanner state, fills in the facts from
// its device (the clock, whether its window shows) and from host.h (the
// screen's serial, the input the program has not read), and does what they
// say with its own means (a texture upload, an event wait).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"

namespace host {

// Frames go out at most once a display refresh, and only when the screen
// changed since the last one or the host forced one (a window exposed,
// resized or its renderer reset).
struct FramePacer {
  uint64_t refresh_us = 16667;
  uint64_t presented_serial = 0;
  uint64_t last_present_us = 0;
  bool forced = true;  // the first frame goes out whatever the serial
  // A host that waits for the drawing to settle: a frame goes out when the
  // screen did not change since the host's last look (the program is
  // between its drawing and its next wait: a page turn is one present, not
  // a half-drawn page first), or once it has been changing for a refresh
  // (an animation still goes out at the display's pace).
  bool settle = false;
  uint64_t serial_at_last_look = 0;
  uint64_t changing_since_us = 0;  // 0: not changing
};

// A frame waits to be shown: the screen changed since the last present, or
// one is forced.
bool FramePending(const FramePacer& pacer, uint64_t screen_serial);
// When the pending frame may go out.
inline uint64_t FrameDueUs(const FramePacer& pacer) { return pacer.last_present_us + pacer.refresh_us; }

enum class Present { kNo, kChanged, kForced };
// Whether to present now; anything but kNo notes the frame as shown (the
// serial, the time) and ends a forced present. kForced: the picture must go
// out even if no pixel of it changed.
Present TakeFrame(FramePacer& pacer, uint64_t now_us, uint64_t screen_serial, bool visible);

// How an idle poll's waits grow while the program finds nothing new: the
// first wait for the first `polls_at_first` quiet polls (at least one), then
// doubled at every further quiet poll up to the longest. A host whose input
// waits on the program's next look (held releases) keeps the first waits
// short for a while.
struct IdlePolicy {
  uint64_t first_wait_us = 1000;
  uint64_t longest_wait_us = 1'000'000;
  int polls_at_first = 0;
};

struct IdlePlanner {
  uint64_t serial_at_last_idle = 0;
  uint64_t last_wait_us = 0;  // 0: the last poll found the program at work
  int quiet_polls = 0;        // quiet polls since the program was last at work
};

struct IdleFacts {
  uint64_t now_us = 0;
  uint64_t screen_serial = 0;
  pc::UnreadInput input;
  // A frame is pending and the host can show it (a hidden window cannot):
  // the wait ends when it falls due.
  bool frame_waits = false;
  uint64_t frame_due_us = 0;
  // The host's own next deadline (events it holds back, a look at files).
  std::optional<uint64_t> host_due_us;
  // Since the host's last idle poll it delivered input or the program slept
  // until a time of its own: the waits start again from the first. Input
  // may not have been looked at yet even when nothing is marked unread (a
  // read of the pointer's position takes a press's unread mark before the
  // program asks for the buttons).
  bool active_since_idle = false;
};

// Microseconds the poll may block, ending early at the next event; 0 when
// the program goes on at once. A program that drew since the last idle
// poll, or has input it has not read, is at work between its polls: it goes
// on at once and the waits start again from the first. A program whose polls
// find nothing new is waiting: each wait is twice the one before (within the
// policy; the first again after input or a sleep) and ends at the first
// deadline among the pending frame, a held button release and the host's
// own.
uint64_t PlanIdleWait(IdlePlanner& planner, const IdlePolicy& policy, const IdleFacts& facts);

}  // namespace host
