/*
 * Keeps the places to go back to in one shared fixed array used as a stack. Pushing onto a full
 * stack shifts the entries down, and popping an empty one gives the main menu.
 */
#include "session/history.h"

namespace vk {

HistoryState& History() {
  static HistoryState state;
  return state;
}

void ResetHistoryState() { History() = HistoryState{}; }

void PushHistory(std::string_view name, uint16_t page, uint8_t link) {
  HistoryState& h = History();
  if (h.Count < kHistoryCapacity) {
    ++h.Count;
  } else {
    // At 20 entries, entry 1 moves to 0 and so on up to 19; Count stays 20 and the last slot is
    // refilled below.
    for (int i = 0; i + 1 < kHistoryCapacity; ++i) h.Entries[i] = std::move(h.Entries[i + 1]);
  }
  HistoryEntry& top = h.Entries[h.Count - 1];
  top.Name = Cut(name, 12);
  top.Page = page;
  top.Link = link;
}

Place PopHistory() {
  HistoryState& h = History();
  if (h.Count == 0) return Place{"FOMENU.TXT", 0, 0};
  const HistoryEntry& top = h.Entries[h.Count - 1];
  Place place{top.Name, top.Page, top.Link};
  --h.Count;
  return place;
}

}  // namespace vk
