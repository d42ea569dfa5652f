// The hosts' pacing decisions: when a frame goes out, and how long an idle
// poll blocks, from what the program and the host wait on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pacing.h"

namespace {

using host::FramePacer;
using host::IdleFacts;
using host::IdlePlanner;
using host::IdlePolicy;
using host::Present;

TEST(HostPacing, AFrameGoesOutOnceARefreshAndOnlyWhenTheScreenChangedOrIsForced) {
  struct Case {
    const char* what;
    FramePacer before;
    uint64_t now_us, serial;
    bool visible;
    Present want;
  };
  // A pacer that showed serial 5 at 1000 us, refreshing every 16667 us.
  const FramePacer shown{16667, 5, 1000, false};
  const FramePacer forced{16667, 5, 1000, true};
  const Case cases[] = {
      {"unchanged screen", shown, 100'000, 5, true, Present::kNo},
      {"changed, refresh passed", shown, 17'667, 6, true, Present::kChanged},
      {"changed, refresh not yet passed", shown, 17'666, 6, true, Present::kNo},
      {"changed, hidden window", shown, 100'000, 6, false, Present::kNo},
      {"forced, unchanged, within the refresh", forced, 1'001, 5, true, Present::kForced},
      {"forced but hidden", forced, 100'000, 5, false, Present::kNo},
      {"first frame of a fresh pacer", FramePacer{}, 0, 0, true, Present::kForced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer = c.before;
    EXPECT_EQ(host::TakeFrame(pacer, c.now_us, c.serial, c.visible), c.want);
    if (c.want == Present::kNo) {
      EXPECT_EQ(pacer.presented_serial, c.before.presented_serial);
      EXPECT_EQ(pacer.forced, c.before.forced);
    } else {
      // Shown: the next change waits a whole refresh from now.
      EXPECT_EQ(pacer.presented_serial, c.serial);
      EXPECT_FALSE(pacer.forced);
      EXPECT_FALSE(host::FramePending(pacer, c.serial));
      EXPECT_EQ(host::FrameDueUs(pacer), c.now_us + 16667);
    }
  }
}

// A host that waits for the drawing to settle presents a page turn once,
// when its drawing is done, and an animation still at the display's pace.
TEST(HostPacing, ASettlingHostPresentsWhatIsDrawnOnceItIsDone) {
  struct Look {
    uint64_t now_us, serial;
    Present want;
  };
  const struct {
    const char* what;
    std::vector<Look> looks;
  } cases[] = {
      {"a page turn drawn over three looks",
       {{100'000, 6, Present::kNo}, {100'400, 7, Present::kNo}, {100'900, 8, Present::kNo},
        {101'200, 8, Present::kChanged}, {140'000, 8, Present::kNo}}},
      {"an animation changing at every look",
       {{100'000, 6, Present::kNo}, {105'000, 7, Present::kNo}, {110'000, 8, Present::kNo},
        {116'700, 9, Present::kChanged}, {121'000, 10, Present::kNo}, {126'000, 11, Present::kNo},
        {133'400, 12, Present::kChanged}}},
      {"settled within the refresh of the last frame: at its end",
       {{10'000, 6, Present::kNo}, {10'500, 6, Present::kNo}, {17'700, 6, Present::kChanged}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer{16667, 5, 1000, false};
    pacer.settle = true;
    pacer.serial_at_last_look = 5;
    for (const Look& look : c.looks) {
      SCOPED_TRACE(look.now_us);
      EXPECT_EQ(host::TakeFrame(pacer, look.now_us, look.serial, true), look.want);
    }
  }
}

TEST(HostPacing, QuietPollsWaitTwiceAsLongEachUpToTheLongest) {
  IdlePlanner planner;
  const IdlePolicy policy{1000, 10'000};
  IdleFacts facts;
  facts.screen_serial = 3;
  // The first poll sees a screen drawn since: the program is at work.
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 0u);
  const uint64_t want[] = {1000, 2000, 4000, 8000, 10'000, 10'000};
  for (uint64_t w : want) EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), w);
  // Drawing again, or input the program has not read, starts over.
  facts.screen_serial = 4;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 0u);
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 1000u);
  facts.input.keys = true;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 0u);
  facts.input.keys = false;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 1000u);
  facts.input.presses = true;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 0u);
  facts.input.presses = false;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 1000u);
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 2000u);
  // Input delivered since the last idle poll, though already marked read:
  // the program gets the first wait again, not a longer one, to look at it.
  facts.active_since_idle = true;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 1000u);
  facts.active_since_idle = false;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 2000u);
}

TEST(HostPacing, AQuietWhileAtTheFirstWaitThenLonger) {
  IdlePlanner planner;
  const IdlePolicy policy{8000, 50'000, 3};
  IdleFacts facts;
  const uint64_t want[] = {8000, 8000, 8000, 16'000, 32'000, 50'000, 50'000};
  for (uint64_t w : want) EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), w);
  // Input or a sleep starts the quiet while again.
  facts.active_since_idle = true;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 8000u);
  facts.active_since_idle = false;
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 8000u);
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 8000u);
  EXPECT_EQ(host::PlanIdleWait(planner, policy, facts), 16'000u);
}

TEST(HostPacing, AnIdleWaitEndsAtTheFirstDeadline) {
  struct Case {
    const char* what;
    bool frame_waits;
    uint64_t frame_due_us;
    std::optional<uint64_t> release_due_us, host_due_us;
    uint64_t want;
  };
  // A waiting program at 100 ms whose next quiet wait would be 8 ms.
  const Case cases[] = {
      {"no deadline", false, 0, {}, {}, 8000},
      {"a pending frame due in 3 ms", true, 103'000, {}, {}, 3000},
      {"a frame the host cannot show", false, 103'000, {}, {}, 8000},
      {"a held release due in 2 ms", false, 0, 102'000, {}, 2000},
      {"the host's events due in 5 ms", false, 0, {}, 105'000, 5000},
      {"the earliest of all three", true, 106'000, 104'000, 101'500, 1500},
      {"a deadline later than the wait", true, 200'000, 300'000, 400'000, 8000},
      {"a deadline already passed", false, 0, 50'000, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdlePlanner planner{7, 4000};
    IdleFacts facts;
    facts.now_us = 100'000;
    facts.screen_serial = 7;
    facts.frame_waits = c.frame_waits;
    facts.frame_due_us = c.frame_due_us;
    facts.input.release_due_us = c.release_due_us;
    facts.host_due_us = c.host_due_us;
    EXPECT_EQ(host::PlanIdleWait(planner, IdlePolicy{1000, 1'000'000}, facts), c.want);
    // A deadline shortens this wait, not the growth of the next.
    EXPECT_EQ(planner.last_wait_us, 8000u);
  }
}

}  // namespace
