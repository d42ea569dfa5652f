// The keyboard of every host: names of keys in replay scripts, the physical
// keys that type no text, and typed text, each as the BIOS codes a PC
// keyboard delivers. The one table of those codes is in keys.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace host {

// "a", "Enter", "F2", "PgDn", "Alt+3", "Alt+Q", "0x41", "scan:0x3C" ...
std::optional<pc::BiosKey> KeyFromName(std::string_view name);
// The script name of a key (the inverse, used when recording).
std::string NameOfKey(pc::BiosKey key);

// A physical key that types no text, as the BIOS delivers it. Keys are
// named as a browser's KeyboardEvent.code names them ("Enter",
// "NumpadEnter", "Escape", "ArrowUp", "PageDown", "F2", and with Alt held
// "Digit3" or "KeyQ"); a host whose device numbers its keys maps them to
// these names. Keys that type text are not here: their text goes through
// KeysOfText.
std::optional<pc::BiosKey> KeyFromPhysical(std::string_view code, bool alt);

// The keys that type `utf8` (UTF-8) on the magazine's code page, one a
// character. A character the code page lacks is left out and makes
// `all_typed` false. Control characters (below 20h) are left out too, as no
// key types them as text, unless `keep_controls`.
std::vector<pc::BiosKey> KeysOfText(std::string_view utf8, bool keep_controls = false,
                                    bool* all_typed = nullptr);

}  // namespace host
