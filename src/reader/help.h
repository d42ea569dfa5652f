// The two pages one key away from every article: the help page (F1, '?',
// button 7) and the music list (F4).
#pragma once

#include <cstdint>

#include "format/text.h"

namespace vk {

inline constexpr const char* kHelpPage = "HELP.TXT";
inline constexpr const char* kMusicListPage = "ZENEINK.TXT";

// With another article on screen: button 7 pressed, the place on screen
// pushed onto the History, and result := the page, TargetPage and
// TargetLink := 0. Returns true then; false (nothing done) on the page
// itself.
bool OpenHelp(PString& result, uint16_t& TargetPage, uint16_t& TargetLink);
bool OpenMusicList(PString& result, uint16_t& TargetPage, uint16_t& TargetLink);

}  // namespace vk
