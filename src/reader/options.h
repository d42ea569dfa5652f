// The options screen.
#pragma once

namespace vk {

// True when a search page was produced (the main loop then opens it).
bool ShowOptions();

}  // namespace vk
