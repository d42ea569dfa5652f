// The OS layer on POSIX systems (Linux, and the browser's file system).
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "os/os.h"

namespace os {

namespace {

// ELOOP counts as kDenied because an open with O_NOFOLLOW answers a link at the end of the name
// that way. Codes not listed, such as ENOTDIR or EXDEV, end as kOther.
Error FromErrno(int error) {
  switch (error) {
    case 0: return Error::kOk;
    case ENOENT: return Error::kNotFound;
    case EEXIST: return Error::kExists;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EROFS:
    case EISDIR: return Error::kDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return Error::kNoSpace;
    case EIO: return Error::kIo;
    case EWOULDBLOCK: return Error::kBusy;
    default: return Error::kOther;
  }
}

// Reads errno, so it has to come straight after the failed call, before another call can change
// it.
Error LastError() { return FromErrno(errno); }

int Fd(File file) { return static_cast<int>(file); }

// Shared by the calls by name and by open file. kLink can come out only after lstat, since stat
// and fstat describe what a link leads to. The readable and writable flags are the owner's mode
// bits, not a test of what this process may do: mode 0444 gives writable false even for root.
void FillInfo(const struct stat& st, Info& info) {
  info.kind = S_ISREG(st.st_mode)   ? Kind::kFile
              : S_ISDIR(st.st_mode) ? Kind::kFolder
              : S_ISLNK(st.st_mode) ? Kind::kLink
                                    : Kind::kOther;
  info.size = static_cast<uint64_t>(st.st_size);
  info.readable = (st.st_mode & S_IRUSR) != 0;
  info.writable = (st.st_mode & S_IWUSR) != 0;
  info.id = FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  info.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  info.permissions = st.st_mode & 07777;
}

// The reset comes first, so after a failure info holds kMissing and zeros, not an earlier result.
Error Stat(const std::string& path, Info& info, bool follow) {
  info = Info{};
  struct stat st {};
  const int r = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (r != 0) return LastError();
  FillInfo(st, info);
  return Error::kOk;
}

// The umask can only be read by setting it, so it is set and put back at once. The static does
// this a single time; a umask changed later is not noticed. With umask 027 the result is 0644 &
// ~027 = 0640.
mode_t CreationMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0644 & ~mask);
  }();
  return mode;
}

// On failure file is kNoFile. O_CLOEXEC keeps the descriptor from programs started by exec, and
// mode counts only when flags hold O_CREAT.
Error OpenFd(const std::string& path, int flags, mode_t mode, File& file) {
  file = kNoFile;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return LastError();
  file = fd;
  return Error::kOk;
}

}  // namespace

Error GetInfo(const std::string& path, Info& info) { return Stat(path, info, true); }
Error GetLinkInfo(const std::string& path, Info& info) { return Stat(path, info, false); }

Error Open(const std::string& path, Access access, File& file) {
  const int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
  // Reading may follow a link; for writing, O_NOFOLLOW turns one at the end of the name into
  // kDenied. Links among the folders before it are still followed.
  return OpenFd(path, flags | (access == Access::kRead ? 0 : O_NOFOLLOW), 0, file);
}

Error CreateNew(const std::string& path, File& file) {
  // With O_EXCL an existing link gives EEXIST, so the caller sees kExists here and not the kDenied
  // of Open.
  return OpenFd(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, CreationMode(), file);
}

Error OpenEmptied(const std::string& path, File& file) {
  return OpenFd(path, O_RDWR | O_TRUNC | O_NOFOLLOW, 0, file);
}

Error CreateTemp(const std::string& folder, std::string_view prefix, uint32_t permissions, File& file,
                 std::string& temp_path) {
  file = kNoFile;
  std::string pattern = folder + "/" + std::string(prefix) + "XXXXXX";
  // mkostemp writes the chosen letters over the X's in pattern itself, which is why pattern is the
  // path afterwards. It creates the file for its owner alone, and the fchmod then sets the wanted
  // bits without the umask taking part.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return LastError();
  ::fchmod(fd, static_cast<mode_t>(permissions & 07777));
  file = fd;
  temp_path = pattern;
  return Error::kOk;
}

uint32_t NewFilePermissions() { return CreationMode(); }

long ProcessId() { return static_cast<long>(::getpid()); }

bool ProcessRuns(long pid) {
  // For kill, zero and negative numbers mean process groups, and a number above INT_MAX would
  // change in the cast to pid_t.
  if (pid <= 0 || pid > INT_MAX) return false;
  // Signal 0 sends nothing and only checks the id. EPERM means the process exists but belongs to
  // someone else, so only ESRCH counts as not running.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

Error Read(File file, void* destination, size_t count, size_t& got) {
  got = 0;
  auto* out = static_cast<uint8_t*>(destination);
  // One read may bring less than asked for, so the loop goes on until count is reached or read
  // returns 0, the end of the file. That end is kOk with got below count, so callers must compare
  // got; after kIo it still tells how many bytes arrived.
  while (got < count) {
    const ssize_t n = ::read(Fd(file), out + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::kIo;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return Error::kOk;
}

Error Write(File file, const void* source, size_t count) {
  const auto* in = static_cast<const uint8_t*>(source);
  size_t done = 0;
  // A disk that fills up midway first shows as a short write: of 100 bytes 60 may go through, and
  // only the next call, for the other 40, fails with ENOSPC and becomes kNoSpace. The bytes
  // already written stay in the file.
  while (done < count) {
    const ssize_t n = ::write(Fd(file), in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const Error e = LastError();
      return e == Error::kNoSpace ? e : Error::kDenied;
    }
    done += static_cast<size_t>(n);
  }
  return Error::kOk;
}

Error Seek(File file, uint64_t offset) {
  // A larger offset would turn negative as a signed off_t.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return Error::kOther;
  return ::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) < 0 ? Error::kOther : Error::kOk;
}

Error Tell(File file, uint64_t& offset) {
  const off_t at = ::lseek(Fd(file), 0, SEEK_CUR);
  if (at < 0) return Error::kOther;
  offset = static_cast<uint64_t>(at);
  return Error::kOk;
}

Error Size(File file, uint64_t& size) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) return LastError();
  size = static_cast<uint64_t>(st.st_size);
  return Error::kOk;
}

Error InfoOf(File file, Info& info) {
  info = Info{};
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) return LastError();
  FillInfo(st, info);
  return Error::kOk;
}

Error IdOf(File file, FileId& id) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) return LastError();
  id = FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return Error::kOk;
}

// The position itself does not move. If it lies past the end, ftruncate lengthens the file with
// zeros instead.
Error TruncateHere(File file) {
  const off_t at = ::lseek(Fd(file), 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(Fd(file), at) != 0) return Error::kDenied;
  return Error::kOk;
}

Error Sync(File file) { return ::fsync(Fd(file)) == 0 ? Error::kOk : Error::kIo; }

// Not repeated after a failure: Linux has released the number by then, and a second close could
// hit a file opened in the meantime.
Error Close(File file) { return ::close(Fd(file)) == 0 ? Error::kOk : Error::kIo; }

Error Lock(File file, bool exclusive) {
  // LOCK_NB makes a conflict return at once instead of waiting. Changing the kind is not one step:
  // flock drops the held lock before taking the new one, so a kBusy answer to a change can leave
  // the file with no lock.
  if (::flock(Fd(file), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Error::kOk;
  return errno == EWOULDBLOCK ? Error::kBusy : Error::kDenied;
}

Error OpenFolderForLock(const std::string& folder, File& file) {
  // Read access is enough for flock, and a folder cannot be opened for writing. O_DIRECTORY
  // refuses a name that is not a folder.
  return OpenFd(folder, O_RDONLY | O_DIRECTORY, 0, file);
}

Error Replace(const std::string& from, const std::string& to) {
  // If the target name is a link, rename replaces the link and leaves the file it points to alone.
  return ::rename(from.c_str(), to.c_str()) == 0 ? Error::kOk : LastError();
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Error Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? Error::kOk : LastError(); }

Error MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 ? Error::kOk : LastError();
}

void MakeFolders(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i < path.size(); ++i) {
    partial.push_back(path[i]);
    // Tries mkdir on each prefix, parents first: "/a/b" gives "/a/" and then "/a/b", the leading
    // "/" being skipped. Results are ignored, since existing folders fail with EEXIST; a real
    // failure shows when the folder is used.
    if ((path[i] == '/' && i > 0) || i + 1 == path.size()) ::mkdir(partial.c_str(), 0755);
  }
}

Error SetWritable(const std::string& path, bool writable) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return LastError();
  // chmod would change the file a link points to.
  if (S_ISLNK(st.st_mode)) return Error::kDenied;
  const mode_t old_mode = st.st_mode & 07777;
  // Clearing removes the write bit of owner, group and others, but setting returns only the
  // owner's, so the two are not exact opposites: 0664 becomes 0444 and then 0644.
  const mode_t mode = writable ? (old_mode | S_IWUSR) : (old_mode & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH});
  if (mode == old_mode) return Error::kOk;
  return ::chmod(path.c_str(), mode) == 0 ? Error::kOk : Error::kDenied;
}

// The names come in the order the system gives them, unsorted.
Error ListFolder(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return LastError();
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return Error::kOk;
}

std::string CurrentFolder() {
  std::vector<char> buffer(PATH_MAX);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

std::string ExecutableFolder() {
  std::vector<char> buffer(PATH_MAX);
  // readlink adds no closing zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  const std::string path(buffer.data(), static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Canonical(const std::string& path) {
  // realpath allocates the result, which must be freed here. It fails when a part of the path does
  // not exist, and the path then comes back unchanged.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return out;
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || IsAbsolute(path)) return path;
  const std::string here = CurrentFolder();
  if (here.empty()) return path;
  // The root folder is taken as "" so that "x" becomes "/x" and not "//x". One leading "./" is
  // dropped: "./x" in "/home" gives "/home/x"; any ".." stays.
  return (here == "/" ? "" : here) + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

bool SameEntry(const std::string& a, const std::string& b) {
  Info ia, ib;
  // GetInfo follows links, so a link and its target count as the same entry.
  return GetInfo(a, ia) == Error::kOk && GetInfo(b, ib) == Error::kOk && ia.id == ib.id;
}

std::string UserDataHome() {
  // An empty or relative value fails IsAbsolute and falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && IsAbsolute(xdg)) return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && IsAbsolute(home)) {
    return std::string(home) + "/.local/share";
  }
  return "";
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  return local;
}

namespace {
void (*g_on_quit)() = nullptr;
extern "C" void OnQuitSignal(int) {
  // The signal can arrive between a failed call and the reading of its errno, so the handler puts
  // back the value it found.
  const int saved_errno = errno;
  if (g_on_quit != nullptr) g_on_quit();
  errno = saved_errno;
}
}  // namespace

void OnQuitRequests(void (*on_quit)()) {
  // Stored before the handlers are installed, so a signal that comes right after finds the
  // function in place.
  g_on_quit = on_quit;
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  // A closed terminal ends the run as a closed window does.
  std::signal(SIGHUP, OnQuitSignal);
  // A reader of standard output that went away (vk14 | head) makes the
  // console writes fail; the console then stops mirroring and the run goes
  // on to its normal end.
  std::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit fails with an error the program
  // handles (the old settings file stays) instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> Arguments(int argc, char** argv) {
  // With argc 0 both ends are argv and the list is empty, rather than starting past its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// Standard input, output and error open, on /dev/null where the caller
// closed them (a desktop launcher, a cron job): otherwise the first files
// the reader opens would take their numbers, and every line meant for the
// console or the error stream would land in the data file.
void PrepareConsole() {
  // Goes upward because open gives the lowest free number: with the lower ones filled, /dev/null
  // normally lands on fd itself and stays there. Only if it lands elsewhere is it copied over and
  // the extra descriptor closed.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void CloseOwnConsole() {}

std::string PicturesFolder() { return ""; }

std::FILE* OpenStream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* StreamOf(File file, const char* mode) {
  std::FILE* stream = ::fdopen(Fd(file), mode);
  // The descriptor is closed on failure too, so the caller must not use or close file after this
  // call, whatever the result.
  if (stream == nullptr) ::close(Fd(file));
  return stream;
}

bool HasGpuDevice() {
  std::vector<std::string> names;
  if (ListFolder("/dev/dri", names) != Error::kOk) return false;
  for (const auto& name : names) {
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace os
