// Replay scripts: the input of a headless run, one event a line.
//
//   key NAME         a key (see host/keys.h for the names)
//   text STRING      typed text (UTF-8, converted to the magazine code page)
//   move X Y         pointer to screen pixel (X, Y)
//   down left|right  a button pressed; up left|right released
//   click X Y [left|right]   move, down, up
//   wait MS          virtual milliseconds before the next event
//   shot NAME        a screenshot NAME.png once the program waits for input
//   close            as closing the window
//   # ...            a comment
//
// Lines are at most 4096 bytes, X and Y lie in 0..4095, MS in 0..4294967295
// (about 49 days); text lines type at most 4096 keys. An error names the
// line and what was expected, never the script's own bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

struct ScriptEvent {
  enum class Kind { kKey, kMove, kButton, kWait, kShot, kClose };
  Kind kind = Kind::kKey;
  pc::BiosKey key{};
  int x = 0, y = 0;
  int button = 0;  // 0 left, 1 right
  bool down = false;
  uint32_t wait_ms = 0;
  std::string name;
  int line = 0;
};

inline constexpr size_t kScriptLineLimit = 4096;

// Parses a script; on an error returns false with a message naming the line.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace host
