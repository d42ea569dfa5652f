/*
 * Translates between key names, browser key codes, typed text and BIOS key pairs of scan code and
 * character. KeyFromName and NameOfKey search the same table, and KeyFromPhysical rewrites a
 * browser code into a script name before it asks KeyFromName. A zero character marks a key known
 * by its scan code alone, and keys made from text carry scan code 0.
 */
#include "host/keys.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "format/codepage.h"

namespace host {

namespace {

struct NamedKey {
  const char* name;
  uint8_t scan;
  uint8_t ascii;
};

// Scan codes and characters as a PC keyboard delivers them.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C, 13},  {"Esc", 0x01, 27},  {"Backspace", 0x0E, 8}, {"Tab", 0x0F, 9},
    {"Space", 0x39, ' '}, {"F1", 0x3B, 0},    {"F2", 0x3C, 0},        {"F3", 0x3D, 0},
    {"F4", 0x3E, 0},      {"F5", 0x3F, 0},    {"F6", 0x40, 0},        {"F7", 0x41, 0},
    {"F8", 0x42, 0},      {"F9", 0x43, 0},    {"F10", 0x44, 0},       {"Home", 0x47, 0},
    {"Up", 0x48, 0},      {"PgUp", 0x49, 0},  {"Left", 0x4B, 0},      {"Right", 0x4D, 0},
    {"End", 0x4F, 0},     {"Down", 0x50, 0},  {"PgDn", 0x51, 0},      {"Insert", 0x52, 0},
    {"Delete", 0x53, 0},  {"Alt+1", 0x78, 0}, {"Alt+2", 0x79, 0},     {"Alt+3", 0x7A, 0},
    {"Alt+4", 0x7B, 0},   {"Alt+5", 0x7C, 0}, {"Alt+6", 0x7D, 0},     {"Alt+7", 0x7E, 0},
    {"Alt+8", 0x7F, 0},   {"Alt+9", 0x80, 0}, {"Alt+0", 0x81, 0},     {"Alt+Q", 0x10, 0},
};

// Takes 0x with one or two digits, so the value fits a byte; nullopt for anything else.
std::optional<int> Hex(std::string_view text) {
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return std::nullopt;
  }
  char* end = nullptr;
  const std::string digits(text.substr(2));
  const long value = std::strtol(digits.c_str(), &end, 16);
  if (end == nullptr || *end != '\0' || value < 0 || value > 255) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// The table comes first, then the "scan:" form, then hex, and last a single character. So "5" is
// the character 5, while "0x05" is the byte 5.
std::optional<pc::BiosKey> KeyFromName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return pc::BiosKey{key.scan, key.ascii};
  }
  if (name.rfind("scan:", 0) == 0) {
    if (auto scan = Hex(name.substr(5))) return pc::BiosKey{static_cast<uint8_t>(*scan), 0};
    return std::nullopt;
  }
  if (auto byte = Hex(name)) {
    // A zero character would read as a scan-only key with scan code 0.
    if (*byte == 0) return std::nullopt;
    return pc::BiosKey{0, static_cast<uint8_t>(*byte)};
  }
  if (name.size() == 1) return pc::BiosKey{0, static_cast<uint8_t>(name[0])};
  return std::nullopt;
}

std::string NameOfKey(pc::BiosKey key) {
  for (const NamedKey& named : kNamedKeys) {
    // A key with a character is matched by that alone, because typed keys have no scan code: {0,
    // 13} is still named Enter.
    const bool match =
        key.ascii == 0 ? (named.ascii == 0 && named.scan == key.scan) : (named.ascii == key.ascii);
    if (match) return named.name;
  }
  char buffer[16];
  if (key.ascii == 0) {
    std::snprintf(buffer, sizeof buffer, "scan:0x%02X", key.scan);
    return buffer;
  }
  // Space never gets here, as the table names it. Bytes outside printable ASCII are written in
  // hex, which KeyFromName reads back.
  if (key.ascii > ' ' && key.ascii < 0x7F) return std::string(1, static_cast<char>(key.ascii));
  std::snprintf(buffer, sizeof buffer, "0x%02X", key.ascii);
  return buffer;
}

std::optional<pc::BiosKey> KeyFromPhysical(std::string_view code, bool alt) {
  // Physical key names of the browser that differ from the script's.
  static constexpr std::pair<std::string_view, std::string_view> kDomNames[] = {
      {"NumpadEnter", "Enter"}, {"Escape", "Esc"},       {"ArrowUp", "Up"},  {"ArrowDown", "Down"},
      {"ArrowLeft", "Left"},    {"ArrowRight", "Right"}, {"PageUp", "PgUp"}, {"PageDown", "PgDn"},
  };
  // "Digit3" becomes "Alt+3". With Alt held, other codes go on below and give the same key as
  // without it.
  if (alt) {
    if (code.size() == 6 && code.rfind("Digit", 0) == 0)
      return KeyFromName("Alt+" + std::string(code.substr(5)));
    if (code == "KeyQ") return KeyFromName("Alt+Q");
  }
  // Only keys that type nothing: letters, digits and Space come as text.
  std::string_view name = code;
  for (const auto& [dom, script] : kDomNames) {
    if (code == dom) name = script;
  }
  // These names would be found by KeyFromName but are not physical keys without text. A code such
  // as "KeyA" passes this test and is refused by KeyFromName, which has no such name.
  if (name.size() <= 1 || name == "Space" || name.rfind("Alt+", 0) == 0) return std::nullopt;
  return KeyFromName(name);
}

std::vector<pc::BiosKey> KeysOfText(std::string_view utf8, bool keep_controls, bool* all_typed) {
  std::vector<pc::BiosKey> keys;
  if (all_typed != nullptr) *all_typed = true;
  size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos past the character it reads; the loop has no other step forward.
    const std::optional<uint8_t> byte = vk::MagazineFromUnicode(vk::DecodeUtf8(utf8, pos));
    if (!byte || *byte == 0) {
      if (all_typed != nullptr) *all_typed = false;
      continue;
    }
    // A control character dropped here leaves all_typed as it was, unlike a character with no byte
    // on the code page.
    if (*byte < 0x20 && !keep_controls) continue;
    keys.push_back(pc::BiosKey{0, *byte});
  }
  return keys;
}

}  // namespace host
