#include "archive/archive.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "format/scramble.h"
#include "archive/xms_cache.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"

namespace vk {

namespace {

// Name -> the first row of that name. KIMENT looks every row up by its name,
// which a scan of the directory would make cost the square of the row
// count. Built for the directory in place (its rows and their count); binding
// or resetting the directory forgets it.
struct NameIndex {
  const DirectoryEntry* rows = nullptr;
  size_t count = 0;
  std::unordered_map<std::string, uint16_t> first;
};
NameIndex g_name_index;

void ForgetNameIndex() { g_name_index = NameIndex{}; }

ArchiveState& State() {
  static ArchiveState state;
  return state;
}

// Stores plain bytes of a generated page while the data file is read-only.
// Pages that overlap or touch the new bytes merge with them into one.
void KeepInMemory(int32_t offset, const uint8_t* source, int32_t count) {
  auto& pages = State().MemoryPages;
  const int64_t start = offset;
  const int64_t end = start + count;
  const auto touches = [&](const ArchiveState::MemoryPage& page) {
    return page.offset + static_cast<int64_t>(page.bytes.size()) >= start && page.offset <= end;
  };
  const auto first = std::find_if(pages.begin(), pages.end(), touches);
  // A page written line by line grows at its end, in place.
  if (first != pages.end() && first->offset <= start && std::none_of(first + 1, pages.end(), touches)) {
    const auto at = static_cast<size_t>(start - first->offset);
    if (first->bytes.size() < at + static_cast<size_t>(count))
      first->bytes.resize(at + static_cast<size_t>(count));
    std::copy(source, source + count, first->bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
  int64_t low = start, high = end;
  std::vector<ArchiveState::MemoryPage> kept, merged;
  for (auto& page : pages) {
    if (!touches(page)) {
      kept.push_back(std::move(page));
      continue;
    }
    low = std::min<int64_t>(low, page.offset);
    high = std::max(high, page.offset + static_cast<int64_t>(page.bytes.size()));
    merged.push_back(std::move(page));
  }
  ArchiveState::MemoryPage joined;
  joined.offset = static_cast<int32_t>(low);
  joined.bytes.assign(static_cast<size_t>(high - low), 0);
  for (const auto& page : merged) {
    std::copy(page.bytes.begin(), page.bytes.end(), joined.bytes.begin() + (page.offset - low));
  }
  std::copy(source, source + count, joined.bytes.begin() + (start - low));
  kept.push_back(std::move(joined));
  pages = std::move(kept);
}

// Lays the pages kept in memory over bytes read from the data file; returns
// the count delivered (a page may reach past the end of the file).
int32_t OverlayMemoryPages(int32_t offset, uint8_t* destination, int32_t count, int32_t got) {
  for (const auto& page : State().MemoryPages) {
    const int64_t low = std::max<int64_t>(offset, page.offset);
    const int64_t high =
        std::min<int64_t>(int64_t{offset} + count, page.offset + static_cast<int64_t>(page.bytes.size()));
    if (low >= high) continue;
    if (low - offset > got) std::fill(destination + got, destination + (low - offset), uint8_t{0});
    std::copy(page.bytes.begin() + (low - page.offset), page.bytes.begin() + (high - page.offset),
              destination + (low - offset));
    got = std::max(got, static_cast<int32_t>(high - offset));
  }
  return got;
}

// The first bytes of every generated search page: its title "Keresés: ".
constexpr std::string_view kSearchPageHead = "Keres\x82s: ";

}  // namespace

ArchiveState& Archive() { return State(); }

IssueBinding& BoundIssue() {
  static IssueBinding binding;
  return binding;
}

void ResetArchiveState() {
  ArchiveState& a = State();
  ForgetNameIndex();
  a.DataFile = 0;
  a.DataFileOpen = false;
  a.DataFileAttributes = 0;
  a.TextWindow.fill(0);
  a.TransferBuffer.fill(0);
  a.BuffersAllocated = false;
  a.CurrentEntry = 0;
  a.XmsMode = false;
  a.XmsHandle = 0;
  a.XmsStatus = 0;
  a.DataFileReadOnly = false;
  a.MemoryPages.clear();
  a.DataFileIdentity = {};
  a.CutBackLength = -1;
  a.IssueLock = 0;
  a.IssueLocked = false;
}

void BindIssue(const IssueTable& table) {
  IssueBinding& b = BoundIssue();
  b.Directory.clear();
  ForgetNameIndex();
  b.Directory.reserve(table.count);
  for (size_t i = 0; i < table.count; ++i) {
    const CompiledRow& row = table.rows[i];
    DirectoryEntry e;
    e.Name = Cut(row.name ? row.name : "", 12);
    e.Offset = row.offset;
    e.Size = row.size;
    e.Pages = row.pages;
    b.Directory.push_back(std::move(e));
  }
  b.ScrambleKey = table.scramble_key;
}

void UnbindIssue() {
  BoundIssue() = IssueBinding{};
  ForgetNameIndex();
}

uint16_t RowCount() { return static_cast<uint16_t>(BoundIssue().Directory.size()); }

DirectoryEntry& Row(uint16_t r) { return BoundIssue().Directory.at(r - 1u); }

uint16_t FindEntry(std::string_view name) {
  const auto& rows = BoundIssue().Directory;
  NameIndex& index = g_name_index;
  if (index.rows != rows.data() || index.count != rows.size()) {
    index.first.clear();
    index.first.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) index.first.emplace(rows[i].Name, static_cast<uint16_t>(i + 1));
    index.rows = rows.data();
    index.count = rows.size();
  }
  const auto it = index.first.find(std::string(name));
  return it == index.first.end() ? 0 : it->second;
}

int32_t ReadArchive(int32_t offset, void* destination, int32_t count) {
  ArchiveState& a = State();
  if (count <= 0) return 0;
  if (count > WindowSize) count = WindowSize;
  if (a.XmsMode) {
    // A move outside the block delivers nothing.
    const uint16_t status =
        XmsRead(a.XmsHandle, destination, static_cast<uint32_t>(count), static_cast<uint32_t>(offset));
    return status == 1 ? count : 0;
  }
  if (offset < 0) IoFailure(kIoSeek, kDataFileName, pc::kDosGeneralFailure);
  int err = pc::DosSeek(a.DataFile, static_cast<uint32_t>(offset));
  if (err != 0) IoFailure(kIoSeek, kDataFileName, err);
  uint32_t got = 0;
  err = pc::DosRead(a.DataFile, destination, static_cast<uint32_t>(count), got);
  if (err != 0) IoFailure(kIoRead, kDataFileName, err);
  XorInPlace(static_cast<uint8_t*>(destination), got, BoundIssue().ScrambleKey);
  if (a.MemoryPages.empty()) return static_cast<int32_t>(got);
  return OverlayMemoryPages(offset, static_cast<uint8_t*>(destination), count, static_cast<int32_t>(got));
}

void WriteArchive(int32_t offset, const void* source, int32_t count) {
  ArchiveState& a = State();
  if (count <= 0) return;
  if (a.XmsMode) {
    XmsWrite(a.XmsHandle, source, static_cast<uint32_t>(count), static_cast<uint32_t>(offset));
    return;
  }
  if (offset < 0) IoFailure(kIoSeek, kDataFileName, pc::kDosGeneralFailure);
  // The data file stays as it was built: a killed run leaves nothing in it
  // and a file changed by someone else under the run is never written.
  KeepInMemory(offset, static_cast<const uint8_t*>(source), count);
}

void LoadTextWindow() {
  ArchiveState& a = State();
  if (a.CurrentEntry == 0 || a.CurrentEntry > RowCount()) return;
  ReadArchive(Row(a.CurrentEntry).Offset, a.TextWindow.data(), WindowSize);
}

void SyncTextWindow(int32_t EntryPos, int32_t& WindowPos) {
  ArchiveState& a = State();
  if (a.CurrentEntry == 0 || a.CurrentEntry > RowCount()) return;
  const int32_t base = Row(a.CurrentEntry).Offset;
  if (WindowPos < 1) {
    ReadArchive(base + EntryPos - WindowSize, a.TextWindow.data(), WindowSize);
    WindowPos = WindowSize;
  }
  if (WindowPos > WindowSize) {
    ReadArchive(base + EntryPos - 1, a.TextWindow.data(), WindowSize);
    WindowPos = 1;
  }
}

void ExtractEntry(std::string_view name) {
  ArchiveState& a = State();
  const PString upper = UpcaseHu(name);
  const uint16_t r = FindEntry(upper);
  if (r == 0) return;
  if (ReservedFileName(upper)) IoFailure(kIoCreate, upper, pc::kDosAccessDenied);
  const DirectoryEntry row = Row(r);
  const int32_t size = std::max<int32_t>(row.Size, 0);
  const int32_t full = size / WindowSize;
  const int32_t tail = size % WindowSize;

  uint16_t out = 0;
  int err = pc::DosCreate(upper, out);
  if (err != 0) IoFailure(kIoCreate, upper, err);
  // Closed on every way out; a failure only reports and ends the run.
  struct CloseOnExit {
    uint16_t handle;
    bool open = true;
    ~CloseOnExit() {
      if (open) pc::DosAbandon(handle);  // a cut-off file never takes the name
    }
  } file{out};
  auto put = [&](int32_t offset, int32_t count) {
    // A short read at the end of the data file writes what was there.
    const int32_t got = ReadArchive(offset, a.TransferBuffer.data(), count);
    if (got <= 0) return;
    uint32_t written = 0;
    int e = pc::DosWrite(out, a.TransferBuffer.data(), static_cast<uint32_t>(got), written);
    if (e == 0 && written != static_cast<uint32_t>(got)) e = pc::kDosWriteFault;
    if (e != 0) IoFailure(kIoWrite, upper, e);
  };
  for (int32_t k = 0; k < full; ++k) put(row.Offset + k * WindowSize, WindowSize);
  put(row.Offset + full * WindowSize, tail);
  file.open = false;
  err = pc::DosClose(out);
  if (err != 0) IoFailure(kIoClose, upper, err);
}

bool OpenDataFile(DataFileOpening* how) {
  ArchiveState& a = State();
  DataFileOpening ignored{};
  DataFileOpening& result = how != nullptr ? *how : ignored;
  uint16_t attributes = 0;
  if (pc::DosGetAttributes(kDataFileName, attributes) != 0) attributes = 0;
  a.DataFileAttributes = attributes;
  pc::DosSetAttributes(kDataFileName, 0);
  uint16_t handle = 0;
  if (pc::DosOpen(kDataFileName, pc::DosAccess::kReadWrite, handle) == 0) {
    a.DataFile = handle;
    a.DataFileOpen = true;
    result = DataFileOpening::kReadWrite;
    return true;
  }
  // Leave a file we cannot write as we found it, and read it as it is.
  if (pc::DosExists(kDataFileName)) pc::DosSetAttributes(kDataFileName, attributes);
  const int err = pc::DosOpen(kDataFileName, pc::DosAccess::kRead, handle);
  if (err != 0) {
    result = err == pc::kDosFileNotFound ? DataFileOpening::kMissing : DataFileOpening::kUnreadable;
    return false;
  }
  a.DataFile = handle;
  a.DataFileOpen = true;
  a.DataFileReadOnly = true;
  result = DataFileOpening::kReadOnly;
  return true;
}

bool LockIssue() {
  ArchiveState& a = State();
  uint16_t handle = 0;
  if (pc::DosOpen(kDataFileName, pc::DosAccess::kRead, handle) != 0) return true;
  const int err = pc::DosLock(handle, pc::DosLockMode::kShared);
  if (err != 0) {
    pc::DosClose(handle);
    // A file system without locks lets the reader go on unlocked.
    return err != pc::kDosSharingViolation;
  }
  a.IssueLock = handle;
  a.IssueLocked = true;
  return true;
}

bool LockIssueForWriting() {
  ArchiveState& a = State();
  if (!a.IssueLocked) return true;
  return pc::DosLock(a.IssueLock, pc::DosLockMode::kExclusive) != pc::kDosSharingViolation;
}

void UnlockIssue() {
  ArchiveState& a = State();
  if (!a.IssueLocked) return;
  a.IssueLocked = false;
  pc::DosClose(a.IssueLock);
}

bool DirectoryFitsDataFile(const std::vector<DirectoryEntry>& rows, int64_t length,
                           std::string_view search_head) {
  if (rows.size() > 65535) return false;
  size_t search = rows.size();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Name == kSearchPage) {
      search = i;
      break;
    }
  }
  int64_t end_of_entries = 0;
  int64_t end_of_others = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const DirectoryEntry& row = rows[i];
    if (row.Offset < 0 || row.Size < 0) return false;
    const int64_t end = int64_t{row.Offset} + row.Size;
    end_of_entries = std::max(end_of_entries, end);
    if (i == search) continue;
    if (end > length) return false;
    end_of_others = std::max(end_of_others, end);
  }
  if (search == rows.size()) return true;
  const DirectoryEntry& row = rows[search];
  // A disk-mode run leaves the file cut two bytes into SEARCH.TXT.
  if (end_of_others > row.Offset || int64_t{row.Offset} + std::min<int32_t>(row.Size, 2) > length)
    return false;
  return length <= end_of_entries || search_head.substr(0, kSearchPageHead.size()) == kSearchPageHead;
}

bool DataFileMatchesDirectory() {
  ArchiveState& a = State();
  int64_t length = 0;
  if (int err = pc::DosFileSize64(a.DataFile, length); err != 0) IoFailure(kIoRead, kDataFileName, err);
  std::string head;
  const uint16_t r = RowCount() == BoundIssue().Directory.size() ? FindEntry(kSearchPage) : 0;
  if (r != 0 && Row(r).Offset >= 0 && Row(r).Offset < length) {
    char bytes[16] = {};
    uint32_t got = 0;
    if (int err = pc::DosSeek(a.DataFile, static_cast<uint32_t>(Row(r).Offset)); err != 0) {
      IoFailure(kIoSeek, kDataFileName, err);
    }
    if (int err = pc::DosRead(a.DataFile, bytes, kSearchPageHead.size(), got); err != 0) {
      IoFailure(kIoRead, kDataFileName, err);
    }
    XorInPlace(reinterpret_cast<uint8_t*>(bytes), got, BoundIssue().ScrambleKey);
    head.assign(bytes, got);
  }
  if (!DirectoryFitsDataFile(BoundIssue().Directory, length, head)) return false;
  if (int err = pc::DosHandleIdentity(a.DataFile, a.DataFileIdentity); err != 0) {
    IoFailure(kIoRead, kDataFileName, err);
  }
  a.CutBackLength = -1;
  if (r != 0) {
    const bool left_behind = head.substr(0, kSearchPageHead.size()) == kSearchPageHead;
    a.CutBackLength = int64_t{Row(r).Offset} + (left_behind ? 2 : Row(r).Size);
  }
  return true;
}

void CloseDataFile() {
  ArchiveState& a = State();
  if (!a.DataFileOpen) return;
  // A failure ends the run; the file is closed and its attributes put back
  // while the exit unwinds.
  struct ReleaseOnExit {
    ~ReleaseOnExit() { ReleaseDataFile(); }
  } release;
  if (!a.XmsMode && !a.DataFileReadOnly && a.CutBackLength >= 0) {
    // A file as long as it was built needs no cut. Only the file the start
    // checked is cut, and only while no one else changed it: one copied
    // over it in place keeps every byte, one renamed over it is not ours.
    pc::DosIdentity now, named;
    if (int err = pc::DosHandleIdentity(a.DataFile, now); err != 0) IoFailure(kIoTruncate, kDataFileName, err);
    if (now.size > a.CutBackLength) {
      if (pc::DosPathIdentity(kDataFileName, named) != 0 || now != a.DataFileIdentity ||
          named != a.DataFileIdentity) {
        IoFailure(kIoTruncate, kDataFileName, pc::kDosSharingViolation);
      }
      const auto end = static_cast<uint32_t>(a.CutBackLength);
      if (int err = pc::DosSeek(a.DataFile, end); err != 0) IoFailure(kIoSeek, kDataFileName, err);
      if (int err = pc::DosTruncate(a.DataFile); err != 0) IoFailure(kIoTruncate, kDataFileName, err);
    }
  }
  a.DataFileOpen = false;
  const int err = pc::DosClose(a.DataFile);
  pc::DosSetAttributes(kDataFileName, a.DataFileAttributes);
  if (err != 0) IoFailure(kIoClose, kDataFileName, err);
}

void ReleaseDataFile() {
  ArchiveState& a = State();
  if (!a.DataFileOpen) return;
  a.DataFileOpen = false;
  pc::DosClose(a.DataFile);
  pc::DosSetAttributes(kDataFileName, a.DataFileAttributes);
}

void IoFailure(const char* operation, std::string_view file, int dos_error) {
  std::string line = "I/O hiba: ";
  line += operation;
  line += " - ";
  line += file;
  line += " (DOS hibak\xA2"
          "d: ";
  line += std::to_string(dos_error);
  line += ")";
  pc::ConsoleWriteLine(line);
  // The XMS copy stays as it is: the end of the run frees it, and until then
  // the run's data mode is still known (a disk-mode run is cut back, an XMS
  // run never), also to a caller that reports the failure and goes on.
  throw pc::ProgramExit{kIoFailureExitCode};
}

}  // namespace vk
