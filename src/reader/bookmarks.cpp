// Bookmarks: ten slots of the settings record, set and followed from the
// viewer, and their overview page written into BOOKMARK.TXT's place.
#include "reader/bookmarks.h"

#include "archive/archive.h"
#include "format/issue_names.h"
#include "reader/page.h"
#include "reader/search.h"
#include "session/history.h"
#include "session/settings.h"

namespace vk {

namespace {

constexpr const char* kBookmarkTitle = "K\x94nyvjelz\x93k";

// A page number right-aligned in three columns (wider numbers in full).
PString Page3(uint16_t page) {
  PString s = IntText(page);
  if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
  return s;
}

}  // namespace

void SetBookmark(uint8_t slot) {
  const ViewerState& v = Viewer();
  if (slot > 9 || v.Name == kSearchPage) return;
  SetSlot(Settings().Record.Bookmarks[slot], Cut(v.Name, 12), Cut(v.TitleBar, kTitleBarLength), v.CurrentPage,
          v.SelectedLink);
  SettingsChanged();
}

std::optional<Place> BookmarkJump(uint8_t slot) {
  if (slot > 9) return std::nullopt;
  const BookmarkSlot& b = Settings().Record.Bookmarks[slot];
  if (SlotEmpty(b)) return std::nullopt;
  const ViewerState& v = Viewer();
  Place place{SlotName(b), SlotPage(b), b.Link};
  if (place.Name == v.Name && place.Page == v.CurrentPage) return std::nullopt;
  PushHistory(PlaceOnScreen());
  return place;
}

void BuildBookmarkPage() {
  ViewerState& v = Viewer();
  v.GeneratedSize = 0;
  const uint16_t row = FindEntry(kBookmarkPage);
  if (row == 0) return;  // an issue without the entry has no overview page
  Archive().CurrentEntry = row;
  Search().PageWritePosition = Row(row).Offset;

  WriteGeneratedLine(kBookmarkTitle);
  WriteGeneratedLine(PString(31, ' ') +
                     "\xEF"
                     "4" +
                     kBookmarkTitle +
                     "\xEF"
                     "0");
  WriteGeneratedLine("\r\n\r\n");
  for (int d = 0; d <= 9; ++d) {
    const BookmarkSlot& b = Settings().Record.Bookmarks[d];
    PString line = "\xEF"
                   "4 #" +
                   IntText(d) +
                   ": \xEF"
                   "0";
    if (!SlotEmpty(b)) {
      const PString page = Page3(SlotPage(b));
      line += "\xEF'" + SlotName(b) + ":" + page + "'" + SlotTitle(b) + ", " + page + ". OLDAL\xEF\xEF";
    }
    WriteGeneratedLine(line);
  }
  DirectoryEntry& e = Row(row);
  e.Size = v.GeneratedSize;
  e.Pages = 1;
}

}  // namespace vk
