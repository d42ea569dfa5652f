// The screen's words for the page's accessible mirror (web/vk14-mirror.js).
#pragma once

namespace host {

// At a keyboard poll (the screen is complete): hands the text layer to the
// page when it changed since it was last handed over. The program gives it
// from its own step, so the page never calls into the program while the
// program waits.
void PublishTextLayer();

}  // namespace host
