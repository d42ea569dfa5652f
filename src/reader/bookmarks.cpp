#include "reader/bookmarks.h"

namespace vk {

void BuildBookmarkPage() {}
void SetBookmark(uint8_t) {}
bool BookmarkJump(uint8_t, PString&, uint16_t&, uint16_t&) { return false; }

}  // namespace vk
