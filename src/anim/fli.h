#pragma once
// FLI animation player: the opening and closing animations of the issue.
#include <string_view>

namespace vk {

// Shows ANIMKEP.PCX and plays the named FLI entry of the data file inside it.
void PlayAnimation(std::string_view name);

}  // namespace vk
