// The OS layer on Windows. Every path crosses into the system as UTF-16
// (the narrow calls would read UTF-8 as the ANSI code page), every file is
// opened as bytes through a Win32 handle (no text mode, 64-bit offsets),
// and a name whose last component is a symbolic link or a junction is never
// written through.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <cwchar>

#include "os/os.h"

namespace os {

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Utf8(const wchar_t* text, size_t length) {
  if (length == 0) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
  return out;
}

// A path from the system in UTF-8, with '/' between components as
// everywhere above this layer.
std::string Narrow(const wchar_t* text, size_t length) {
  std::string out = Utf8(text, length);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

Error FromCode(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return Error::kOk;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE: return Error::kNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return Error::kExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANT_ACCESS_FILE: return Error::kDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return Error::kNoSpace;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return Error::kIo;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Error::kBusy;
    default: return Error::kOther;
  }
}
Error LastError() { return FromCode(GetLastError()); }

HANDLE H(File file) { return reinterpret_cast<HANDLE>(file); }
File F(HANDLE handle) { return reinterpret_cast<File>(handle); }

// Other programs (and this one) may read, write, rename and delete a file
// while it is open, as on POSIX; a replace over an open file works.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int64_t Nanoseconds(const FILETIME& t) {
  const uint64_t ticks = (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return static_cast<int64_t>(ticks) * 100;
}

// Whether an open name (opened without following reparse points) is a
// link: a symbolic link or a junction. Other reparse points (a cloud
// drive's placeholders, deduplicated files) are the files they stand for.
bool IsLinkHandle(HANDLE h) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) == 0) return true;
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

void FillInfo(const BY_HANDLE_FILE_INFORMATION& data, bool link, Info& info) {
  const DWORD a = data.dwFileAttributes;
  info.kind = link                           ? Kind::kLink
              : (a & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kFolder
                                               : Kind::kFile;
  info.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.readable = true;
  // The read-only attribute of a folder does not stop new entries in it.
  info.writable = (a & FILE_ATTRIBUTE_DIRECTORY) != 0 || (a & FILE_ATTRIBUTE_READONLY) == 0;
  info.id = FileId{data.dwVolumeSerialNumber,
                   (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow};
  info.modified_ns = Nanoseconds(data.ftLastWriteTime);
  info.permissions = 0;
}

Error Stat(const std::string& path, Info& info, bool follow) {
  info = Info{};
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION data{};
  const bool ok = GetFileInformationByHandle(h, &data) != 0;
  const Error e = ok ? Error::kOk : LastError();
  // Followed, the name reached what the link points to.
  if (ok) FillInfo(data, !follow && IsLinkHandle(h), info);
  CloseHandle(h);
  return e;
}

// Opens a file for writing without following a reparse point at the end of
// the name; such a name is refused.
Error OpenNoFollow(const std::string& path, DWORD access, DWORD disposition, File& file) {
  file = kNoFile;
  HANDLE h = CreateFileW(Wide(path).c_str(), access, kShareAll, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  if (IsLinkHandle(h)) {
    CloseHandle(h);
    return Error::kDenied;
  }
  file = F(h);
  return Error::kOk;
}

}  // namespace

Error GetInfo(const std::string& path, Info& info) { return Stat(path, info, true); }
Error GetLinkInfo(const std::string& path, Info& info) { return Stat(path, info, false); }

Error Open(const std::string& path, Access access, File& file) {
  file = kNoFile;
  if (access == Access::kRead) {
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError();
    file = F(h);
    return Error::kOk;
  }
  const DWORD rights = access == Access::kWrite ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
  return OpenNoFollow(path, rights, OPEN_EXISTING, file);
}

Error CreateNew(const std::string& path, File& file) {
  return OpenNoFollow(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, file);
}

Error OpenEmptied(const std::string& path, File& file) {
  if (Error e = OpenNoFollow(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, file); e != Error::kOk) return e;
  if (SetEndOfFile(H(file)) == 0) {
    const Error e = LastError();
    CloseHandle(H(file));
    file = kNoFile;
    return e;
  }
  return Error::kOk;
}

Error CreateTemp(const std::string& folder, std::string_view prefix, uint32_t, File& file,
                 std::string& temp_path) {
  static std::atomic<uint32_t> counter{0};
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint32_t seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (counter++ * 40503u);
    std::string name(prefix);
    for (int i = 0; i < 6; ++i) {
      name.push_back(kDigits[seed % 36]);
      seed /= 36;
      seed ^= seed << 7;
    }
    temp_path = folder + "/" + name;
    const Error e = CreateNew(temp_path, file);
    if (e != Error::kExists) return e;
  }
  return Error::kExists;
}

Error Read(File file, void* destination, size_t count, size_t& got) {
  got = 0;
  auto* out = static_cast<uint8_t*>(destination);
  while (got < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - got, 1u << 30));
    DWORD n = 0;
    if (ReadFile(H(file), out + got, chunk, &n, nullptr) == 0) {
      return GetLastError() == ERROR_HANDLE_EOF ? Error::kOk : Error::kIo;
    }
    if (n == 0) break;
    got += n;
  }
  return Error::kOk;
}

Error Write(File file, const void* source, size_t count) {
  const auto* in = static_cast<const uint8_t*>(source);
  size_t done = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD n = 0;
    if (WriteFile(H(file), in + done, chunk, &n, nullptr) == 0) {
      const Error e = LastError();
      return e == Error::kNoSpace ? e : Error::kDenied;
    }
    done += n;
  }
  return Error::kOk;
}

Error Seek(File file, uint64_t offset) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return Error::kOther;
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(H(file), to, nullptr, FILE_BEGIN) != 0 ? Error::kOk : Error::kOther;
}

Error Tell(File file, uint64_t& offset) {
  LARGE_INTEGER zero{}, at{};
  if (SetFilePointerEx(H(file), zero, &at, FILE_CURRENT) == 0) return Error::kOther;
  offset = static_cast<uint64_t>(at.QuadPart);
  return Error::kOk;
}

Error Size(File file, uint64_t& size) {
  LARGE_INTEGER n{};
  if (GetFileSizeEx(H(file), &n) == 0) return LastError();
  size = static_cast<uint64_t>(n.QuadPart);
  return Error::kOk;
}

Error InfoOf(File file, Info& info) {
  info = Info{};
  BY_HANDLE_FILE_INFORMATION data{};
  if (GetFileInformationByHandle(H(file), &data) == 0) return LastError();
  FillInfo(data, false, info);
  return Error::kOk;
}

uint32_t NewFilePermissions() { return 0; }

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessRuns(long pid) {
  if (pid <= 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

Error IdOf(File file, FileId& id) {
  BY_HANDLE_FILE_INFORMATION data{};
  if (GetFileInformationByHandle(H(file), &data) == 0) return LastError();
  Info info;
  FillInfo(data, false, info);
  id = info.id;
  return Error::kOk;
}

Error TruncateHere(File file) { return SetEndOfFile(H(file)) != 0 ? Error::kOk : Error::kDenied; }

Error Sync(File file) { return FlushFileBuffers(H(file)) != 0 ? Error::kOk : Error::kIo; }

Error Close(File file) { return CloseHandle(H(file)) != 0 ? Error::kOk : Error::kIo; }

namespace {
// Windows locks are mandatory for the bytes they cover, so the advisory
// lock is one byte far past any file's end: it keeps other readers out
// while no read or write of real bytes ever meets it.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kLockOffsetLow = 0;
}  // namespace

Error Lock(File file, bool exclusive) {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  // Taking the other kind: the lock held (if any) goes first, as flock does.
  UnlockFileEx(H(file), 0, 1, 0, &at);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (LockFileEx(H(file), flags, 0, 1, 0, &at) != 0) return Error::kOk;
  const DWORD code = GetLastError();
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? Error::kBusy : Error::kDenied;
}

Error OpenFolderForLock(const std::string& folder, File& file) {
  // Windows locks byte ranges of files, not folders: the caller goes on
  // without the lock.
  (void)folder;
  file = kNoFile;
  return Error::kOther;
}

namespace {
// FILE_RENAME_INFO as Windows 10 reads it for FileRenameInfoEx (the
// headers declare it only for that target).
struct RenameInfoEx {
  DWORD flags;
  HANDLE root;
  DWORD name_bytes;
  WCHAR name[1];
};
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;

// The rename of Windows 10's file systems that replaces a file other
// programs still have open, as POSIX rename does (they keep the old bytes).
bool PosixRename(const std::wstring& from, const std::wstring& to) {
  const DWORD n = GetFullPathNameW(to.c_str(), 0, nullptr, nullptr);
  if (n == 0) return false;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(to.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return false;
  full.resize(got);
  HANDLE h = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const size_t bytes = sizeof(RenameInfoEx) + full.size() * sizeof(WCHAR);
  std::vector<uint8_t> buffer(bytes, 0);
  auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
  info->flags = kReplaceIfExists | kPosixSemantics;
  info->name_bytes = static_cast<DWORD>(full.size() * sizeof(WCHAR));
  std::memcpy(buffer.data() + offsetof(RenameInfoEx, name), full.data(), full.size() * sizeof(WCHAR));
  const bool ok = SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(bytes)) != 0;
  CloseHandle(h);
  return ok;
}
}  // namespace

Error Replace(const std::string& from, const std::string& to) {
  const std::wstring wfrom = Wide(from), wto = Wide(to);
  if (PosixRename(wfrom, wto)) return Error::kOk;
  // A virus scanner or an indexer may hold the old file for a moment.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(wfrom.c_str(), wto.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
      return Error::kOk;
    const DWORD code = GetLastError();
    if (attempt >= 20 || (code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED)) return FromCode(code);
    Sleep(50);
  }
}

// MOVEFILE_WRITE_THROUGH already waited for the folder's entry.
void SyncFolder(const std::string&) {}

Error Remove(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) != 0 ? Error::kOk : LastError();
}

Error MakeFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0 ? Error::kOk : LastError();
}

void MakeFolders(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i < path.size(); ++i) {
    partial.push_back(path[i]);
    const bool end = path[i] == '/' || path[i] == '\\' || i + 1 == path.size();
    if (end && i > 0 && path[i - 1] != ':') CreateDirectoryW(Wide(partial).c_str(), nullptr);
  }
}

Error SetWritable(const std::string& path, bool writable) {
  const std::wstring wpath = Wide(path);
  const DWORD a = GetFileAttributesW(wpath.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && KindOf(path) == Kind::kLink) return Error::kDenied;
  const DWORD wanted = writable ? (a & ~DWORD{FILE_ATTRIBUTE_READONLY}) : (a | FILE_ATTRIBUTE_READONLY);
  if (wanted == a) return Error::kOk;
  return SetFileAttributesW(wpath.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0 ? Error::kOk
                                                                                              : Error::kDenied;
}

Error ListFolder(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW(Wide(path + "/*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Error::kOk : LastError();
  }
  do {
    const std::string name = Narrow(found.cFileName, std::wcslen(found.cFileName));
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(h, &found) != 0);
  FindClose(h);
  return Error::kOk;
}

std::string CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::wstring buffer(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buffer.data());
  return got == 0 || got >= n ? "" : Narrow(buffer.data(), got);
}

std::string ExecutableFolder() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return "";
  const std::string path = Narrow(buffer.data(), n);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string Canonical(const std::string& path) {
  const std::wstring wpath = Wide(path);
  const DWORD n = GetFullPathNameW(wpath.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring buffer(n, L'\0');
  const DWORD got = GetFullPathNameW(wpath.c_str(), n, buffer.data(), nullptr);
  return got == 0 || got >= n ? path : Narrow(buffer.data(), got);
}

std::string AbsolutePath(const std::string& path) { return path.empty() ? path : Canonical(path); }

bool IsAbsolute(std::string_view path) {
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && separator(path[2]);
}

bool SameEntry(const std::string& a, const std::string& b) {
  Info ia, ib;
  return GetInfo(a, ia) == Error::kOk && GetInfo(b, ib) == Error::kOk && ia.id == ib.id;
}

namespace {
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(id, 0, nullptr, &found) == S_OK && found != nullptr) {
    out = Narrow(found, std::wcslen(found));
  }
  CoTaskMemFree(found);
  return out;
}
}  // namespace

std::string UserDataHome() {
  if (const wchar_t* appdata = _wgetenv(L"APPDATA"); appdata != nullptr) {
    const std::string value = Narrow(appdata, std::wcslen(appdata));
    if (IsAbsolute(value)) return value;
  }
  return "";
}

std::string PicturesFolder() { return KnownFolder(FOLDERID_Pictures); }

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

namespace {
void (*g_on_quit)() = nullptr;
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (g_on_quit == nullptr) return FALSE;
  g_on_quit();
  // A closed console, a log-off or a shut-down ends the process as soon as
  // this returns: wait here while the run saves and ends (the system gives
  // a few seconds; main's return ends this thread with the process).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(20000);
  return TRUE;
}
}  // namespace

void OnQuitRequests(void (*on_quit)()) {
  g_on_quit = on_quit;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) {
    // Arguments keep their backslashes (DOS names); only paths that come
    // from the system get '/'.
    out.push_back(Utf8(wide[i], std::wcslen(wide[i])));
  }
  LocalFree(wide);
  return out;
}

void CloseOwnConsole() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

void PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

std::FILE* StreamOf(File file, const char* mode) {
  const int fd = _open_osfhandle(file, _O_BINARY);
  if (fd < 0) {
    CloseHandle(H(file));
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, mode);
  if (stream == nullptr) _close(fd);
  return stream;
}

// Every Windows desktop draws through Direct3D or its stand-in.
bool HasGpuDevice() { return true; }

std::string LastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n > 0 ? Utf8(text, n) : "error " + std::to_string(code);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace os
