/*
 * Holds the single session state and ends a run early by throwing pc::ProgramExit, whose code
 * RunReader catches and returns.
 */
#include "session/session.h"

#include "graphics/screen.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"

namespace vk {

SessionState& Session() {
  static SessionState state;
  return state;
}

// Assigns over the same object, so references already taken from Session() stay valid and see the
// defaults.
void ResetSessionState() { Session() = SessionState{}; }

const char* ErrorMessage(uint8_t code) {
  switch (code) {
    case 1: return "Hiba a DAT file-ban!";
    case 2: return "HIBA: Nincs el\x82g mem\xA2ria! (\x97gy 250K kellene...)";
    case 3: return "HIBA: Hi\xA0nyzik a .DAT file!";
    case 5: return "HIBA: Nem tal\xA0ltam VESA SVGA-t (T\x94lts be egy drivert, pl. UNIVBE)";
    case 6: return "HIBA: Nincs el\x82g mem\xA2ria (500K kellene, vagy NOSOUND opci\xA2!)";
    case 99: return "EZ A R\x90SZ M\x90G NINCS BEFEJEZVE!";
    // Code 4, for example, lands here; the result is never null, so ErrorExit can test its first
    // character and print no line.
    default: return "";
  }
}

void ErrorExit(uint8_t code) {
  const char* message = ErrorMessage(code);
  if (*message != '\0') pc::ConsoleWriteLine(message);
  throw pc::ProgramExit{code};
}

void TextScreenExit(int code, std::string_view message) {
  SetTextMode();
  pc::ConsoleWriteLine(message);
  throw pc::ProgramExit{code};
}

}  // namespace vk
