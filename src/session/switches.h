// The program's command-line switches: each one's word and its line of
// help. The program finds a word inside any argument, in any case; the
// command line hands every argument that holds one to the program and
// lists them in its usage text, both from this table.
#pragma once

#include <string_view>

namespace vk {

enum class Switch { kNoSound, kNoXms, kSetup, kExport, kNoAnim };

struct SwitchWord {
  Switch which;
  std::string_view word;  // upper case
  std::string_view help;  // one line
};

inline constexpr SwitchWord kSwitches[] = {
    {Switch::kNoSound, "NOSOUND", "no music and no sound set-up"},
    {Switch::kNoXms, "NOXMS", "read from the data file instead of a copy in memory"},
    {Switch::kSetup, "SETUP", "forget SOUND.CFG and ask for the sound settings again"},
    {Switch::kExport, "KIMENT", "export every article as a text file and end"},
    {Switch::kNoAnim, "NOANIM", "no opening and closing animations"},
};

std::string_view WordOf(Switch which);

// True when the argument, upper-cased, contains the word.
bool ArgumentHolds(std::string_view argument, std::string_view word);
// True when the argument holds any switch word.
bool HoldsSwitchWord(std::string_view argument);

// True when some argument of the run holds the word (or the switch's word).
bool HasSwitch(std::string_view word);
bool HasSwitch(Switch which);

}  // namespace vk
