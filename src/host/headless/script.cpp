#include "host/headless/script.h"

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

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
      if (!key) return fail("unknown key '" + name + "'");
      event.kind = ScriptEvent::Kind::kKey;
      event.key = *key;
      events.push_back(event);
    } else if (verb == "text") {
      std::string rest;
      std::getline(words, rest);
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
      event.kind = ScriptEvent::Kind::kMove;
      if (!(words >> event.x >> event.y)) return fail("expected X Y");
      events.push_back(event);
      if (verb == "click") {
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
      long ms = -1;
      if (!(words >> ms) || ms < 0) return fail("expected milliseconds");
      event.kind = ScriptEvent::Kind::kWait;
      event.wait_ms = static_cast<uint32_t>(ms);
      events.push_back(event);
    } else if (verb == "shot") {
      event.kind = ScriptEvent::Kind::kShot;
      words >> event.name;
      if (event.name.empty() || event.name.find('/') != std::string::npos) {
        return fail("expected a file name without '/'");
      }
      events.push_back(event);
    } else if (verb == "close") {
      event.kind = ScriptEvent::Kind::kClose;
      events.push_back(event);
    } else {
      return fail("unknown command '" + verb + "'");
    }
  }
  return true;
}

}  // namespace host
