/*
 * Writes a file under a temporary name and gives it its real name only once it is complete. Open
 * creates the temporary file, the caller writes to the stream, and Finish or Abandon ends the
 * work. A non-empty temp_ marks a file still to be settled.
 */
#include "host/host_file.h"

#include "os/os.h"

namespace host {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool HostFile::Open(const std::string& path) {
  Abandon();
  const os::Kind kind = os::KindOf(path);
  if (kind != os::Kind::kMissing && kind != os::Kind::kFile) return false;
  os::File file = os::kNoFile;
  std::string temp;
  const std::string prefix = ".vk14-new-" + std::to_string(os::ProcessId()) + "-";
  if (os::CreateTemp(FolderOf(path), prefix, os::NewFilePermissions(), file, temp) != os::Error::kOk) return false;
  file_ = os::StreamOf(file, "wb");
  if (file_ == nullptr) {
    os::Remove(temp);
    return false;
  }
  path_ = path;
  temp_ = temp;
  return true;
}

std::FILE* HostFile::Take() {
  std::FILE* taken = file_;
  // temp_ stays set, so Finish still renames the file but skips the flush and close. The taker
  // must have closed the stream by then.
  file_ = nullptr;
  return taken;
}

bool HostFile::Finish() {
  if (temp_.empty()) return false;
  bool ok = true;
  if (file_ != nullptr) {
    ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // fclose stands first in the test so that the stream is closed even after a failed flush.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
  }
  // A link put at the name meanwhile is replaced, never followed.
  ok = ok && os::Replace(temp_, path_) == os::Error::kOk;
  if (ok) {
    os::SyncFolder(FolderOf(path_));
  } else {
    os::Remove(temp_);
  }
  temp_.clear();
  return ok;
}

void HostFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) os::Remove(temp_);
  temp_.clear();
}

}  // namespace host
