// The state of one reading session that the reader, the animations and the
// music share: where the main loop goes next, the command-line switches, the
// banner text, and the error exits of start-up with their messages.
#pragma once

#include <cstdint>
#include <string_view>

#include "format/issue_names.h"
#include "format/text.h"
#include "session/place.h"
#include "session/switches.h"

namespace vk {

struct SessionState {
  Place Current{kMainMenuPage};  // what the main loop opens in this pass
  Place Next;                    // where the pass leaves for

  bool XmsAllowed = true;
  bool AnimationsEnabled = true;
  bool ExportRequested = false;  // KIMENT
};

SessionState& Session();
void ResetSessionState();

// Ends the run during start-up: the code's message (if it has one) as a
// console line, then pc::ProgramExit{code}. What the run holds is released
// by the guards of RunReader while the exit unwinds.
[[noreturn]] void ErrorExit(uint8_t code);
// The message of an error code ("" when it has none).
const char* ErrorMessage(uint8_t code);

// Ends the run with a message on the text screen: text mode, the message as
// a console line, then pc::ProgramExit{code}.
[[noreturn]] void TextScreenExit(int code, std::string_view message);

}  // namespace vk
