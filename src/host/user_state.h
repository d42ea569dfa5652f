// What the reader keeps for the user between runs beyond the program's own
// files: the sound output chosen by name, the window's size, scale and
// fullscreen. One small text file in the user's state folder, a "key=value"
// line for each, read whole and replaced whole (a temporary file renamed
// over it), never written through a link.
#pragma once

#include <map>
#include <string>

namespace host {

class UserState {
 public:
  // folder "" keeps nothing (every value reads as unset, saving does nothing).
  explicit UserState(std::string folder);

  // The value of a key as the file holds it now ("" when unset).
  std::string Get(const std::string& key) const;
  // Sets the keys given, keeps every other key as the file holds it now.
  // False when the file could not be replaced (the old one stays whole).
  bool Set(const std::map<std::string, std::string>& values) const;

  const std::string& path() const { return path_; }

 private:
  std::map<std::string, std::string> Read() const;

  std::string folder_;
  std::string path_;
};

}  // namespace host
