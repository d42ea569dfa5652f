#include "host/user_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {

namespace {

constexpr const char* kFileName = "/reader.state";

// The folder and the ones above it that are missing.
bool MakeFolder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolder(folder.substr(0, slash))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

UserState::UserState(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty()) path_ = folder_ + kFileName;
}

std::map<std::string, std::string> UserState::Read() const {
  std::map<std::string, std::string> values;
  if (path_.empty()) return values;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return values;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 16);)
    text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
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
  if (path_.empty() || !MakeFolder(folder_)) return false;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;  // a link stays
  std::map<std::string, std::string> values = Read();
  for (const auto& [key, value] : changes) {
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
  std::string temp = folder_ + "/.reader.state-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace host
