// The ten bookmarks and their overview page.
#pragma once

#include <cstdint>

#include "format/text.h"

namespace vk {

// Writes the overview page into BOOKMARK.TXT's place.
void BuildBookmarkPage();

// Stores the page on screen in slot 0..9 (refused on SEARCH.TXT).
void SetBookmark(uint8_t slot);

// Fills target, page and link from the slot and pushes the History. False
// when the slot is empty or names the page on screen.
bool BookmarkJump(uint8_t slot, PString& target, uint16_t& page, uint16_t& link);

}  // namespace vk
