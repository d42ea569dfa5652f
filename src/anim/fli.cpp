#include "anim/fli.h"

namespace vk {

void PlayAnimation(std::string_view) {}

}  // namespace vk
