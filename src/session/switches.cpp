/*
 * Looks for switch words from kSwitches as substrings of the run's arguments.
 */
#include "session/switches.h"

#include <string>

#include "format/text.h"
#include "platform/dos.h"

namespace vk {

std::string_view WordOf(Switch which) {
  for (const SwitchWord& s : kSwitches) {
    if (s.which == which) return s.word;
  }
  // Reached only by a value without a row in kSwitches; each enumerator has one.
  return {};
}

bool ArgumentHolds(std::string_view argument, std::string_view word) {
  // Only the argument is upper-cased, so the word must already be: "/nosound" matches "NOSOUND".
  return UpcaseHu(argument).find(word) != PString::npos;
}

bool HoldsSwitchWord(std::string_view argument) {
  for (const SwitchWord& s : kSwitches) {
    if (ArgumentHolds(argument, s.word)) return true;
  }
  return false;
}

bool HasSwitch(std::string_view word) {
  for (const std::string& arg : pc::DosArgs()) {
    if (ArgumentHolds(arg, word)) return true;
  }
  return false;
}

bool HasSwitch(Switch which) { return HasSwitch(WordOf(which)); }

}  // namespace vk
