/*
 * Keeps string pairs in one text file, parsed afresh by each Get and Set. No copy stays in memory,
 * so a change made on disk between two calls is seen by the next one. Set merges its changes into
 * what Read returns, writes the result to a temporary file and puts that in the old one's place.
 */
#include "host/user_state.h"

#include <sstream>

#include "os/os.h"

namespace host {

namespace {

constexpr const char* kFileName = "/reader.state";
constexpr size_t kLargestFile = 1u << 16;

}  // namespace

UserState::UserState(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty()) path_ = folder_ + kFileName;
}

std::map<std::string, std::string> UserState::Read() const {
  std::map<std::string, std::string> values;
  // A link in the file's place is not followed.
  if (path_.empty() || os::KindOf(path_) != os::Kind::kFile) return values;
  os::File file = os::kNoFile;
  if (os::Open(path_, os::Access::kRead, file) != os::Error::kOk) return values;
  std::string text(kLargestFile, '\0');
  size_t got = 0;
  const bool read = os::Read(file, text.data(), text.size(), got) == os::Error::kOk;
  os::Close(file);
  if (!read) return values;
  text.resize(got);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The first equals sign splits, so "a=b=c" is key "a" with value "b=c". Lines without a key
    // are skipped, and the last of repeated keys wins.
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

std::string UserState::Get(const std::string& key) const {
  const auto values = Read();
  const auto it = values.find(key);
  return it == values.end() ? "" : it->second;
}

bool UserState::Set(const std::map<std::string, std::string>& changes) const {
  if (path_.empty()) return false;
  os::MakeFolders(folder_);
  const os::Kind kind = os::KindOf(path_);
  if (kind != os::Kind::kFile && kind != os::Kind::kMissing) return false;  // a link stays
  std::map<std::string, std::string> values = Read();
  for (const auto& [key, value] : changes) {
    // Get returns "" for an unset key, so storing "" and removing the key read the same.
    if (value.empty())
      values.erase(key);
    else
      values[key] = value;
  }
  std::string text;
  for (const auto& [key, value] : values) {
    // A value is one line: a name with a line break in it is cut there.
    text += key + "=" + value.substr(0, value.find('\n')) + "\n";
  }
  os::File file = os::kNoFile;
  std::string temp;
  // Made in the target's own folder so that the replacement stays within one file system.
  if (os::CreateTemp(folder_, ".reader.state-", 0600, file, temp) != os::Error::kOk) return false;
  // Synced before the replacement, so the final name does not come to stand for data not yet
  // written out.
  const bool ok = os::Write(file, text.data(), text.size()) == os::Error::kOk && os::Sync(file) == os::Error::kOk;
  // Close comes first so that the handle is released even after a failed write; Replace is reached
  // only when everything before it succeeded.
  if (os::Close(file) != os::Error::kOk || !ok || os::Replace(temp, path_) != os::Error::kOk) {
    os::Remove(temp);
    return false;
  }
  return true;
}

}  // namespace host
