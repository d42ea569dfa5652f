// What the program needs of the host operating system for its files and its
// run: files opened as bytes (binary, 64-bit sizes), never through a link,
// created exclusively or replaced atomically, an advisory lock, the
// identity of a file, folders, where the executable and the user's state
// live, the local time, quit requests and the console.
//
// One interface, a POSIX side (os_posix.cpp) and a Windows side
// (os_windows.cpp). Paths are UTF-8 strings with '/' between components
// everywhere above this layer; the Windows side turns them into UTF-16 and
// gives back '/' in the paths it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// How a call failed.
enum class Error {
  kOk = 0,
  kNotFound,  // no such file, or a folder on the way is missing
  kExists,    // a create-exclusive met an existing entry
  kDenied,    // permissions, a link where none may be, a read-only file
  kNoSpace,   // the disk or the user's quota is full, or the file-size limit
  kIo,        // the device failed
  kBusy,      // a lock held by another program
  kOther,
};

// What a name is, without following a link at its end (LinkInfo) or after
// following it (Info).
enum class Kind { kMissing, kFile, kFolder, kLink, kOther };

// The same file, whatever name reached it: device and file number on POSIX,
// the volume serial and the file index on Windows.
struct FileId {
  uint64_t device = 0;
  uint64_t number = 0;
  bool operator==(const FileId&) const = default;
};

struct Info {
  Kind kind = Kind::kMissing;
  uint64_t size = 0;
  bool readable = false;
  bool writable = false;  // for a file: not read-only
  FileId id;
  int64_t modified_ns = 0;   // last change of the content (of a folder: its entries)
  uint32_t permissions = 0;  // POSIX mode bits (07777); 0 on Windows
};

Error GetInfo(const std::string& path, Info& info);      // follows links
Error GetLinkInfo(const std::string& path, Info& info);  // does not
Kind KindOf(const std::string& path);                    // GetLinkInfo's kind

// A file open for reading and/or writing. kNoFile is never a valid one.
using File = intptr_t;
inline constexpr File kNoFile = -1;

enum class Access { kRead, kWrite, kReadWrite };

// Opens an existing file. For writing it is never reached through a link
// at the end of the name.
Error Open(const std::string& path, Access access, File& file);
// Creates a new file for reading and writing, refusing an existing entry
// of any kind (a dangling link too); the permissions are the usual ones for
// a new file of this user.
Error CreateNew(const std::string& path, File& file);
// Opens an existing file for reading and writing, cut to nothing, never
// through a link.
Error OpenEmptied(const std::string& path, File& file);
// Creates a fresh temporary file in `folder` whose name starts with
// `prefix`, for reading and writing, with the permissions given (POSIX mode
// bits; ignored on Windows); its path goes to temp_path.
Error CreateTemp(const std::string& folder, std::string_view prefix, uint32_t permissions, File& file,
                 std::string& temp_path);

// The permissions CreateNew gives a new file (POSIX mode bits after the
// umask; 0 on Windows), for a temporary file that becomes a new one.
uint32_t NewFilePermissions();

// Reads up to count bytes (fewer only at the end of the file).
Error Read(File file, void* destination, size_t count, size_t& got);
// Writes all count bytes or fails.
Error Write(File file, const void* source, size_t count);
Error Seek(File file, uint64_t offset);  // from the start
Error Tell(File file, uint64_t& offset);
Error Size(File file, uint64_t& size);
Error IdOf(File file, FileId& id);
Error InfoOf(File file, Info& info);  // the open file's, as GetInfo gives a name's
Error TruncateHere(File file);  // cut at the current position
Error Sync(File file);          // the content on the disk
Error Close(File file);

// An advisory lock on the file, held until it is closed: shared locks go
// together, an exclusive one alone; kBusy while another program's lock is
// in the way. Taking the other kind changes the lock. The file's bytes stay
// readable and writable through every handle.
Error Lock(File file, bool exclusive);
// A folder opened to hold a Lock on it only (for a read and rewrite of a
// file in it that another program of ours must not interleave with: the
// file itself is replaced, so a lock on it would not hold); Close ends it.
Error OpenFolderForLock(const std::string& folder, File& file);

// Puts `from` in the place of `to` in one step: a reader sees the old file
// or the new one, never a part. Both lie in the same folder.
Error Replace(const std::string& from, const std::string& to);
// Writes a folder's entries to the disk (after a Replace), where the system
// has such a thing.
void SyncFolder(const std::string& folder);
Error Remove(const std::string& path);  // a file (a link itself, not its target)
Error MakeFolder(const std::string& path);
// Makes every missing folder of the path (an existing one is fine).
void MakeFolders(const std::string& path);
// Sets or clears the read-only state of a file (never through a link).
Error SetWritable(const std::string& path, bool writable);
// The names in a folder (without "." and "..").
Error ListFolder(const std::string& path, std::vector<std::string>& names);

// The process's current folder ("" when unknown).
std::string CurrentFolder();
// The folder of the running executable ("" when unknown).
std::string ExecutableFolder();
// The path with "..", "." and links resolved, or the path itself when that
// fails.
std::string Canonical(const std::string& path);
// The path made absolute against the current folder, without resolving
// links ("" stays "").
std::string AbsolutePath(const std::string& path);
// Whether an absolute path: "/..." on POSIX, "X:/..." or "//server/..." on
// Windows.
bool IsAbsolute(std::string_view path);
// Whether two names reach the same file or folder (false when either is missing).
bool SameEntry(const std::string& a, const std::string& b);

// Where the user's state lives, the folder a program's own folder goes
// into: $XDG_DATA_HOME when absolute, else $HOME/.local/share (POSIX);
// %APPDATA% when absolute (Windows); "" when there is none.
std::string UserDataHome();
// The user's pictures folder where the system itself names one (Windows'
// known Pictures folder); "" where a desktop rule decides instead (on
// POSIX, the window host reads xdg-user-dirs).
std::string PicturesFolder();

// This process's id, and whether a process of that id runs (a temporary
// file named with the id of one that does not was left by a killed run).
long ProcessId();
bool ProcessRuns(long pid);

// Local time, thread-safe.
std::tm LocalTime(std::time_t when);

// Whether a file name is one of the DOS device names (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, also with an extension or trailing dots and
// spaces), which name a device, not a file, on Windows.
bool IsDeviceName(std::string_view name);

// Ways the user or the system asks the run to end: Ctrl-C, the console
// closed, a terminate request (SIGINT, SIGTERM, SIGHUP; on Windows the
// console control events). on_quit runs in a signal handler or a thread of
// the system's, so it may only do what such places may. On POSIX, a reader
// of standard output that went away and the file-size limit make the
// calls fail instead of ending the run.
void OnQuitRequests(void (*on_quit)());

// Closes the console window the system opened for this process alone (a
// console program started from the desktop on Windows), so that a window
// program shows only its window; a console shared with the shell that
// started the program stays. Nothing on POSIX.
void CloseOwnConsole();

// The program's arguments without its own name, in UTF-8 (on Windows read
// from the wide command line; argv there is in the ANSI code page).
std::vector<std::string> Arguments(int argc, char** argv);

// Standard input, output and error are open (on the null device where the
// caller closed them, so that no file the program opens takes their
// numbers); output and error take UTF-8 and write bytes as given (no CR LF
// translation on Windows); the console shows UTF-8. The first call of a run.
void PrepareConsole();

// A C stream on a path (fopen's modes; on Windows the UTF-8 path is
// opened as UTF-16). nullptr on failure.
std::FILE* OpenStream(const std::string& path, const char* mode);

// A C stream on an open file, which then belongs to the stream (fclose
// closes it). nullptr on failure, the file closed.
std::FILE* StreamOf(File file, const char* mode);

// Whether the machine has a graphics device a window can draw with
// (on Linux a DRM render node or card).
bool HasGpuDevice();

// The text of the last system error, for messages.
std::string LastErrorText();

}  // namespace os
