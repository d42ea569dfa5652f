// Names of keys in replay scripts and the BIOS codes they stand for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace host {

// "a", "Enter", "F2", "PgDn", "Alt+3", "Alt+Q", "0x41", "scan:0x3C" ...
std::optional<pc::BiosKey> KeyFromName(std::string_view name);
// The script name of a key (the inverse, used when recording).
std::string NameOfKey(pc::BiosKey key);

// A key that types no text, named by a browser's KeyboardEvent.code (the
// physical key: "Enter", "NumpadEnter", "ArrowUp", "PageDown", "F2", and
// with Alt held "Digit3" or "KeyQ"), as the BIOS delivers it. Keys that type
// text are not here: their text goes through the code page.
std::optional<pc::BiosKey> KeyFromDomCode(std::string_view code, bool alt);

}  // namespace host
