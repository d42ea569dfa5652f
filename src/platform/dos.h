// DOS services: files with handles, attributes, exists, delete, mkdir, the
// command line, Ctrl-Break checking and the largest free block of memory.
//
// Paths are DOS paths (bytes, '\' separators). "C:\..." maps to the host
// folder chosen for drive C; a relative path is the current directory (a
// host folder, by default the process's own). An installed issue is a second,
// read-only folder behind the current directory: a file the current
// directory lacks is read from there, and is never written, deleted or given
// attributes there (new files go to the current directory). Names
// are matched without regard to case, as DOS does, and new files get the
// upper-case name. The read-only attribute is the file's write permission.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
};

enum class DosAccess { kRead, kWrite, kReadWrite };

inline constexpr uint16_t kAttrReadOnly = 0x01;
inline constexpr uint16_t kAttrArchive = 0x20;

// The operations a test can make fail (fault injection).
enum class DosOp { kOpen, kCreate, kRead, kWrite, kSeek, kTruncate, kClose, kMkDir, kDelete };

struct DosState {
  std::string drive_c_root;       // host folder of C:\ (created when used)
  std::string current_root;       // host folder of the current directory ("" = the process's)
  std::string issue_root;         // read-only folder behind it ("" = none)
  std::vector<std::string> args;  // the program's command line, without argv[0]
  bool break_check = true;
  uint32_t free_memory_bytes = 560 * 1024;  // conventional memory left
  std::map<uint16_t, int> handles;          // DOS handle -> host fd
  std::map<uint16_t, std::string> handle_paths;
  uint16_t next_handle = 5;
  // When set and returning non-zero, the operation fails with that code.
  std::function<int(DosOp, std::string_view host_path)> fault;
};

DosState& Dos();

// Host path of a DOS path (resolving case-insensitive matches of existing
// components; a missing last component gets its name upper-cased). A
// relative path that names no file in the current directory but one in the
// issue folder gives that one.
std::string DosHostPath(std::string_view dos_path);
// Whether a host path lies in the read-only issue folder.
bool DosInIssueFolder(const std::string& host_path);

int DosOpen(std::string_view path, DosAccess access, uint16_t& handle);
int DosCreate(std::string_view path, uint16_t& handle);  // create or truncate
int DosRead(uint16_t handle, void* destination, uint32_t count, uint32_t& bytes_read);
int DosWrite(uint16_t handle, const void* source, uint32_t count, uint32_t& bytes_written);
int DosSeek(uint16_t handle, uint32_t offset);  // from the start of the file
int DosTell(uint16_t handle, uint32_t& offset);
int DosFileSize(uint16_t handle, uint32_t& size);
int DosTruncate(uint16_t handle);  // cut the file at the current position
int DosClose(uint16_t handle);

int DosGetAttributes(std::string_view path, uint16_t& attributes);
int DosSetAttributes(std::string_view path, uint16_t attributes);
bool DosExists(std::string_view path);
int DosDelete(std::string_view path);
int DosMkDir(std::string_view path);

// Memory: the largest free block and allocations from it.
uint32_t DosLargestFreeBlock();
bool DosAllocate(uint32_t bytes);
void DosRelease(uint32_t bytes);

const std::vector<std::string>& DosArgs();
void DosSetBreakCheck(bool on);

// Closes every handle still open (end of a run).
void DosCloseAll();

}  // namespace pc
