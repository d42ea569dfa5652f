#include "archive/archive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "archive/scramble.h"
#include "archive/xms_cache.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"

namespace vk {

namespace {

ArchiveState& State() {
  static ArchiveState state;
  return state;
}

}  // namespace

ArchiveState& Archive() { return State(); }

void ResetArchiveState() {
  ArchiveState& a = State();
  a.IssueDirectory.clear();
  a.ScrambleKey = 0;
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
}

void BindIssue(const IssueTable& table) {
  ArchiveState& a = State();
  a.IssueDirectory.clear();
  a.IssueDirectory.reserve(table.count);
  for (size_t i = 0; i < table.count; ++i) {
    const CompiledRow& row = table.rows[i];
    DirectoryEntry e;
    e.Name = Cut(row.name ? row.name : "", 12);
    e.Offset = row.offset;
    e.Size = row.size;
    e.Pages = row.pages;
    a.IssueDirectory.push_back(std::move(e));
  }
  a.ScrambleKey = table.scramble_key;
}

uint16_t RowCount() { return static_cast<uint16_t>(State().IssueDirectory.size()); }

DirectoryEntry& Row(uint16_t r) { return State().IssueDirectory.at(r - 1u); }

uint16_t FindEntry(std::string_view name) {
  const auto& rows = State().IssueDirectory;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Name == name) return static_cast<uint16_t>(i + 1);
  }
  return 0;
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
  XorInPlace(static_cast<uint8_t*>(destination), got, a.ScrambleKey);
  return static_cast<int32_t>(got);
}

void WriteArchive(int32_t offset, const void* source, int32_t count) {
  ArchiveState& a = State();
  if (count <= 0) return;
  if (a.XmsMode) {
    XmsWrite(a.XmsHandle, source, static_cast<uint32_t>(count), static_cast<uint32_t>(offset));
    return;
  }
  if (offset < 0) IoFailure(kIoSeek, kDataFileName, pc::kDosGeneralFailure);
  int err = pc::DosSeek(a.DataFile, static_cast<uint32_t>(offset));
  if (err != 0) IoFailure(kIoSeek, kDataFileName, err);
  // Scramble through the transfer buffer piece by piece, leaving the
  // caller's bytes alone.
  const auto* src = static_cast<const uint8_t*>(source);
  uint8_t piece[4096];
  int32_t done = 0;
  while (done < count) {
    int32_t n = std::min<int32_t>(count - done, static_cast<int32_t>(sizeof piece));
    XorCopy(piece, src + done, static_cast<size_t>(n), a.ScrambleKey);
    uint32_t written = 0;
    err = pc::DosWrite(a.DataFile, piece, static_cast<uint32_t>(n), written);
    if (err == 0 && written != static_cast<uint32_t>(n)) err = pc::kDosWriteFault;
    if (err != 0) IoFailure(kIoWrite, kDataFileName, err);
    done += n;
  }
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
      if (open) pc::DosClose(handle);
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

bool OpenDataFile() {
  ArchiveState& a = State();
  uint16_t attributes = 0;
  if (pc::DosGetAttributes(kDataFileName, attributes) != 0) attributes = 0;
  a.DataFileAttributes = attributes;
  pc::DosSetAttributes(kDataFileName, 0);
  uint16_t handle = 0;
  if (pc::DosOpen(kDataFileName, pc::DosAccess::kReadWrite, handle) != 0) {
    // Leave a file we could not use as we found it.
    if (pc::DosExists(kDataFileName)) pc::DosSetAttributes(kDataFileName, attributes);
    return false;
  }
  a.DataFile = handle;
  a.DataFileOpen = true;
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
  if (!a.XmsMode) {
    const uint16_t r = FindEntry("SEARCH.TXT");
    if (r != 0 && Row(r).Offset >= 0) {
      const uint32_t end = static_cast<uint32_t>(Row(r).Offset) + 2;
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
  ReleaseXms();
  throw pc::ProgramExit{kIoFailureExitCode};
}

}  // namespace vk
