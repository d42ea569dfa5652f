/*
 * Compares the text layer's serial with the last one published and, on a difference, passes a JSON
 * snapshot to the page's hook.
 */
#include "host/web/web_text.h"

#include <emscripten.h>

#include <string>

#include "host/text_shot.h"
#include "platform/host.h"

namespace host {

namespace {

EM_JS(void, vk14_text_changed, (const char* json), {
  if (window.vk14MirrorText) window.vk14MirrorText(UTF8ToString(json));
});

}  // namespace

void PublishTextLayer() {
  // Starting at 0 means a layer still at serial 0 is not sent.
  static uint64_t published = 0;
  const uint64_t serial = pc::TextLayerSerial();
  if (serial == published) return;
  published = serial;
  const std::string json = TextShotJson(pc::SnapshotTextLayer());
  vk14_text_changed(json.c_str());
}

}  // namespace host
