/*
 * Decides when a changed or forced screen is presented and how long an idle poll may block. Clock
 * readings and serials come in as arguments, and what must outlast a call lives in the caller's
 * FramePacer and IdlePlanner. A frame is recorded as shown before it is drawn, so the caller must
 * draw after any answer but kNo.
 */
#include "host/pacing.h"

#include <algorithm>

namespace host {

bool FramePending(const FramePacer& pacer, uint64_t screen_serial) {
  return pacer.forced || screen_serial != pacer.presented_serial;
}

Present TakeFrame(FramePacer& pacer, uint64_t now_us, uint64_t screen_serial, bool visible) {
  const bool changed_since_look = screen_serial != pacer.serial_at_last_look;
  pacer.serial_at_last_look = screen_serial;
  if (!FramePending(pacer, screen_serial) || !visible) {
    pacer.changing_since_us = 0;
    return Present::kNo;
  }
  // A forced frame skips this settling test and the refresh limit below, but still needs a visible
  // window.
  if (pacer.settle && !pacer.forced && changed_since_look) {
    if (pacer.changing_since_us == 0) pacer.changing_since_us = std::max<uint64_t>(now_us, 1);
    if (now_us - pacer.changing_since_us < pacer.refresh_us) return Present::kNo;
  }
  if (!pacer.forced && now_us - pacer.last_present_us < pacer.refresh_us) return Present::kNo;
  // Still changing: the next frame waits a refresh from this one.
  pacer.changing_since_us = pacer.settle && changed_since_look ? std::max<uint64_t>(now_us, 1) : 0;
  const Present present = pacer.forced ? Present::kForced : Present::kChanged;
  pacer.presented_serial = screen_serial;
  pacer.last_present_us = now_us;
  pacer.forced = false;
  return present;
}

uint64_t PlanIdleWait(IdlePlanner& planner, const IdlePolicy& policy, const IdleFacts& facts) {
  const bool working = facts.screen_serial != planner.serial_at_last_idle || facts.input.any();
  planner.serial_at_last_idle = facts.screen_serial;
  if (working || facts.active_since_idle) {
    planner.last_wait_us = 0;
    planner.quiet_polls = 0;
    if (working) return 0;
  }
  ++planner.quiet_polls;
  const uint64_t longest = std::max(policy.first_wait_us, policy.longest_wait_us);
  // With a first wait of 1000, a longest of 1000000 and polls_at_first 0, quiet polls wait 1000,
  // 2000, 4000 and so on; the clamp lifts the first poll's doubled 0 to 1000.
  planner.last_wait_us = planner.quiet_polls <= policy.polls_at_first
                             ? policy.first_wait_us
                             : std::clamp<uint64_t>(planner.last_wait_us * 2, policy.first_wait_us, longest);
  uint64_t wake = facts.now_us + planner.last_wait_us;
  if (facts.frame_waits) wake = std::min(wake, facts.frame_due_us);
  if (facts.input.release_due_us) wake = std::min(wake, *facts.input.release_due_us);
  if (facts.host_due_us) wake = std::min(wake, *facts.host_due_us);
  // A deadline already past gives 0 instead of wrapping the unsigned difference.
  return wake > facts.now_us ? wake - facts.now_us : 0;
}

}  // namespace host
