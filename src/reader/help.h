// The two pages one key away from every article: the help page (F1, '?',
// button 7) and the music list (F4).
#pragma once

#include <cstdint>

#include <optional>

#include "format/issue_names.h"
#include "session/place.h"

namespace vk {

// With another article on screen: button 7 pressed, the place on screen
// pushed onto the History, and the page's first page returned. Nothing
// (and nothing done) on the page itself.
std::optional<Place> OpenHelp();
std::optional<Place> OpenMusicList();

}  // namespace vk
