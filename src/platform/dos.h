// DOS services: files with handles, attributes, exists, delete, mkdir, the
// command line, Ctrl-Break checking and the largest free block of memory.
//
// Paths are DOS paths (bytes, '\' separators). "C:\..." maps to the host
// folder chosen for drive C; a plain name is a file of the current
// directory. Nothing else is accepted: a name with a separator, another
// drive, a drive without its root, or a "." or ".." component is refused, so
// every file the program touches lies in the current directory or inside
// drive C's folder. Names are matched without regard to case, as DOS does,
// and new files get the upper-case name. The read-only attribute is the
// file's write permission, the file's read permission decides whether it can
// be opened at all.
//
// Symbolic links are never written through: creating, opening for writing
// or changing the attributes of a name that is a link (dangling or not), or
// of a name inside a linked folder of drive C, is refused. Creating a file
// over an existing one writes a temporary file beside it that replaces the
// old one only when the handle is closed after every write succeeded; until
// then, and after any failure, the old file is untouched.
//
// An installed issue is a second, read-only folder behind the current
// directory (a host folder, by default the process's own): a plain name the
// current directory lacks is read from there, and is never written, deleted
// or given attributes there (new files go to the current directory).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "os/os.h"

namespace pc {

// DOS error codes returned by the calls (0 is success).
enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosGeneralFailure = 31,
  kDosSharingViolation = 32,
};

enum class DosAccess { kRead, kWrite, kReadWrite };

inline constexpr uint16_t kAttrReadOnly = 0x01;
inline constexpr uint16_t kAttrArchive = 0x20;

// The operations a test can make fail (fault injection).
inline constexpr int kDosFaultShortWrite = -1;

enum class DosOp { kOpen, kCreate, kRead, kWrite, kSeek, kTruncate, kClose, kMkDir, kDelete };

struct DosState {
  std::string drive_c_root;       // host folder of C:\ (created when used)
  std::string current_root;       // host folder of the current directory ("" = the process's)
  std::string issue_root;         // read-only folder behind it ("" = none)
  std::vector<std::string> args;  // the program's command line, without argv[0]
  bool break_check = true;
  // Nothing is created, written, deleted or changed: every such call is
  // refused with access denied (a run without a folder of its own).
  bool read_only = false;
  uint32_t free_memory_bytes = 560 * 1024;  // conventional memory left
  std::map<uint16_t, os::File> handles;     // DOS handle -> host file
  std::map<uint16_t, std::string> handle_paths;
  // Handles created over an existing file: the temporary file they write,
  // and whether a write failed (then closing keeps the old file).
  struct Replacement {
    std::string temp_path;
    bool failed = false;
  };
  std::map<uint16_t, Replacement> replacements;
  uint16_t next_handle = 5;
  // Folders whose entries still wait for their sync while a batch of writes
  // runs (DosBeginBatch); empty and unused outside a batch.
  bool batch = false;
  std::vector<std::string> unsynced_folders;
  // Handles opened for writing or created: closing one tells the host.
  std::set<uint16_t> writing;
  // When set and returning non-zero, the operation fails with that code;
  // kDosFaultShortWrite makes a write put half its bytes down and then fail
  // as a full medium does.
  std::function<int(DosOp, std::string_view host_path)> fault;
  // The host's part in the program's files, for a host whose files live
  // elsewhere (the web page's): called before a name is looked up for
  // reading (a file that arrives on demand is fetched there), and after a
  // written file was closed whole or a file was deleted (its host path).
  std::function<void(std::string_view dos_path)> before_read;
  std::function<void(const std::string& host_path, bool deleted)> changed;
};

DosState& Dos();

// True for the names the program may use: a plain name of the current
// directory, or "C:\" followed by plain names.
bool DosNameAllowed(std::string_view dos_path);

// Host path of a DOS path (resolving case-insensitive matches of existing
// components; a missing last component gets its name upper-cased). A
// relative path that names no file in the current directory but one in the
// issue folder gives that one.
std::string DosHostPath(std::string_view dos_path);
// The absolute host path of a DOS path, for messages.
std::string DosAbsoluteHostPath(std::string_view dos_path);
// Whether a host path lies in the read-only issue folder.
bool DosInIssueFolder(const std::string& host_path);

int DosOpen(std::string_view path, DosAccess access, uint16_t& handle);
int DosCreate(std::string_view path, uint16_t& handle);  // create or truncate
int DosRead(uint16_t handle, void* destination, uint32_t count, uint32_t& bytes_read);
int DosWrite(uint16_t handle, const void* source, uint32_t count, uint32_t& bytes_written);
int DosSeek(uint16_t handle, uint32_t offset);  // from the start of the file
int DosTell(uint16_t handle, uint32_t& offset);
int DosFileSize(uint16_t handle, uint32_t& size);  // at most 4 GiB - 1
int DosFileSize64(uint16_t handle, int64_t& size);
int DosTruncate(uint16_t handle);  // cut the file at the current position
int DosClose(uint16_t handle);
// Closes a handle whose writing was given up (a failure elsewhere ends the
// run while it is open): a file being created or replaced is dropped and
// the name keeps what it had.
void DosAbandon(uint16_t handle);

// An advisory lock on the handle's file, held until the handle is closed:
// shared locks of several programs go together, an exclusive one goes
// alone; kDosSharingViolation while another program's lock is in the way.
// Taking the other kind on the same handle changes the lock.
enum class DosLockMode { kShared, kExclusive };
int DosLock(uint16_t handle, DosLockMode mode);
// An exclusive lock on the folder that holds (or will hold) the file of a
// DOS path, for a read and rewrite of that file that other programs of ours
// must not interleave with; waits up to wait_ms for another holder. The
// handle is closed with DosClose, which releases the lock.
int DosLockFolderOf(std::string_view path, uint16_t& handle, int wait_ms);

// Which file a handle or a name reaches, and its length and modification
// time: two identities are equal when they are the same file, unchanged.
struct DosIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_s = 0;
  int64_t modified_ns = 0;
  bool operator==(const DosIdentity&) const = default;
};
int DosHandleIdentity(uint16_t handle, DosIdentity& identity);
int DosPathIdentity(std::string_view path, DosIdentity& identity);

int DosGetAttributes(std::string_view path, uint16_t& attributes);
int DosSetAttributes(std::string_view path, uint16_t attributes);
bool DosExists(std::string_view path);
int DosDelete(std::string_view path);
int DosMkDir(std::string_view path);

// Memory: the largest free block and allocations from it.
uint32_t DosLargestFreeBlock();
bool DosAllocate(uint32_t bytes);
void DosRelease(uint32_t bytes);

// The current directory as a host path, in the magazine's code page
// (characters it lacks become '?'), for messages.
std::string DosCurrentDirectory();

const std::vector<std::string>& DosArgs();
void DosSetBreakCheck(bool on);

// Removes the temporary files that killed runs of this program left in the
// current folder and on drive C (C:\ and C:\VK#14).
void DosRemoveLeftovers();

// A batch of many new files (an export of the whole issue): while it runs,
// each file still takes its name whole (a temporary file renamed into
// place), but no file is forced to the disk on its own, and each folder is
// synced once, when the batch ends. DosEndBatch runs on every way out of
// the batch.
void DosBeginBatch();
void DosEndBatch();

// Closes every handle still open (end of a run); a file being replaced
// keeps its old content.
void DosCloseAll();

}  // namespace pc
