#include "session/settings.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "archive/archive.h"
#include "format/le.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "graphics/palette.h"
#include "session/program_options.h"

namespace vk {

namespace {

// Writes the record as the whole file: 0, or the DOS error of the step
// that failed (a file being replaced keeps its old bytes then).
int WriteRecord(const PString& name, const SettingsRecord& record) {
  uint16_t handle = 0;
  if (int err = pc::DosCreate(name, handle); err != 0) return err;
  uint32_t written = 0;
  int err = pc::DosWrite(handle, &record, sizeof record, written);
  if (err == 0 && written != sizeof record) err = pc::kDosWriteFault;
  const int closed = pc::DosClose(handle);
  return err != 0 ? err : closed;
}

constexpr int kLockWaitMs = 2000;

// The whole record as the named file holds it now; false when there is
// none (missing, short, unreadable).
bool ReadRecord(const PString& name, SettingsRecord& record) {
  uint16_t handle = 0;
  if (pc::DosOpen(name, pc::DosAccess::kRead, handle) != 0) return false;
  uint32_t got = 0;
  const bool read = pc::DosRead(handle, &record, sizeof record, got) == 0 && got == sizeof record;
  pc::DosClose(handle);
  return read;
}

template <typename T>
void KeepChange(T& now, const T& ours, const T& baseline) {
  if (std::memcmp(&ours, &baseline, sizeof ours) != 0) now = ours;
}

// What goes into the file: the file's record of now with this run's
// changes on top; this run's record when the file has none.
SettingsRecord Merged(const SettingsState& s, const PString& name) {
  SettingsRecord now;
  if (!ReadRecord(name, now)) return s.Record;
  KeepChange(now.AnimationCompleted, s.Record.AnimationCompleted, s.Written.AnimationCompleted);
  KeepChange(now.TextGrey, s.Record.TextGrey, s.Written.TextGrey);
  for (size_t i = 0; i < std::size(now.Bookmarks); ++i)
    KeepChange(now.Bookmarks[i], s.Record.Bookmarks[i], s.Written.Bookmarks[i]);
  return now;
}

// Reads, merges and writes the named file under its folder's lock (without
// the lock when it cannot be had: the save still happens): 0, or the DOS
// error of the step that failed. Written, the merged record is the run's.
int WriteMerged(SettingsState& s, const PString& name) {
  uint16_t lock = 0;
  const bool locked = pc::DosLockFolderOf(name, lock, kLockWaitMs) == 0;
  struct Unlock {
    bool locked;
    uint16_t handle;
    ~Unlock() {
      if (locked) pc::DosClose(handle);
    }
  } unlock{locked, lock};
  const SettingsRecord record = Merged(s, name);
  const int err = WriteRecord(name, record);
  if (err == 0) s.Record = record;
  return err;
}

constexpr const char* kKeptUnread = " nem olvashat\xA2: v\xA0ltozatlanul marad.";
constexpr const char* kNotSaved = "A be\xA0ll\xA1t\xA0sok nem menthet\x8Bk: ";

}  // namespace

PString SlotName(const BookmarkSlot& slot) {
  // The length byte comes from the file and may exceed the field: 200 still gives 12 characters.
  return PString(slot.Name, std::min<size_t>(slot.NameLength, sizeof slot.Name));
}

PString SlotTitle(const BookmarkSlot& slot) {
  return PString(slot.Title, std::min<size_t>(slot.TitleLength, sizeof slot.Title));
}

uint16_t SlotPage(const BookmarkSlot& slot) { return Get16(slot.PageBytes); }

bool SlotEmpty(const BookmarkSlot& slot) { return slot.NameLength == 0; }

void SetSlot(BookmarkSlot& slot, std::string_view name, std::string_view title, uint16_t page, uint8_t link) {
  slot = BookmarkSlot{};
  slot.NameLength = static_cast<uint8_t>(std::min(name.size(), sizeof slot.Name));
  std::memcpy(slot.Name, name.data(), slot.NameLength);
  slot.TitleLength = static_cast<uint8_t>(std::min(title.size(), sizeof slot.Title));
  std::memcpy(slot.Title, title.data(), slot.TitleLength);
  Set16(slot.PageBytes, page);
  slot.Link = link;
}

SettingsState& Settings() {
  static SettingsState state;
  return state;
}

void ResetSettingsState() { Settings() = SettingsState{}; }

void ReadSettings() {
  SettingsState& s = Settings();
  s.SettingsFileName = kSettingsFileName;
  if (pc::DosExists(kSettingsOnDriveC)) {
    s.SettingsFileName = kSettingsOnDriveC;
  } else if (!pc::DosExists(kSettingsFileName) && pc::DosExists(kSettingsInFolderOnDriveC)) {
    // A file that earlier runs had to put in the fallback place is read
    // back from there (and written there again), so it is not lost.
    s.SettingsFileName = kSettingsInFolderOnDriveC;
  }

  // The file's attributes are cleared while it is read and put back on
  // every way out.
  struct KeptAttributes {
    const PString& name;
    uint16_t saved = 0;
    bool have = false;
    ~KeptAttributes() {
      if (have) pc::DosSetAttributes(name, saved);
    }
  } kept{s.SettingsFileName};
  kept.have = pc::DosGetAttributes(s.SettingsFileName, kept.saved) == 0;
  if (kept.have) pc::DosSetAttributes(s.SettingsFileName, 0);

  SettingsRecord record;
  bool loaded = false;
  uint16_t handle = 0;
  const int opened = pc::DosOpen(s.SettingsFileName, pc::DosAccess::kRead, handle);
  // Missing or short gives the defaults; a file that is there but fails to
  // be read is kept as it is rather than replaced by them.
  s.Unreadable = opened != 0 && opened != pc::kDosFileNotFound && pc::DosExists(s.SettingsFileName);
  if (opened == 0) {
    uint32_t got = 0;
    const int read = pc::DosRead(handle, &record, sizeof record, got);
    if (read == 0 && got == sizeof record) loaded = true;
    if (read != 0) s.Unreadable = true;
    const int err = pc::DosClose(handle);
    if (err != 0) IoFailure(kIoClose, s.SettingsFileName, err);
  }

  s.Record = loaded ? record : SettingsRecord{};
  s.Written = s.Record;
  s.Read = true;
  Palette().UiColours[0] = Rgb{s.Record.TextGrey, s.Record.TextGrey, s.Record.TextGrey};
}

void WriteSettings() {
  SettingsState& s = Settings();
  // A run that writes nothing has said so at its start.
  if (!s.Read || pc::Dos().read_only) return;
  if (s.Unreadable) {
    if (std::memcmp(&s.Record, &s.Written, sizeof s.Record) != 0) {
      pc::ConsoleWriteLine("A " + std::string(s.SettingsFileName) + kKeptUnread);
    }
    s.Written = s.Record;
    return;
  }
  // Any failed step (the create, a write on a full medium, the close) sends
  // the record to the fallback place on drive C; when that fails too the
  // run says so instead of losing the session's bookmarks in silence.
  int err = WriteMerged(s, s.SettingsFileName);
  if (err != 0 && s.SettingsFileName != kSettingsInFolderOnDriveC) {
    pc::DosMkDir(kSettingsFolderOnDriveC);
    s.SettingsFileName = kSettingsInFolderOnDriveC;
    err = WriteMerged(s, s.SettingsFileName);
  }
  if (err != 0) {
    // Also over the picture: a menu user sees no terminal.
    pc::ConsoleWriteLineAndNotice(std::string(kNotSaved) + std::string(s.SettingsFileName) + " (DOS hibak\xA2" "d: " +
                                  std::to_string(err) + ")");
  }
  // Tried once for these bytes, kept or not: a failure is said once.
  s.Written = s.Record;
}

void SettingsChanged() {
  SettingsState& s = Settings();
  if (!TheProgramOptions().write_settings_on_change || !s.Read) return;
  if (std::memcmp(&s.Record, &s.Written, sizeof s.Record) == 0) return;
  WriteSettings();
}

}  // namespace vk
