// The ten bookmarks and their overview page.
#pragma once

#include <cstdint>

#include <optional>

#include "session/place.h"

namespace vk {

// Writes the overview page into BOOKMARK.TXT's place.
void BuildBookmarkPage();

// Stores the page on screen in slot 0..9 (refused on SEARCH.TXT).
void SetBookmark(uint8_t slot);

// The slot's place, with the place on screen pushed onto the History.
// Nothing (and nothing done) when the slot is empty or names the page on
// screen.
std::optional<Place> BookmarkJump(uint8_t slot);

}  // namespace vk
