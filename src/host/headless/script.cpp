/*
 * Turns replay script text into a flat list of events, in script order. ParseScript cuts the text
 * into lines, reads the first word as the command and checks the rest with ParseBounded,
 * ParseButton, KeyFromName or KeysOfText. One line can give several events, which all carry its
 * line number. The first bad line ends the parse with a message built by the fail lambda.
 */
#include "host/headless/script.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "host/keys.h"

namespace host {

namespace {

bool ParseButton(const std::string& word, int& button) {
  if (word == "left") {
    button = 0;
  } else if (word == "right") {
    button = 1;
  } else {
    return false;
  }
  return true;
}

// A decimal number in min..max; anything else (a sign, digits past the
// limit, trailing letters) is refused.
template <typename T>
bool ParseBounded(const std::string& word, T min, T max, T& value) {
  // Parsed as 64 bits so that a value just past a 32-bit maximum is compared, not wrapped:
  // 4294967296 is read whole and then refused. Longer numbers make from_chars report an error, and
  // "12x" leaves end short of last.
  uint64_t n = 0;
  const char* first = word.data();
  const char* last = first + word.size();
  if (word.empty() || word[0] < '0' || word[0] > '9') return false;
  const auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end != last || n < static_cast<uint64_t>(min) || n > static_cast<uint64_t>(max))
    return false;
  value = static_cast<T>(n);
  return true;
}

constexpr int kCoordinateLimit = 4095;

}  // namespace

// Events are appended, and the list is not cleared first. On a false return it still holds what
// the earlier lines gave, so a caller should drop it.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  std::string line;
  // Counts blank and comment lines too, so the number in a message matches a text editor's.
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(number) + ": " + why;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    ++number;
    size_t end = text.find('\n', pos);
    // The extra byte leaves room for the '\r' of a CRLF line: 4096 bytes and '\r' pass here and
    // are measured again once it is gone, while 4097 bytes without one fail at that second test.
    if (end == std::string::npos) end = text.size();
    // A line is never copied before its length is known to be sane.
    if (end - pos > kScriptLineLimit + 1) return fail("longer than " + std::to_string(kScriptLineLimit) + " bytes");
    line.assign(text, pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kScriptLineLimit) return fail("longer than " + std::to_string(kScriptLineLimit) + " bytes");
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line.substr(first));
    std::string verb;
    words >> verb;
    ScriptEvent event;
    event.line = number;
    if (verb == "key") {
      std::string name;
      words >> name;
      auto key = KeyFromName(name);
      if (!key) return fail("not a key name");
      event.kind = ScriptEvent::Kind::kKey;
      event.key = *key;
      events.push_back(event);
    } else if (verb == "text") {
      std::string rest;
      std::getline(words, rest);
      // Only the one space that ends the command is dropped, so further leading spaces are typed:
      // "text  a" types a space and then a.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      bool all_typed = true;
      const std::vector<pc::BiosKey> keys = KeysOfText(rest, true, &all_typed);
      if (!all_typed) return fail("a character the magazine's code page lacks");
      for (const pc::BiosKey key : keys) {
        event.kind = ScriptEvent::Kind::kKey;
        event.key = key;
        events.push_back(event);
      }
    } else if (verb == "move" || verb == "click") {
      // A click starts as a move, so the pointer is at X Y before the button goes down. "click 10
      // 20 right" gives a move to (10, 20), then button 1 down and button 1 up.
      event.kind = ScriptEvent::Kind::kMove;
      std::string x, y;
      words >> x >> y;
      if (!ParseBounded(x, 0, kCoordinateLimit, event.x) || !ParseBounded(y, 0, kCoordinateLimit, event.y)) {
        return fail("expected X Y, each 0.." + std::to_string(kCoordinateLimit));
      }
      events.push_back(event);
      if (verb == "click") {
        // When no word is left, the read below does not touch the string, so "left" stands as the
        // default.
        std::string which = "left";
        words >> which;
        ScriptEvent press = event;
        press.kind = ScriptEvent::Kind::kButton;
        if (!ParseButton(which, press.button)) return fail("expected left or right");
        press.down = true;
        events.push_back(press);
        press.down = false;
        events.push_back(press);
      }
    } else if (verb == "down" || verb == "up") {
      std::string which;
      words >> which;
      event.kind = ScriptEvent::Kind::kButton;
      if (!ParseButton(which, event.button)) return fail("expected left or right");
      event.down = verb == "down";
      events.push_back(event);
    } else if (verb == "wait") {
      std::string ms;
      words >> ms;
      if (!ParseBounded(ms, uint32_t{0}, std::numeric_limits<uint32_t>::max(), event.wait_ms)) {
        return fail("expected milliseconds, 0..4294967295");
      }
      event.kind = ScriptEvent::Kind::kWait;
      events.push_back(event);
    } else if (verb == "shot") {
      event.kind = ScriptEvent::Kind::kShot;
      words >> event.name;
      // The name becomes part of a file name, so it must be a single path component.
      if (event.name.empty() || event.name.find('/') != std::string::npos) {
        return fail("expected a file name without '/'");
      }
      events.push_back(event);
    } else if (verb == "close") {
      event.kind = ScriptEvent::Kind::kClose;
      events.push_back(event);
    } else {
      return fail("not a command (key, text, move, click, down, up, wait, shot, close)");
    }
  }
  return true;
}

}  // namespace host
