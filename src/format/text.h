// Byte strings and the small name and number operations every subsystem
// shares. Texts are bytes of the magazine's code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// A byte string of at most 255 characters (length in front on DOS).
using PString = std::string;

// Cuts a string to at most n characters.
inline PString Cut(std::string_view s, size_t n) { return PString(s.substr(0, n)); }

// Upper-casing of ASCII letters and the nine Hungarian accented lower-case
// letters of the magazine's code page.
uint8_t UpcaseHu(uint8_t c);
PString UpcaseHu(std::string_view s);

// The last three characters of a name ("" when it has fewer than three).
PString ExtensionOf(std::string_view name);

// Decimal text without leading zeros; and zero-padded to three digits.
PString IntText(int64_t n);
PString IntText3(int64_t n);

}  // namespace vk
