// The replay-script parser on arbitrary text: it either gives events whose
// numbers lie in their ranges or refuses with a message that names a line
// and holds none of the script's own bytes beyond the line's number.
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptEvent> events;
  std::string error;
  if (!host::ParseScript(text, events, error)) {
    if (error.rfind("script line ", 0) != 0) std::abort();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
    }
    return 0;
  }
  for (const host::ScriptEvent& e : events) {
    if (e.x < 0 || e.x > 4095 || e.y < 0 || e.y > 4095 || e.line <= 0) std::abort();
  }
  return 0;
}
