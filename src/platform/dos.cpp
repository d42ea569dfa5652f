#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "format/codepage.h"

namespace pc {

namespace {

DosState g_dos;

std::string Lower(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Upper(std::string s) {
  for (auto& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// What one host folder holds, by lower-cased name (the first entry the
// folder lists wins among names that differ only in case). A listing is
// used while the folder is the same one with the same modification time;
// the DOS calls that add or remove an entry keep it current themselves, so
// a run that creates many files lists each folder once.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  std::unordered_map<std::string, std::string> by_lower;
};
std::unordered_map<std::string, FolderListing> g_listings;

std::string FolderKey(const std::string& folder) {
  std::string key = folder;
  while (key.size() > 2 && key.rfind("./", 0) == 0) key = key.substr(2);
  return key;
}

bool SameFolderState(const FolderListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino &&
         listing.modified.tv_sec == st.st_mtim.tv_sec && listing.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void Stamp(FolderListing& listing, const struct stat& st) {
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.modified = st.st_mtim;
}

// The folder's current listing, read again when the folder changed behind
// our back; nullptr when it cannot be read.
const FolderListing* Listing(const std::string& folder) {
  const std::string key = FolderKey(folder);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    g_listings.erase(key);
    return nullptr;
  }
  auto it = g_listings.find(key);
  if (it != g_listings.end() && SameFolderState(it->second, st)) return &it->second;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    g_listings.erase(key);
    return nullptr;
  }
  FolderListing fresh;
  Stamp(fresh, st);
  while (dirent* entry = readdir(dir)) fresh.by_lower.emplace(Lower(entry->d_name), entry->d_name);
  closedir(dir);
  return &(g_listings[key] = std::move(fresh));
}

// The host name of one component inside a host folder: the name itself or
// its upper-case form when such an entry exists, else an existing entry
// matched without regard to case, else the upper-cased name.
std::string ResolveComponent(const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return name;
  struct stat st {};
  if (::lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  const std::string upper = Upper(name);
  if (upper != name && ::lstat((folder + "/" + upper).c_str(), &st) == 0) return upper;
  if (const FolderListing* listing = Listing(folder)) {
    auto it = listing->by_lower.find(Lower(name));
    if (it != listing->by_lower.end()) return it->second;
  }
  return upper;
}

void MakeFolders(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i < path.size(); ++i) {
    partial.push_back(path[i]);
    if ((path[i] == '/' && i > 0) || i + 1 == path.size()) ::mkdir(partial.c_str(), 0755);
  }
}

int Fault(DosOp op, const std::string& host_path) { return g_dos.fault ? g_dos.fault(op, host_path) : 0; }

bool Writable(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

std::string FolderOf(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

// After this program added (or removed) the entry at host_path: the
// folder's listing, if one is held, takes the change and the folder's new
// modification time.
void NoteEntry(const std::string& host_path, bool added) {
  const std::string folder = FolderOf(host_path);
  const size_t slash = host_path.rfind('/');
  const std::string name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  auto it = g_listings.find(FolderKey(folder));
  if (it == g_listings.end()) return;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    g_listings.erase(it);
    return;
  }
  if (added) {
    it->second.by_lower.emplace(Lower(name), name);
  } else {
    auto entry = it->second.by_lower.find(Lower(name));
    if (entry != it->second.by_lower.end() && entry->second == name) it->second.by_lower.erase(entry);
  }
  Stamp(it->second, st);
}

int OpenHandle(int fd, const std::string& host_path, uint16_t& handle) {
  if (g_dos.handles.size() >= 250) {
    ::close(fd);
    return kDosTooManyFiles;
  }
  handle = g_dos.next_handle++;
  if (g_dos.next_handle == 0) g_dos.next_handle = 5;
  g_dos.handles[handle] = fd;
  g_dos.handle_paths[handle] = host_path;
  return kDosOk;
}

int HostFd(uint16_t handle) {
  auto it = g_dos.handles.find(handle);
  return it == g_dos.handles.end() ? -1 : it->second;
}

const std::string& HandlePath(uint16_t handle) {
  static const std::string none;
  auto it = g_dos.handle_paths.find(handle);
  return it == g_dos.handle_paths.end() ? none : it->second;
}

// A failed write to a replacement keeps the old file when it is closed.
void MarkFailed(uint16_t handle) {
  if (auto it = g_dos.replacements.find(handle); it != g_dos.replacements.end()) it->second.failed = true;
}

bool Readable(const struct stat& st) { return (st.st_mode & S_IRUSR) != 0; }

// One component of a name: no separator, colon or control byte, not "."
// and not "..".
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (static_cast<uint8_t>(c) < 0x20 || c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

bool OnDriveC(std::string_view dos_path) {
  return dos_path.size() >= 3 && (dos_path[0] == 'C' || dos_path[0] == 'c') && dos_path[1] == ':' &&
         dos_path[2] == '\\';
}

// True when a folder between drive C's root and the last component of a
// resolved name is a symbolic link (the root itself is the user's choice).
bool InsideLinkedFolder(std::string_view dos_path, const std::string& host) {
  if (!OnDriveC(dos_path)) return false;
  const std::string root = g_dos.drive_c_root.empty() ? "." : g_dos.drive_c_root;
  size_t from = host.rfind(root + "/", 0) == 0 ? root.size() + 1 : 0;
  for (size_t slash = host.find('/', from); slash != std::string::npos; slash = host.find('/', slash + 1)) {
    struct stat st {};
    if (::lstat(host.substr(0, slash).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
  }
  return false;
}

int HostErrorToDos(int error) {
  switch (error) {
    case ENOENT: return kDosFileNotFound;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
    case EIO: return kDosWriteFault;
    default: return kDosAccessDenied;
  }
}

// Writes a folder's entries to the disk, so a rename survives a crash.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t CreationMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0644 & ~mask);
  }();
  return mode;
}

// Creates the temporary file that will replace host_path: in the same
// folder (so the rename cannot cross file systems), with the old file's
// permissions.
int CreateReplacement(const std::string& host_path, const struct stat& old, std::string& temp_path) {
  std::string pattern = FolderOf(host_path) + "/.vk14-new-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::fchmod(fd, old.st_mode & 07777);
  temp_path = pattern;
  return fd;
}

}  // namespace

bool DosNameAllowed(std::string_view dos_path) {
  if (!OnDriveC(dos_path)) return PlainName(dos_path);
  std::string_view rest = dos_path.substr(3);
  while (true) {
    const size_t end = rest.find('\\');
    if (!PlainName(rest.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    rest = rest.substr(end + 1);
  }
}

DosState& Dos() { return g_dos; }

namespace {

// Resolution against one base for names of the current directory.
std::string ResolvePath(std::string_view dos_path, const std::string& relative_base) {
  std::string path(dos_path);
  std::string base = relative_base.empty() ? "." : relative_base;
  const std::string drive_c = g_dos.drive_c_root.empty() ? "." : g_dos.drive_c_root;
  if (path.size() >= 2 && path[1] == ':') {
    base = drive_c;
    if (base != ".") MakeFolders(base);
    path = path.substr(2);
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) path = path.substr(1);
  } else if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    base = drive_c;
    path = path.substr(1);
  }
  std::string host = base;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string component = vk::Utf8FromMagazine(path.substr(start, end - start));
    if (!component.empty()) host += "/" + ResolveComponent(host, component);
    start = end + 1;
  }
  if (host.rfind("./", 0) == 0) host = host.substr(2);
  return host;
}

// Where a file is created, deleted or given attributes: never the issue
// folder.
std::string WritePath(std::string_view dos_path) { return ResolvePath(dos_path, g_dos.current_root); }

}  // namespace

std::string DosHostPath(std::string_view dos_path) {
  std::string host = WritePath(dos_path);
  if (g_dos.issue_root.empty() || OnDriveC(dos_path)) return host;
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0) return host;
  std::string installed = ResolvePath(dos_path, g_dos.issue_root);
  return ::stat(installed.c_str(), &st) == 0 ? installed : host;
}

bool DosInIssueFolder(const std::string& host_path) {
  const std::string& root = g_dos.issue_root;
  return !root.empty() && host_path.size() > root.size() && host_path.compare(0, root.size(), root) == 0 &&
         host_path[root.size()] == '/';
}

int DosOpen(std::string_view path, DosAccess access, uint16_t& handle) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = DosHostPath(path);
  if (int f = Fault(DosOp::kOpen, host)) return f;
  const bool writing = access != DosAccess::kRead;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  if (!S_ISREG(st.st_mode) || !Readable(st)) return kDosAccessDenied;
  if (writing && (!Writable(st) || DosInIssueFolder(host) || InsideLinkedFolder(path, host)))
    return kDosAccessDenied;
  const int flags = access == DosAccess::kRead ? O_RDONLY : access == DosAccess::kWrite ? O_WRONLY : O_RDWR;
  // A file opened for writing is never reached through a link.
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC | (writing ? O_NOFOLLOW : 0));
  if (fd < 0) return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  return OpenHandle(fd, host, handle);
}

int DosCreate(std::string_view path, uint16_t& handle) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kCreate, host)) return f;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  struct stat folder {};
  if (::stat(FolderOf(host).c_str(), &folder) != 0) return kDosPathNotFound;
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0) {
    // A link (even a dangling one), a folder or a read-only file stays.
    if (!S_ISREG(st.st_mode) || !Writable(st)) return kDosAccessDenied;
    if (Writable(folder)) {
      std::string temp;
      const int fd = CreateReplacement(host, st, temp);
      if (fd >= 0) {
        if (int err = OpenHandle(fd, host, handle); err != kDosOk) {
          ::unlink(temp.c_str());
          return err;
        }
        g_dos.replacements[handle] = DosState::Replacement{temp, false};
        return kDosOk;
      }
    }
    // A folder that takes no new names: the old file is rewritten in place.
    const int fd = ::open(host.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return HostErrorToDos(errno);
    return OpenHandle(fd, host, handle);
  }
  if (errno != ENOENT) return kDosAccessDenied;
  if (!Writable(folder)) return kDosAccessDenied;
  const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreationMode());
  if (fd < 0) return errno == ENOENT ? kDosPathNotFound : kDosAccessDenied;
  NoteEntry(host, true);
  return OpenHandle(fd, host, handle);
}

int DosRead(uint16_t handle, void* destination, uint32_t count, uint32_t& bytes_read) {
  bytes_read = 0;
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kRead, HandlePath(handle))) return f;
  auto* out = static_cast<uint8_t*>(destination);
  while (bytes_read < count) {
    const ssize_t n = ::read(fd, out + bytes_read, count - bytes_read);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kDosReadFault;
    }
    if (n == 0) break;
    bytes_read += static_cast<uint32_t>(n);
  }
  return kDosOk;
}

int DosWrite(uint16_t handle, const void* source, uint32_t count, uint32_t& bytes_written) {
  bytes_written = 0;
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kWrite, HandlePath(handle))) {
    MarkFailed(handle);
    return f;
  }
  const auto* in = static_cast<const uint8_t*>(source);
  while (bytes_written < count) {
    const ssize_t n = ::write(fd, in + bytes_written, count - bytes_written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      MarkFailed(handle);
      return error == ENOSPC || error == EFBIG || error == EDQUOT ? kDosWriteFault : kDosAccessDenied;
    }
    bytes_written += static_cast<uint32_t>(n);
  }
  return kDosOk;
}

int DosSeek(uint16_t handle, uint32_t offset) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kSeek, HandlePath(handle))) return f;
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? kDosGeneralFailure : kDosOk;
}

int DosTell(uint16_t handle, uint32_t& offset) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return kDosGeneralFailure;
  offset = static_cast<uint32_t>(at);
  return kDosOk;
}

int DosFileSize(uint16_t handle, uint32_t& size) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return kDosGeneralFailure;
  size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  return kDosOk;
}

int DosTruncate(uint16_t handle) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kTruncate, HandlePath(handle))) {
    MarkFailed(handle);
    return f;
  }
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(fd, at) != 0) {
    MarkFailed(handle);
    return kDosAccessDenied;
  }
  return kDosOk;
}

int DosClose(uint16_t handle) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  const std::string path = HandlePath(handle);
  g_dos.handles.erase(handle);
  g_dos.handle_paths.erase(handle);
  const auto replacement = g_dos.replacements.find(handle);
  if (replacement == g_dos.replacements.end()) {
    if (int f = Fault(DosOp::kClose, path)) {
      ::close(fd);
      return f;
    }
    return ::close(fd) != 0 ? kDosGeneralFailure : kDosOk;
  }
  // The new content replaces the old file only when all of it reached the
  // disk; otherwise the temporary file goes and the old one stays.
  const DosState::Replacement r = replacement->second;
  g_dos.replacements.erase(replacement);
  int err = r.failed ? kDosWriteFault : Fault(DosOp::kClose, path);
  if (err == kDosOk && ::fsync(fd) != 0) err = kDosWriteFault;
  if (::close(fd) != 0 && err == kDosOk) err = kDosWriteFault;
  if (err == kDosOk && ::rename(r.temp_path.c_str(), path.c_str()) != 0) err = kDosAccessDenied;
  if (err != kDosOk) {
    ::unlink(r.temp_path.c_str());
    return err;
  }
  SyncFolder(FolderOf(path));
  NoteEntry(path, true);
  return kDosOk;
}

int DosLock(uint16_t handle, DosLockMode mode) {
  const int fd = HostFd(handle);
  if (fd < 0) return kDosInvalidHandle;
  if (::flock(fd, (mode == DosLockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return kDosOk;
  return errno == EWOULDBLOCK ? kDosSharingViolation : kDosAccessDenied;
}

int DosGetAttributes(std::string_view path, uint16_t& attributes) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = DosHostPath(path);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return kDosFileNotFound;
  attributes = static_cast<uint16_t>((S_ISDIR(st.st_mode) ? 0x10 : kAttrArchive) |
                                     (Writable(st) && !DosInIssueFolder(host) ? 0 : kAttrReadOnly));
  return kDosOk;
}

int DosSetAttributes(std::string_view path, uint16_t attributes) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) return kDosFileNotFound;
  // chmod would change the file a link points to.
  if (S_ISLNK(st.st_mode) || InsideLinkedFolder(path, host)) return kDosAccessDenied;
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? (mode & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH}) : (mode | S_IWUSR);
  if (mode == (st.st_mode & 07777)) return kDosOk;
  return ::chmod(host.c_str(), mode) == 0 ? kDosOk : kDosAccessDenied;
}

bool DosExists(std::string_view path) {
  if (!DosNameAllowed(path)) return false;
  struct stat st {};
  return ::stat(DosHostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int DosDelete(std::string_view path) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kDelete, host)) return f;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kDosFileNotFound;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  struct stat folder {};
  if (::stat(FolderOf(host).c_str(), &folder) == 0 && !Writable(folder)) return kDosAccessDenied;
  if (::unlink(host.c_str()) != 0) return kDosAccessDenied;
  NoteEntry(host, false);
  return kDosOk;
}

int DosMkDir(std::string_view path) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kMkDir, host)) return f;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  struct stat folder {};
  if (::stat(FolderOf(host).c_str(), &folder) != 0) return kDosPathNotFound;
  if (!Writable(folder)) return kDosAccessDenied;
  if (::mkdir(host.c_str(), 0755) != 0) return kDosAccessDenied;
  NoteEntry(host, true);
  return kDosOk;
}

uint32_t DosLargestFreeBlock() { return g_dos.free_memory_bytes; }

bool DosAllocate(uint32_t bytes) {
  if (bytes > g_dos.free_memory_bytes) return false;
  g_dos.free_memory_bytes -= bytes;
  return true;
}

void DosRelease(uint32_t bytes) { g_dos.free_memory_bytes += bytes; }

std::string DosCurrentDirectory() {
  char buffer[4096];
  const std::string host = !g_dos.current_root.empty()                  ? g_dos.current_root
                           : ::getcwd(buffer, sizeof buffer) != nullptr ? buffer
                                                                        : ".";
  std::string text;
  for (size_t pos = 0; pos < host.size();) {
    text.push_back(static_cast<char>(vk::MagazineFromUnicode(vk::DecodeUtf8(host, pos)).value_or('?')));
  }
  return text;
}

const std::vector<std::string>& DosArgs() { return g_dos.args; }

void DosSetBreakCheck(bool on) { g_dos.break_check = on; }

void DosCloseAll() {
  for (auto& [handle, fd] : g_dos.handles) ::close(fd);
  for (auto& [handle, replacement] : g_dos.replacements) ::unlink(replacement.temp_path.c_str());
  g_dos.handles.clear();
  g_dos.handle_paths.clear();
  g_dos.replacements.clear();
}

}  // namespace pc
