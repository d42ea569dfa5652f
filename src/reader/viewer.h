// The article viewer.
#pragma once

#include "session/place.h"

namespace vk {

// Shows the article at a place (its page and selected link) and returns the
// place the reader leaves for. Before leaving for a target that is not an
// article it pushes the page it leaves onto the History.
Place ViewArticle(const Place& at);

}  // namespace vk
