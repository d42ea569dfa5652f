// The program's spine: start-up, the main loop over targets and shutdown.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/text.h"

namespace vk {

struct ShellState {
  PString CurrentTarget = "FOMENU.TXT";
  PString NextTarget;
  uint16_t TargetPage = 0;
  uint16_t TargetLink = 0;

  bool XmsAllowed = true;
  bool AnimationsEnabled = true;
  bool ExportRequested = false;  // KIMENT
};

ShellState& Shell();
void ResetShellState();

// "VORNIKAL #14 * Az igazs\xA0g oda\xA0t van... * " and our credit.
extern const char* const ConsoleBanner;

// Exit code of a reader that finds its issue open in another reader.
inline constexpr int kIssueInUseExitCode = 75;

// True when some command-line argument, upper-cased, contains word.
bool HasSwitch(std::string_view word);

// Ends the run during start-up: the code's message (if it has one) as a
// console line, the XMS block freed, pc::ProgramExit{code}.
[[noreturn]] void ErrorExit(uint8_t code);
// The message of an error code ("" when it has none).
const char* ErrorMessage(uint8_t code);

// One pass of the main loop: opens CurrentTarget, decides NextTarget and
// makes it the CurrentTarget. Returns false once the loop is to end.
bool MainLoopPass();

// The whole run after BootMachine; returns the exit code. Catches
// pc::ProgramExit and pc::QuitSignal.
int RunReader();

}  // namespace vk
