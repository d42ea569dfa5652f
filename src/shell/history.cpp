/*
 * Keeps visited places in a shared bounded stack. A pop returns nothing: it writes the target
 * name, page and link into the shell state, where the caller finds them.
 */
#include "shell/history.h"

#include "shell/shell.h"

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
    // When full, the oldest entry is overwritten by its neighbour and the last slot becomes free
    // for the new place.
    for (int i = 0; i + 1 < kHistoryCapacity; ++i) h.Entries[i] = std::move(h.Entries[i + 1]);
  }
  HistoryEntry& top = h.Entries[h.Count - 1];
  top.Name = Cut(name, 12);
  top.Page = page;
  top.Link = link;
}

void PopHistory() {
  HistoryState& h = History();
  ShellState& s = Shell();
  // An empty stack leads to the main menu, and Count stays 0 rather than wrapping to 255.
  if (h.Count == 0) {
    s.NextTarget = "FOMENU.TXT";
    s.TargetPage = 0;
    s.TargetLink = 0;
    return;
  }
  const HistoryEntry& top = h.Entries[h.Count - 1];
  s.NextTarget = top.Name;
  s.TargetPage = top.Page;
  s.TargetLink = top.Link;
  --h.Count;
}

}  // namespace vk
