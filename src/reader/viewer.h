// The article viewer.
#pragma once

#include <cstdint>

#include "format/text.h"

namespace vk {

// Shows the article and returns the next target; may change TargetPage and
// TargetLink. Before returning a target that is not an article it pushes
// the page it leaves onto the History.
PString ViewArticle(const PString& name, uint16_t& TargetPage, uint16_t& TargetLink);

}  // namespace vk
