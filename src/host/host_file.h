// Files the host writes for the user (screenshots, the rendered music, a
// recorded session): never through a link, and under their name only when
// whole. The bytes go to a new temporary file in the same folder, which
// takes the name when the file is finished; a failed or abandoned file
// leaves the old one (or none) in place.
#pragma once

#include <cstdio>
#include <string>

namespace host {

class HostFile {
 public:
  HostFile() = default;
  ~HostFile() { Abandon(); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // False when path is a link or not a plain file, or nothing can be
  // created beside it.
  bool Open(const std::string& path);
  std::FILE* get() const { return file_; }
  // Hands the stream to a writer that closes it itself; Finish or Abandon
  // follows.
  std::FILE* Take();
  // Gives the file its name; false (and nothing replaced) when any of it
  // failed.
  bool Finish();
  // Removes the temporary file; the name keeps what it had.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string path_, temp_;
};

}  // namespace host
