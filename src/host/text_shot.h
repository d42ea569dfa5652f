// Text shots: the screen's text layer written beside a screenshot, as the
// grid's lines (NAME.txt, UTF-8) and as a record of its fields, links,
// pictures and coloured runs of cells (NAME.json).
#pragma once

#include <string>

#include "platform/host.h"

namespace host {

// The grid as lines, LF after each; a screen that is only a picture or an
// animation is the one line "NAME (kép)" or "NAME (animáció)".
std::string TextShotLines(const pc::TextScreen& screen);
// The record as JSON (UTF-8), with the page's text as copied ("text") and
// as read aloud ("spoken").
std::string TextShotJson(const pc::TextScreen& screen);
// Writes dir/NAME.txt and dir/NAME.json; false when either cannot be written.
bool WriteTextShot(const std::string& dir, const std::string& name, const pc::TextScreen& screen);

}  // namespace host
