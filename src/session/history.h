// The back-navigation stack: 20 places, the oldest dropped when full.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "format/issue_names.h"
#include "session/place.h"

namespace vk {

inline constexpr int kHistoryCapacity = 20;

struct HistoryState {
  std::array<Place, kHistoryCapacity> Entries{};  // Entries[Count-1] is the top; names of at most
                                                  // 12 characters, links of one byte
  uint8_t Count = 0;
};

HistoryState& History();
void ResetHistoryState();

void PushHistory(const Place& place);
// Takes the top place off. An empty stack gives kMainMenuPage, page 0, link 0.
Place PopHistory();

}  // namespace vk
