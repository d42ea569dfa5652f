// A small JSON reader for the tests that read the program's JSON output:
// objects, arrays, strings (with \u escapes), numbers, true, false, null.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vktest {

// Turns JSON text into a tree of Json values, where kind tells which of the other members holds
// the content. ParseJson starts one index at 0 and passes it by reference to ParseValue, which
// calls itself for nested values and ParseString for keys and strings; each leaves the index just
// behind what it read. Failure comes back as false, and the output may then be half filled, so
// check the result before using it.
struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  // A missing key yields one shared null value, so a chained lookup such as j["a"]["b"] works even
  // when "a" is absent.
  const Json& operator[](const std::string& key) const {
    static const Json null;
    const auto it = object.find(key);
    return it == object.end() ? null : it->second;
  }
  // Throws std::out_of_range past the end, unlike the lookup by key.
  const Json& operator[](size_t i) const { return array.at(i); }
  int Int() const { return static_cast<int>(number); }
  // A string or number has no object members, so its size is 0, not the string's length.
  size_t size() const { return kind == Kind::kArray ? array.size() : object.size(); }
};

namespace json_detail {

inline void SkipBlanks(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
}

// Each trailing byte carries six bits behind a lead byte that gives the length. U+00E9 becomes C3
// A9: E9 >> 6 is 3, and E9 & 3F is 29.
inline void AppendUtf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline bool ParseValue(const std::string& s, size_t& i, Json& out);

// Needs i on the opening quote. Text is appended, so out should come in empty.
inline bool ParseString(const std::string& s, size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u':
        // i stands on the u, so the last of the four digits is at i + 4.
        if (i + 4 >= s.size()) return false;
        AppendUtf8(out, static_cast<unsigned>(std::strtoul(s.substr(i + 1, 4).c_str(), nullptr, 16)));
        i += 4;
        break;
      default: out += s[i]; break;
    }
  }
  return false;
}

inline bool ParseValue(const std::string& s, size_t& i, Json& out) {
  SkipBlanks(s, i);
  if (i >= s.size()) return false;
  const char c = s[i];
  if (c == '{' || c == '[') {
    const bool object = c == '{';
    out.kind = object ? Json::Kind::kObject : Json::Kind::kArray;
    ++i;
    SkipBlanks(s, i);
    // Empty containers must end here: the loop wants a value after the bracket and after each
    // comma, so [1,] fails.
    if (i < s.size() && s[i] == (object ? '}' : ']')) return ++i, true;
    for (;;) {
      std::string key;
      if (object) {
        SkipBlanks(s, i);
        if (!ParseString(s, i, key)) return false;
        SkipBlanks(s, i);
        if (i >= s.size() || s[i++] != ':') return false;
      }
      Json value;
      if (!ParseValue(s, i, value)) return false;
      // A repeated key overwrites the earlier value.
      if (object)
        out.object[key] = std::move(value);
      else
        out.array.push_back(std::move(value));
      SkipBlanks(s, i);
      if (i < s.size() && s[i] == ',') {
        ++i;
        continue;
      }
      return i < s.size() && s[i++] == (object ? '}' : ']');
    }
  }
  if (c == '"') {
    out.kind = Json::Kind::kString;
    return ParseString(s, i, out.string);
  }
  for (const auto& [word, kind, value] : {std::tuple{"true", Json::Kind::kBool, true},
                                          std::tuple{"false", Json::Kind::kBool, false},
                                          std::tuple{"null", Json::Kind::kNull, false}}) {
    if (s.compare(i, std::string(word).size(), word) == 0) {
      out.kind = kind;
      out.boolean = value;
      i += std::string(word).size();
      return true;
    }
  }
  // strtod stops at the first character that cannot belong to the number, so end serves both as
  // the failure test and as the new index.
  char* end = nullptr;
  out.number = std::strtod(s.c_str() + i, &end);
  if (end == s.c_str() + i) return false;
  out.kind = Json::Kind::kNumber;
  i = static_cast<size_t>(end - s.c_str());
  return true;
}

}  // namespace json_detail

// Parses a whole document; false on malformed text or trailing bytes.
inline bool ParseJson(const std::string& text, Json& out) {
  size_t i = 0;
  if (!json_detail::ParseValue(text, i, out)) return false;
  json_detail::SkipBlanks(text, i);
  return i == text.size();
}

}  // namespace vktest
