// The issue directory and the data file: name lookup, reading entries
// through the 30000-byte text window, writing generated pages, saving an
// entry to disk, and the fatal report of a failed file operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/issue_table.h"
#include "format/issue_names.h"
#include "format/text.h"
#include "platform/dos.h"

namespace vk {

inline constexpr int32_t WindowSize = 30000;

struct DirectoryEntry {
  PString Name;  // upper case, at most 12 characters
  int32_t Offset = 0;
  int32_t Size = 0;
  uint16_t Pages = 0;
};

// The issue the program reads: its directory and its key, bound once per
// process (from the table built into the program or given to the host).
// Resetting the program leaves it bound.
struct IssueBinding {
  // Rows 1..N live at index 0..N-1; use Row(r) for 1-based access.
  std::vector<DirectoryEntry> Directory;
  uint8_t ScrambleKey = 0;
};

IssueBinding& BoundIssue();
// Fills the bound issue's directory and key from a table.
void BindIssue(const IssueTable& table);
// Empties the directory: no issue is bound.
void UnbindIssue();

// The archive's state of one run.
struct ArchiveState {
  uint16_t DataFile = 0;  // DOS handle, valid while DataFileOpen
  bool DataFileOpen = false;
  uint16_t DataFileAttributes = 0;  // as found before the open
  // The data file could only be opened for reading.
  bool DataFileReadOnly = false;
  // Pages generated without the XMS copy (search results, the bookmark
  // page) are kept in memory and laid over what is read from the data
  // file, which a run never writes.

  struct MemoryPage {
    int32_t offset = 0;
    std::vector<uint8_t> bytes;  // plain
  };
  std::vector<MemoryPage> MemoryPages;  // disjoint, in no particular order

  // The data file as the start-up check found it, and the length the end
  // of a disk-mode run cuts it back to (-1: not cut).
  pc::DosIdentity DataFileIdentity;
  int64_t CutBackLength = -1;

  uint16_t IssueLock = 0;  // DOS handle holding the issue's lock
  bool IssueLocked = false;

  // The two bulk buffers. They always exist in memory; whether they were
  // "allocated" from the emulated machine is tracked by BuffersAllocated.
  std::array<uint8_t, WindowSize> TextWindow{};
  std::array<uint8_t, WindowSize> TransferBuffer{};
  bool BuffersAllocated = false;

  uint16_t CurrentEntry = 0;  // row of the text being read (0 = none)

  // XMS copy of the data file.
  bool XmsMode = false;
  uint16_t XmsHandle = 0;
  uint16_t XmsStatus = 0;
};

ArchiveState& Archive();
// Clears the run's state; the bound issue stays bound.
void ResetArchiveState();

// Number of rows, and one row, 1-based (r must be 1..RowCount()).
uint16_t RowCount();
DirectoryEntry& Row(uint16_t r);

// The first row whose name equals name exactly; 0 when none does.
uint16_t FindEntry(std::string_view name);

// Reads count (at most 30000) plain bytes at offset of the archive into
// destination, from the XMS copy or from the data file (unscrambled).
// Returns the number delivered; bytes behind those keep their content.
int32_t ReadArchive(int32_t offset, void* destination, int32_t count);

// Stores count plain bytes at offset: into the XMS copy, or without one
// into the pages kept in memory. The source is not changed.
void WriteArchive(int32_t offset, const void* source, int32_t count);

// Loads the entry's first window: ReadArchive(Row.Offset, TextWindow, 30000)
// for CurrentEntry; the caller sets EntryPos := 1 and WindowPos := 1.
void LoadTextWindow();
// Reloads TextWindow around EntryPos of CurrentEntry when WindowPos has
// left 1..30000 (after a step back: EntryPos is the window's last byte;
// after a step forward: its first byte).
void SyncTextWindow(int32_t EntryPos, int32_t& WindowPos);

// Writes the entry, unscrambled, to a file of the same name in the current
// directory. A name not in the directory does nothing.
void ExtractEntry(std::string_view name);

// The data file: open (keeping and clearing its attributes; read-only when
// it cannot be written), and put back at the end (cut behind SEARCH.TXT
// unless the XMS copy was used or the file is read-only, closed, attributes
// restored).
// False when it cannot be opened at all; `how` tells which way it went.
enum class DataFileOpening { kReadWrite, kReadOnly, kMissing, kUnreadable };
bool OpenDataFile(DataFileOpening* how = nullptr);
void CloseDataFile();
// An early end's close: the file closed and its attributes put back, nothing
// cut; does nothing when the file is not open.
void ReleaseDataFile();

// The issue is locked while a reader has it open, so that no reader writes
// the data file while another one reads it: a shared lock from the start,
// made exclusive once the data file is open for writing. False when another
// reader's lock is in the way; true too when there is no file to lock (the
// open then says what is wrong) or the file system keeps no locks.
bool LockIssue();
bool LockIssueForWriting();
void UnlockIssue();

// Whether a data file of `length` bytes can belong to the directory: at
// most 65535 rows, none with a negative offset or size, every entry inside
// the file, SEARCH.TXT (whose generated page may grow past the end) last
// and its first two bytes inside. A file longer than the entries is a
// disk-mode run's search page left behind only when the bytes at
// SEARCH.TXT's offset (search_head, plain) begin its title.
bool DirectoryFitsDataFile(const std::vector<DirectoryEntry>& rows, int64_t length,
                           std::string_view search_head);
// The same test for the open data file. A file that passes is remembered
// (device, inode, length, modification time), and so is where the end of
// the run cuts it: behind SEARCH.TXT's first two bytes when the file holds
// a search page left behind, else at SEARCH.TXT's end as built.
bool DataFileMatchesDirectory();

// A failed file operation ends the run: one console line naming the
// operation and the file, then pc::ProgramExit{kIoFailureExitCode}.
inline constexpr int kIoFailureExitCode = 100;
[[noreturn]] void IoFailure(const char* operation, std::string_view file, int dos_error);

// Operation words for IoFailure (magazine code page).
inline constexpr const char* kIoOpen = "megnyit\xA0s";
inline constexpr const char* kIoCreate = "l\x82trehoz\xA0s";
inline constexpr const char* kIoRead = "olvas\xA0s";
inline constexpr const char* kIoWrite = "\xA1r\xA0s";
inline constexpr const char* kIoSeek = "poz\xA1"
                                       "cion\xA0l\xA0s";
inline constexpr const char* kIoTruncate = "lev\xA0g\xA0s";
inline constexpr const char* kIoClose = "lez\xA0r\xA0s";

}  // namespace vk
