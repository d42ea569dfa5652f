#include "platform/dos.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "format/codepage.h"
#include "os/os.h"

namespace pc {

namespace {

DosState g_dos;

// Only A to Z change. The bytes of accented letters in UTF-8 pass through, so those letters match
// only in the same case.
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
  os::FileId id;
  int64_t modified_ns = 0;
  std::unordered_map<std::string, std::string> by_lower;
};
std::unordered_map<std::string, FolderListing> g_listings;

// "./DATA" and "DATA" share one listing. The size test keeps a bare "./" from becoming an empty
// key.
std::string FolderKey(const std::string& folder) {
  std::string key = folder;
  while (key.size() > 2 && key.rfind("./", 0) == 0) key = key.substr(2);
  return key;
}

bool SameFolderState(const FolderListing& listing, const os::Info& info) {
  return listing.id == info.id && listing.modified_ns == info.modified_ns;
}

void Stamp(FolderListing& listing, const os::Info& info) {
  listing.id = info.id;
  listing.modified_ns = info.modified_ns;
}

// Whether any entry of that name exists (a dangling link too).
bool EntryExists(const std::string& path) { return os::KindOf(path) != os::Kind::kMissing; }

// The folder's current listing, read again when the folder changed behind
// our back; nullptr when it cannot be read.
const FolderListing* Listing(const std::string& folder) {
  const std::string key = FolderKey(folder);
  os::Info info;
  if (os::GetInfo(folder, info) != os::Error::kOk || info.kind != os::Kind::kFolder) {
    g_listings.erase(key);
    return nullptr;
  }
  auto it = g_listings.find(key);
  if (it != g_listings.end() && SameFolderState(it->second, info)) return &it->second;
  std::vector<std::string> names;
  if (os::ListFolder(folder, names) != os::Error::kOk) {
    g_listings.erase(key);
    return nullptr;
  }
  FolderListing fresh;
  Stamp(fresh, info);
  for (const auto& name : names) fresh.by_lower.emplace(Lower(name), name);
  return &(g_listings[key] = std::move(fresh));
}

// The host name of one component inside a host folder: the name itself or
// its upper-case form when such an entry exists, else an existing entry
// matched without regard to case, else the upper-cased name.
std::string ResolveComponent(const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return name;
  if (EntryExists(folder + "/" + name)) return name;
  const std::string upper = Upper(name);
  if (upper != name && EntryExists(folder + "/" + upper)) return upper;
  if (const FolderListing* listing = Listing(folder)) {
    auto it = listing->by_lower.find(Lower(name));
    if (it != listing->by_lower.end()) return it->second;
  }
  return upper;
}

// A nonzero answer from the hook is returned to the caller as the DOS error, in place of the real
// operation. Without a hook the answer is 0.
int Fault(DosOp op, const std::string& host_path) { return g_dos.fault ? g_dos.fault(op, host_path) : 0; }

// "a/b.txt" gives "a", "b.txt" gives "." and "/b" gives "/".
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
  os::Info info;
  if (os::GetInfo(folder, info) != os::Error::kOk) {
    g_listings.erase(it);
    return;
  }
  if (added) {
    it->second.by_lower.emplace(Lower(name), name);
  } else {
    auto entry = it->second.by_lower.find(Lower(name));
    if (entry != it->second.by_lower.end() && entry->second == name) it->second.by_lower.erase(entry);
  }
  Stamp(it->second, info);
}

int OpenHandle(os::File file, const std::string& host_path, uint16_t& handle) {
  if (g_dos.handles.size() >= 250) {
    os::Close(file);
    return kDosTooManyFiles;
  }
  handle = g_dos.next_handle++;
  if (g_dos.next_handle == 0) g_dos.next_handle = 5;
  g_dos.handles[handle] = file;
  g_dos.handle_paths[handle] = host_path;
  return kDosOk;
}

os::File HostFile(uint16_t handle) {
  auto it = g_dos.handles.find(handle);
  return it == g_dos.handles.end() ? os::kNoFile : it->second;
}

const std::string& HandlePath(uint16_t handle) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  auto it = g_dos.handle_paths.find(handle);
  return it == g_dos.handle_paths.end() ? none : it->second;
}

// A failed write to a replacement keeps the old file when it is closed.
void MarkFailed(uint16_t handle) {
  // Handles that write straight into their file have no entry here and are left alone.
  if (auto it = g_dos.replacements.find(handle); it != g_dos.replacements.end()) it->second.failed = true;
}

// One component of a name: no separator, colon or control byte, not "."
// and not "..", and no DOS device name (CON, NUL, COM1...): on Windows
// those open a device, and no issue or user file is called so.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || os::IsDeviceName(name)) return false;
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
    if (os::KindOf(host.substr(0, slash)) == os::Kind::kLink) return true;
  }
  return false;
}

int HostErrorToDos(os::Error error) {
  switch (error) {
    case os::Error::kNotFound: return kDosFileNotFound;
    case os::Error::kNoSpace:
    case os::Error::kIo: return kDosWriteFault;
    default: return kDosAccessDenied;
  }
}

// The prefix of the temporary files through which every file is created
// or replaced; the process id follows it, so that a later start can tell a
// killed run's leftover from a file another reader is still writing.
constexpr std::string_view kReplacementPrefix = ".vk14-new-";

std::string TemporaryPrefix() { return std::string(kReplacementPrefix) + std::to_string(os::ProcessId()) + "-"; }

// Opens a handle on a temporary file that replaces (or first creates)
// host_path at its close: in the same folder (so the replace cannot cross
// file systems), a new name, never a link.
int OpenThroughTemporary(const std::string& host_path, uint32_t permissions, uint16_t& handle) {
  std::string temp;
  os::File file = os::kNoFile;
  const os::Error e = os::CreateTemp(FolderOf(host_path), TemporaryPrefix(), permissions, file, temp);
  if (e != os::Error::kOk) return e == os::Error::kNotFound ? kDosPathNotFound : HostErrorToDos(e);
  if (int err = OpenHandle(file, host_path, handle); err != kDosOk) {
    os::Remove(temp);
    return err;
  }
  g_dos.replacements[handle] = DosState::Replacement{temp, false};
  g_dos.writing.insert(handle);
  return kDosOk;
}

// The temporary files a killed run of this program left in a folder: named
// by the prefix and the id of a process that no longer runs.
void RemoveLeftovers(const std::string& folder) {
  std::vector<std::string> names;
  if (os::ListFolder(folder, names) != os::Error::kOk) return;
  for (const std::string& name : names) {
    if (name.compare(0, kReplacementPrefix.size(), kReplacementPrefix) != 0) continue;
    const std::string rest = name.substr(kReplacementPrefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.size() != dash + 7) continue;
    long pid = 0;
    bool digits = true;
    for (size_t k = 0; k < dash; ++k) {
      digits = digits && rest[k] >= '0' && rest[k] <= '9';
      pid = pid * 10 + (rest[k] - '0');
    }
    if (!digits || pid <= 0 || os::ProcessRuns(pid)) continue;
    const std::string path = folder + "/" + name;
    if (os::KindOf(path) == os::Kind::kFile && os::Remove(path) == os::Error::kOk) NoteEntry(path, false);
  }
}

}  // namespace

// Two forms pass: a bare name, or "C:\" followed by plain components. "C:\A\B.TXT" has "A" and
// "B.TXT" checked in turn; "C:\" alone, "A\B" and a doubled backslash are refused.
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
    if (base != "." && !g_dos.read_only) os::MakeFolders(base);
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
  if (EntryExists(host)) return host;
  std::string installed = ResolvePath(dos_path, g_dos.issue_root);
  os::Info info;
  return os::GetInfo(installed, info) == os::Error::kOk ? installed : host;
}

std::string DosAbsoluteHostPath(std::string_view dos_path) { return os::AbsolutePath(DosHostPath(dos_path)); }

bool DosInIssueFolder(const std::string& host_path) {
  const std::string& root = g_dos.issue_root;
  // The slash test keeps a longer sibling out: with root "/a/iss", the path "/a/issue/X" has "u"
  // where the slash must be.
  return !root.empty() && host_path.size() > root.size() && host_path.compare(0, root.size(), root) == 0 &&
         host_path[root.size()] == '/';
}

int DosOpen(std::string_view path, DosAccess access, uint16_t& handle) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  if (access == DosAccess::kRead && g_dos.before_read) g_dos.before_read(path);
  const std::string host = DosHostPath(path);
  if (int f = Fault(DosOp::kOpen, host)) return f;
  const bool writing = access != DosAccess::kRead;
  os::Info info;
  if (const os::Error e = os::GetInfo(host, info); e != os::Error::kOk)
    return e == os::Error::kNotFound ? kDosFileNotFound : kDosAccessDenied;
  if (info.kind != os::Kind::kFile || !info.readable) return kDosAccessDenied;
  if (writing && (g_dos.read_only || !info.writable || DosInIssueFolder(host) || InsideLinkedFolder(path, host)))
    return kDosAccessDenied;
  const os::Access mode = access == DosAccess::kRead    ? os::Access::kRead
                          : access == DosAccess::kWrite ? os::Access::kWrite
                                                        : os::Access::kReadWrite;
  // A file opened for writing is never reached through a link.
  os::File file = os::kNoFile;
  if (const os::Error e = os::Open(host, mode, file); e != os::Error::kOk)
    return e == os::Error::kNotFound ? kDosFileNotFound : kDosAccessDenied;
  const int err = OpenHandle(file, host, handle);
  if (err == kDosOk && writing) g_dos.writing.insert(handle);
  return err;
}

int DosCreate(std::string_view path, uint16_t& handle) {
  if (g_dos.read_only) return kDosAccessDenied;
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kCreate, host)) return f;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  os::Info folder;
  if (os::GetInfo(FolderOf(host), folder) != os::Error::kOk) return kDosPathNotFound;
  os::Info old;
  const os::Error looked = os::GetLinkInfo(host, old);
  if (looked == os::Error::kOk) {
    // A link (even a dangling one), a folder or a read-only file stays.
    if (old.kind != os::Kind::kFile || !old.writable) return kDosAccessDenied;
    if (folder.writable && OpenThroughTemporary(host, old.permissions, handle) == kDosOk) return kDosOk;
    // A folder that takes no new names: the old file is rewritten in place.
    os::File file = os::kNoFile;
    if (const os::Error e = os::OpenEmptied(host, file); e != os::Error::kOk) return HostErrorToDos(e);
    const int err = OpenHandle(file, host, handle);
    if (err == kDosOk) g_dos.writing.insert(handle);
    return err;
  }
  if (looked != os::Error::kNotFound) return kDosAccessDenied;
  if (!folder.writable) return kDosAccessDenied;
  // A new file too appears under its name only whole: a failed write or a
  // killed run never leaves a cut-off file behind.
  return OpenThroughTemporary(host, os::NewFilePermissions(), handle);
}

void DosRemoveLeftovers() {
  if (g_dos.read_only) return;
  RemoveLeftovers(g_dos.current_root.empty() ? "." : g_dos.current_root);
  const std::string drive_c = g_dos.drive_c_root.empty() ? "." : g_dos.drive_c_root;
  RemoveLeftovers(drive_c);
  RemoveLeftovers(drive_c + "/" + ResolveComponent(drive_c, "VK#14"));
}

int DosRead(uint16_t handle, void* destination, uint32_t count, uint32_t& bytes_read) {
  bytes_read = 0;
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kRead, HandlePath(handle))) return f;
  size_t got = 0;
  const os::Error e = os::Read(file, destination, count, got);
  bytes_read = static_cast<uint32_t>(got);
  return e == os::Error::kOk ? kDosOk : kDosReadFault;
}

int DosWrite(uint16_t handle, const void* source, uint32_t count, uint32_t& bytes_written) {
  bytes_written = 0;
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  uint32_t limit = count;
  if (int f = Fault(DosOp::kWrite, HandlePath(handle))) {
    if (f != kDosFaultShortWrite) {
      MarkFailed(handle);
      return f;
    }
    limit = count / 2;
  }
  // A write cut short puts its first half down, then fails as a full
  // medium does.
  if (const os::Error e = os::Write(file, source, limit); e != os::Error::kOk) {
    MarkFailed(handle);
    return e == os::Error::kNoSpace ? kDosWriteFault : kDosAccessDenied;
  }
  bytes_written = limit;
  if (limit < count) {
    MarkFailed(handle);
    return kDosWriteFault;
  }
  return kDosOk;
}

int DosSeek(uint16_t handle, uint32_t offset) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kSeek, HandlePath(handle))) return f;
  return os::Seek(file, offset) != os::Error::kOk ? kDosGeneralFailure : kDosOk;
}

int DosTell(uint16_t handle, uint32_t& offset) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  uint64_t at = 0;
  if (os::Tell(file, at) != os::Error::kOk) return kDosGeneralFailure;
  offset = static_cast<uint32_t>(at);
  return kDosOk;
}

int DosFileSize(uint16_t handle, uint32_t& size) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  uint64_t bytes = 0;
  if (os::Size(file, bytes) != os::Error::kOk) return kDosGeneralFailure;
  size = static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFF));
  return kDosOk;
}

int DosFileSize64(uint16_t handle, int64_t& size) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  uint64_t bytes = 0;
  if (os::Size(file, bytes) != os::Error::kOk) return kDosGeneralFailure;
  size = static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX));
  return kDosOk;
}

namespace {

DosIdentity IdentityOf(const os::Info& info) {
  return {info.id.device, info.id.number, static_cast<int64_t>(std::min<uint64_t>(info.size, INT64_MAX)),
          info.modified_ns / 1000000000, info.modified_ns % 1000000000};
}

}  // namespace

int DosHandleIdentity(uint16_t handle, DosIdentity& identity) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  os::Info info;
  if (os::InfoOf(file, info) != os::Error::kOk) return kDosGeneralFailure;
  identity = IdentityOf(info);
  return kDosOk;
}

int DosPathIdentity(std::string_view path, DosIdentity& identity) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  os::Info info;
  const os::Error e = os::GetInfo(DosHostPath(path), info);
  if (e != os::Error::kOk) return e == os::Error::kNotFound ? kDosFileNotFound : kDosAccessDenied;
  identity = IdentityOf(info);
  return kDosOk;
}

int DosTruncate(uint16_t handle) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  if (int f = Fault(DosOp::kTruncate, HandlePath(handle))) {
    MarkFailed(handle);
    return f;
  }
  if (os::TruncateHere(file) != os::Error::kOk) {
    MarkFailed(handle);
    return kDosAccessDenied;
  }
  return kDosOk;
}

int DosClose(uint16_t handle) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  const std::string path = HandlePath(handle);
  g_dos.handles.erase(handle);
  g_dos.handle_paths.erase(handle);
  const bool wrote = g_dos.writing.erase(handle) != 0;
  const auto replacement = g_dos.replacements.find(handle);
  if (replacement == g_dos.replacements.end()) {
    if (int f = Fault(DosOp::kClose, path)) {
      os::Close(file);
      return f;
    }
    if (os::Close(file) != os::Error::kOk) return kDosGeneralFailure;
    if (wrote && g_dos.changed) g_dos.changed(path, false);
    return kDosOk;
  }
  // The new content replaces the old file only when all of it reached the
  // disk; otherwise the temporary file goes and the old one stays.
  const DosState::Replacement r = replacement->second;
  g_dos.replacements.erase(replacement);
  int err = r.failed ? kDosWriteFault : Fault(DosOp::kClose, path);
  // In a batch the content is not forced to the disk file by file; the
  // rename still makes the file appear whole.
  if (err == kDosOk && !g_dos.batch && os::Sync(file) != os::Error::kOk) err = kDosWriteFault;
  if (os::Close(file) != os::Error::kOk && err == kDosOk) err = kDosWriteFault;
  if (err == kDosOk && os::Replace(r.temp_path, path) != os::Error::kOk) err = kDosAccessDenied;
  if (err != kDosOk) {
    os::Remove(r.temp_path);
    return err;
  }
  // The folder's entries on the disk, so the replace survives a crash; in
  // a batch, once for each folder at its end.
  const std::string folder = FolderOf(path);
  if (!g_dos.batch) {
    os::SyncFolder(folder);
  } else {
    auto& folders = g_dos.unsynced_folders;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  NoteEntry(path, true);
  if (g_dos.changed) g_dos.changed(path, false);
  return kDosOk;
}

void DosAbandon(uint16_t handle) {
  MarkFailed(handle);
  DosClose(handle);
}

int DosLock(uint16_t handle, DosLockMode mode) {
  const os::File file = HostFile(handle);
  if (file == os::kNoFile) return kDosInvalidHandle;
  const os::Error e = os::Lock(file, mode == DosLockMode::kExclusive);
  return e == os::Error::kOk ? kDosOk : e == os::Error::kBusy ? kDosSharingViolation : kDosAccessDenied;
}

int DosLockFolderOf(std::string_view path, uint16_t& handle, int wait_ms) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string folder = FolderOf(WritePath(path));
  os::File file = os::kNoFile;
  const os::Error opened = os::OpenFolderForLock(folder, file);
  if (opened != os::Error::kOk) return opened == os::Error::kNotFound ? kDosPathNotFound : kDosAccessDenied;
  for (int waited = 0;; waited += 5) {
    const os::Error e = os::Lock(file, true);
    if (e == os::Error::kOk) break;
    if (e != os::Error::kBusy || waited >= wait_ms) {
      os::Close(file);
      return e == os::Error::kBusy ? kDosSharingViolation : kDosAccessDenied;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return OpenHandle(file, folder, handle);
}

int DosGetAttributes(std::string_view path, uint16_t& attributes) {
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = DosHostPath(path);
  os::Info info;
  if (os::GetInfo(host, info) != os::Error::kOk) return kDosFileNotFound;
  attributes = static_cast<uint16_t>((info.kind == os::Kind::kFolder ? 0x10 : kAttrArchive) |
                                     (info.writable && !DosInIssueFolder(host) ? 0 : kAttrReadOnly));
  return kDosOk;
}

int DosSetAttributes(std::string_view path, uint16_t attributes) {
  if (g_dos.read_only) return kDosAccessDenied;
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  const os::Kind kind = os::KindOf(host);
  if (kind == os::Kind::kMissing) return kDosFileNotFound;
  // Changing a link's state would change the file it points to.
  if (kind == os::Kind::kLink || InsideLinkedFolder(path, host)) return kDosAccessDenied;
  return os::SetWritable(host, (attributes & kAttrReadOnly) == 0) == os::Error::kOk ? kDosOk : kDosAccessDenied;
}

bool DosExists(std::string_view path) {
  if (!DosNameAllowed(path)) return false;
  if (g_dos.before_read) g_dos.before_read(path);
  os::Info info;
  return os::GetInfo(DosHostPath(path), info) == os::Error::kOk && info.kind == os::Kind::kFile;
}

int DosDelete(std::string_view path) {
  if (g_dos.read_only) return kDosAccessDenied;
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kDelete, host)) return f;
  os::Info info;
  if (os::GetInfo(host, info) != os::Error::kOk || info.kind != os::Kind::kFile) return kDosFileNotFound;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  os::Info folder;
  if (os::GetInfo(FolderOf(host), folder) == os::Error::kOk && !folder.writable) return kDosAccessDenied;
  if (os::Remove(host) != os::Error::kOk) return kDosAccessDenied;
  NoteEntry(host, false);
  if (g_dos.changed) g_dos.changed(host, true);
  return kDosOk;
}

int DosMkDir(std::string_view path) {
  if (g_dos.read_only) return kDosAccessDenied;
  if (!DosNameAllowed(path)) return kDosPathNotFound;
  const std::string host = WritePath(path);
  if (int f = Fault(DosOp::kMkDir, host)) return f;
  if (InsideLinkedFolder(path, host)) return kDosAccessDenied;
  os::Info folder;
  if (os::GetInfo(FolderOf(host), folder) != os::Error::kOk) return kDosPathNotFound;
  if (!folder.writable) return kDosAccessDenied;
  if (os::MakeFolder(host) != os::Error::kOk) return kDosAccessDenied;
  NoteEntry(host, true);
  return kDosOk;
}

uint32_t DosLargestFreeBlock() { return g_dos.free_memory_bytes; }

// Only a count is kept and no block is handed out. With 1000 bytes free, asking for 1001 fails and
// leaves the count as it was.
bool DosAllocate(uint32_t bytes) {
  if (bytes > g_dos.free_memory_bytes) return false;
  g_dos.free_memory_bytes -= bytes;
  return true;
}

// The amount is not checked against what was taken, so callers must give back exactly the size
// they allocated.
void DosRelease(uint32_t bytes) { g_dos.free_memory_bytes += bytes; }

std::string DosCurrentDirectory() {
  const std::string cwd = g_dos.current_root.empty() ? os::CurrentFolder() : "";
  const std::string host = !g_dos.current_root.empty() ? g_dos.current_root : !cwd.empty() ? cwd : ".";
  std::string text;
  for (size_t pos = 0; pos < host.size();) {
    text.push_back(static_cast<char>(vk::MagazineFromUnicode(vk::DecodeUtf8(host, pos)).value_or('?')));
  }
  return text;
}

const std::vector<std::string>& DosArgs() { return g_dos.args; }

void DosSetBreakCheck(bool on) { g_dos.break_check = on; }

void DosBeginBatch() {
  g_dos.batch = true;
  g_dos.unsynced_folders.clear();
  g_dos.unsynced_folders.push_back(FolderOf(WritePath("X")));
}

void DosEndBatch() {
  if (!g_dos.batch) return;
  g_dos.batch = false;
  // One sync of each folder for all the batch's files (a sync of every
  // file would cost what writing them did, several times over).
  for (const std::string& folder : g_dos.unsynced_folders) os::SyncFolder(folder);
  g_dos.unsynced_folders.clear();
}

void DosCloseAll() {
  for (auto& [handle, file] : g_dos.handles) os::Close(file);
  for (auto& [handle, replacement] : g_dos.replacements) os::Remove(replacement.temp_path);
  g_dos.handles.clear();
  g_dos.handle_paths.clear();
  g_dos.replacements.clear();
  g_dos.writing.clear();
}

}  // namespace pc
