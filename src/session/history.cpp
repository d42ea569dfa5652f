/*
 * Keeps visited places in one shared array used as a stack, with Count as both its size and the
 * next free index.
 */
#include "session/history.h"

namespace vk {

HistoryState& History() {
  static HistoryState state;
  return state;
}

void ResetHistoryState() { History() = HistoryState{}; }

void PushHistory(const Place& place) {
  HistoryState& h = History();
  if (h.Count < kHistoryCapacity) {
    ++h.Count;
  } else {
    // Full: shifting down drops the oldest, freeing the top slot.
    for (int i = 0; i + 1 < kHistoryCapacity; ++i) h.Entries[i] = std::move(h.Entries[i + 1]);
  }
  h.Entries[h.Count - 1] = Place{Cut(place.Name, 12), place.Page, static_cast<uint8_t>(place.Link)};
}

Place PopHistory() {
  HistoryState& h = History();
  if (h.Count == 0) return Place{kMainMenuPage, 0, 0};
  --h.Count;
  return h.Entries[h.Count];
}

}  // namespace vk
