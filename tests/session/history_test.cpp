// The back-navigation stack.
#include <gtest/gtest.h>

#include "session/history.h"
#include "session/session.h"

namespace {

// Pushes places onto the one shared history and pops them into a local type whose equality
// compares name, page and link at once. Each test resets that history first, as leftover places
// would change its counts.
struct Place {
  std::string name;
  uint16_t page;
  uint16_t link;
  bool operator==(const Place&) const = default;
};

Place Pop() {
  const vk::Place p = vk::PopHistory();
  return {p.Name, p.Page, p.Link};
}

TEST(ShellHistory, PopsInReverseOrderThenFallsBackToTheMenu) {
  vk::ResetHistoryState();
  vk::ResetSessionState();
  vk::PushHistory({"FOMENU.TXT", 1, 3});
  vk::PushHistory({"14-02-01.TXT", 2, 255});
  EXPECT_EQ(Pop(), (Place{"14-02-01.TXT", 2, 255}));  // the link widens without sign
  EXPECT_EQ(Pop(), (Place{"FOMENU.TXT", 1, 3}));
  EXPECT_EQ(vk::History().Count, 0);
  // Popping an empty stack gives the menu at page 0 and leaves the count at 0.
  EXPECT_EQ(Pop(), (Place{"FOMENU.TXT", 0, 0}));
  EXPECT_EQ(vk::History().Count, 0);
}

TEST(ShellHistory, KeepsTheLastTwentyPlacesAndCutsNames) {
  vk::ResetHistoryState();
  // The 21st push drops the oldest place, so P21 down to P2 remain.
  for (int i = 1; i <= 21; ++i) vk::PushHistory({"P" + std::to_string(i) + ".TXT", uint16_t(i), uint16_t(i)});
  EXPECT_EQ(vk::History().Count, 20);
  for (int i = 21; i >= 2; --i)
    EXPECT_EQ(Pop(), (Place{"P" + std::to_string(i) + ".TXT", uint16_t(i), uint16_t(i)}));
  EXPECT_EQ(Pop().page, 0);  // P1 is gone

  // Of these 15 characters the first 12 come back.
  vk::PushHistory({"ABCDEFGH.TXTXYZ", 7, 1});
  EXPECT_EQ(Pop(), (Place{"ABCDEFGH.TXT", 7, 1}));
}

}  // namespace
