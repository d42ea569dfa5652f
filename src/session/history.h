// The back-navigation stack: 20 places, the oldest dropped when full.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "format/text.h"

namespace vk {

inline constexpr int kHistoryCapacity = 20;

struct HistoryEntry {
  PString Name;  // at most 12 characters
  uint16_t Page = 0;
  uint8_t Link = 0;
};

// A place to go to: an entry, its page and its selected link.
struct Place {
  PString Name;
  uint16_t Page = 0;
  uint16_t Link = 0;
};

struct HistoryState {
  std::array<HistoryEntry, kHistoryCapacity> Entries{};  // Entries[Count-1] is the top
  uint8_t Count = 0;
};

HistoryState& History();
void ResetHistoryState();

void PushHistory(std::string_view name, uint16_t page, uint8_t link);
// Takes the top place off. An empty stack gives "FOMENU.TXT", page 0, link 0.
Place PopHistory();

}  // namespace vk
