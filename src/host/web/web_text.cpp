// The screen's text for the page's accessible mirror (web/vk14-mirror.js):
// the page asks for the layer's serial every frame and for the record when
// it changed.
#include <emscripten.h>

#include <string>

#include "host/text_shot.h"
#include "platform/host.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE double vk14_text_serial() { return static_cast<double>(pc::TextLayerSerial()); }

EMSCRIPTEN_KEEPALIVE const char* vk14_text_json() {
  static std::string json;
  json = host::TextShotJson(pc::SnapshotTextLayer());
  return json.c_str();
}

}  // extern "C"
