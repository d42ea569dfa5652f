// The article viewer.
#pragma once

#include "session/place.h"

namespace vk {

// Shows the article at a place (its page and selected link) and returns the
// place the reader leaves for. Before leaving for a target that is not an
// article it pushes the page it leaves onto the History.
Place ViewArticle(const Place& at);

// Draws the page of an article at a place as the viewer shows it (the
// title, the page field, the text with its links and pictures) and returns
// without waiting for input, its links left live in the screen's text layer:
// the exports read each page from the layer this way. Page 0 is the first page, a page past the end the last.
void DrawArticlePage(const Place& at);

}  // namespace vk
