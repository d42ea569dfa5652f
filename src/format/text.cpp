/*
 * Works on text byte by byte and turns numbers into text, keeping no state between calls.
 */
#include "format/text.h"

namespace vk {

uint8_t UpcaseHu(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 0xA0: return 0x8F;  // a'
    case 0x82: return 0x90;  // e'
    case 0xA1: return 0x8D;  // i'
    case 0xA2: return 0x95;  // o'
    case 0x94: return 0x99;  // o:
    case 0x93: return 0xA7;  // o"
    case 0xA3: return 0x97;  // u'
    case 0x81: return 0x9A;  // u:
    case 0x96: return 0x98;  // u"
    // No upper-case code above is also an input, so a second pass changes nothing.
    default: return c;
  }
}

PString UpcaseHu(std::string_view s) {
  PString out(s);
  for (auto& ch : out) ch = static_cast<char>(UpcaseHu(static_cast<uint8_t>(ch)));
  return out;
}

PString ExtensionOf(std::string_view name) {
  if (name.size() < 3) return PString();
  return PString(name.substr(name.size() - 3));
}

PString IntText(int64_t n) { return std::to_string(n); }

// Pads by value: 7 gives "007", 42 gives "042", and 1000 or more keeps its full length.
PString IntText3(int64_t n) {
  PString s = IntText(n);
  if (n < 10) return "00" + s;
  if (n < 100) return "0" + s;
  return s;
}

}  // namespace vk
