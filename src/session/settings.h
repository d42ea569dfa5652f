// The settings file VK#14.CFG: one 772-byte record, the text brightness and
// the ten bookmarks.
#pragma once

#include <cstdint>
#include <string_view>

#include "format/issue_names.h"
#include "format/text.h"

namespace vk {

#pragma pack(push, 1)
struct BookmarkSlot {
  uint8_t NameLength = 0;
  char Name[12] = {};
  uint8_t TitleLength = 0;
  char Title[60] = {};
  uint8_t PageBytes[2] = {};  // little-endian page number
  uint8_t Link = 0;
};

struct SettingsRecord {
  uint8_t AnimationCompleted = 0;
  uint8_t TextGrey = 180;
  BookmarkSlot Bookmarks[10] = {};
};
#pragma pack(pop)

static_assert(sizeof(BookmarkSlot) == 77);
static_assert(sizeof(SettingsRecord) == 772);

inline constexpr uint8_t kDefaultTextGrey = 180;

// Field access of a slot (lengths are clamped to the field sizes).
PString SlotName(const BookmarkSlot& slot);
PString SlotTitle(const BookmarkSlot& slot);
uint16_t SlotPage(const BookmarkSlot& slot);
bool SlotEmpty(const BookmarkSlot& slot);  // no name
void SetSlot(BookmarkSlot& slot, std::string_view name, std::string_view title, uint16_t page, uint8_t link);

struct SettingsState {
  SettingsRecord Record;
  PString SettingsFileName = kSettingsFileName;
  bool Read = false;  // ReadSettings ran (only then is the file written back)
  // What the file holds: as read, or as last written. What differs from it
  // in Record is what this run changed.
  SettingsRecord Written;
  // The file is there but could not be read (an I/O error, no permission):
  // it is never written over with the defaults.
  bool Unreadable = false;
};

SettingsState& Settings();
void ResetSettingsState();

void ReadSettings();
// Writes the record back. Another reader of the same settings file (a
// second window) may have written it since: under a lock of its folder the
// file is read again, and of each bookmark slot, the text grey and the
// animation flag, the value this run changed is written, any other as the
// file has it now.
void WriteSettings();
// Called where the program changes the record: with the program option to
// write the settings on change, and when the record differs from the file,
// writes them now.
void SettingsChanged();

}  // namespace vk
