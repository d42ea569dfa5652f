/*
 * Shows one article and turns the reader's commands into the place to go next. ViewArticle opens
 * the article, then runs two nested loops: the inner one handles commands until page_done is set,
 * and the outer one redraws until call.next has a name. A page turn just moves the shared reading
 * position and leaves the name empty, so the next RenderPage continues from there. A jump fills in
 * call.next instead, and the caller receives it. History entries are pushed before leaving, while
 * the page is still the current one.
 */
#include "reader/viewer.h"

#include <algorithm>

#include "archive/archive.h"
#include "format/issue_names.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/input.h"
#include "platform/keyboard.h"
#include "platform/clock.h"
#include "platform/text_layer.h"
#include "reader/bookmarks.h"
#include "reader/export.h"
#include "reader/help.h"
#include "reader/page.h"
#include "reader/search.h"
#include "reader/viewer_input.h"
#include "reader/volume_gauge.h"
#include "reader/crash.h"
#include "session/history.h"
#include "sound/music.h"

namespace vk {

namespace {

constexpr uint8_t kLf = 0x0A;

// One call of the viewer: where it leaves for. The name stays empty while
// the viewer runs on; the page and link start as the caller's, and the
// exit and options targets keep them.
struct ViewerCall {
  Place next;
  // Ends the command loop. With next.Name still empty the page is drawn again; with a name in it
  // the viewer returns.
  bool page_done = false;
  // Makes ViewArticle select the page's last link once the page is rendered, since LinkCount is
  // not known before that.
  bool came_backwards = false;
};

// Sets both loop conditions together: the name ends the outer loop, but it is tested only after
// page_done has ended the inner one.
void Leave(ViewerCall& call, Place place) {
  call.next = std::move(place);
  call.page_done = true;
}

// Leaves for a target that keeps the page and link the call started with.
void LeaveFor(ViewerCall& call, const char* target) {
  // The new Place is built from call.next before Leave overwrites it.
  Leave(call, Place{target, call.next.Page, call.next.Link});
}

void PushPlace() { PushHistory(PlaceOnScreen()); }

// Leaves for the place on top of the history.
void LeaveByPop(ViewerCall& call) { Leave(call, PopHistory()); }

// Rows count from 1. Entry 0 or one beyond the table counts as a single page.
uint16_t RowPages() {
  const uint16_t r = Archive().CurrentEntry;
  return (r == 0 || r > RowCount()) ? 1 : Row(r).Pages;
}

// Relies on the last render having left the reading position at the end of the page, two bytes
// short of the next one. It checks no bound itself; ExtendedCommand does that first.
void NextPage(ViewerCall& call) {
  ViewerState& v = Viewer();
  v.SelectedLink = 1;
  call.page_done = true;
  MoveReading(2);
  ++v.CurrentPage;
  pc::DelayMs(50);
}

void FirstPage(ViewerCall& call) {
  ViewerState& v = Viewer();
  v.CurrentPage = 1;
  SeekReading(v.PageStartOffset);
  pc::DelayMs(50);
  call.page_done = true;
  v.SelectedLink = 1;
}

// From page 3 on, the start of the previous page must be searched for backwards; from page 2 it is
// known to be PageStartOffset. Page 1 does nothing.
void PreviousPage(ViewerCall& call) {
  ViewerState& v = Viewer();
  if (v.CurrentPage >= 3) {
    call.came_backwards = true;
    // Back over the lines of this page and the whole previous one, to the
    // LF in front of the previous page.
    const int steps = v.RowCounter + 17;
    // Each step moves at least one byte back before it tests, so the LF found by the last step is
    // not counted twice. With RowCounter at 17 it passes 34 LFs.
    for (int i = 0; i < steps; ++i) {
      do {
        // Leaves only the inner loop, but the position stays put, so the remaining steps stop here
        // at once too.
        if (v.EntryPos <= v.PageStartOffset - 1) break;
        MoveReading(-1);
      } while (ReadingByte() != kLf);
    }
    // From the LF onto the first byte of the page.
    MoveReading(1);
    --v.CurrentPage;
    call.page_done = true;
    pc::DelayMs(50);
    v.SelectedLink = 1;
  } else if (v.CurrentPage == 2) {
    SetButton(1, true);
    call.came_backwards = true;
    v.CurrentPage = 1;
    SeekReading(v.PageStartOffset);
    call.page_done = true;
    pc::DelayMs(50);
    SetButton(1, false);
    v.SelectedLink = 1;
  }
}

void FollowLink(ViewerCall& call) {
  ViewerState& v = Viewer();
  // The clamp needs LinkCount to be at least 1, which CharacterCommand checks before calling.
  const uint8_t n = std::clamp<uint8_t>(v.SelectedLink, 1, v.LinkCount);
  const LinkEntry& link = v.PageLinks[n];
  // A link without a target would leave with an empty result, which means
  // "stay": ignore it instead of redrawing from the middle of the text.
  if (link.target.empty()) return;
  PushPlace();
  // Only a link on the search page carries its term along; any other link clears the highlight.
  // v.Name must still be the page being left.
  v.HighlightTerm = v.Name == kSearchPage ? v.LastSearchTerm : PString();
  Leave(call, Place{link.target, link.page, 0});
}

// Keeps the volume within 0..64; at either end the value stays and is merely set again. The page
// is not redrawn, as page_done stays false.
void ChangeVolume(int step) {
  MusicState& m = Music();
  if (!m.SoundEnabled) return;
  HidePointer();
  DrawVolumeGauge();
  ShowPointer();
  if (step > 0 && m.MusicVolume < 64) ++m.MusicVolume;
  if (step < 0 && m.MusicVolume > 0) --m.MusicVolume;
  SetMusicVolume(m.MusicVolume);
}

// The place is pushed first and popped last, so the article is opened afresh. Graphics mode, the
// mouse range and position and the backdrop have to be restored before that.
void CrashScreen(ViewerCall& call) {
  PushPlace();
  HidePointer();
  ShowCrashScreen();
  SetGraphicsMode();
  Input().MousePresent = MouseReset();
  if (Input().MousePresent) {
    MouseSetRange(1, 1, 620, 460);
    MouseSetPosition(Pointer().PointerX, Pointer().PointerY);
  }
  // The button flags stay as they were: the reopened page draws its own.
  ShowScreenPicture(kBackdropPicture);
  if (History().Count > 0) LeaveByPop(call);
}

void Export(ViewerCall& call) {
  SetButton(6, true);
  // Exports draw their pages through the same viewer state, so the place is saved here and popped
  // afterwards to reopen the page the reader was on.
  PushPlace();
  ExportArticle(Viewer().Name, ExportFailure::kReport);
  LeaveByPop(call);
  SetButton(6, false);
}

// The number typed so far, right-aligned in the page-number field's first
// three cells.
void ShowJumpField(const PString& field) {
  // Padding to three cells paints over digits that were removed: "12" cut to "1" is drawn as two
  // spaces and "1".
  PString text = field;
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  HidePointer();
  DrawText(kPageNumberX, kPageNumberY, kColourYellow, 0, text);
}

// An empty field is 0. The dialog allows three digits, so the value is at most 999.
uint16_t FieldValue(const PString& field) {
  uint16_t n = 0;
  for (char c : field) n = static_cast<uint16_t>(n * 10 + (c - '0'));
  return n;
}

// Runs its own key loop until Enter or Esc closes it. A number above PageCount clears the field
// and keeps asking, the current page's number just closes, and an empty field counts as page 0,
// which opens the first page.
void PageJumpDialog(ViewerCall& call) {
  ViewerState& v = Viewer();
  HidePointer();
  DrawText(kTitleX, kTitleY, kColourYellow, 0,
           "                  H\xA0nyadik oldalra ugorjak?                 ");
  PString field;
  const uint16_t saved = v.CurrentPage;
  // While the dialog is open CurrentPage follows the typed number; the real page is kept in saved
  // and put back unless a jump is made.
  v.CurrentPage = 0;
  bool open = true;
  bool jumped = false;
  pc::TextEntryScope typing(pc::TextEntry::kDigits);
  while (open) {
    ShowJumpField(field);
    uint8_t key = ReadKey();
    while (field.empty() && key == '0') key = ReadKey();
    if (key >= '0' && key <= '9') {
      if (field.size() < 3) field.push_back(static_cast<char>(key));
    } else if (key == 8) {
      if (!field.empty()) field.pop_back();
    } else if (key == 13) {
      const uint16_t n = FieldValue(field);
      if (n > v.PageCount) {
        field.clear();
      } else if (n == saved) {
        open = false;
      } else {
        Leave(call, Place{v.Name, n, 0});
        open = false;
        jumped = true;
      }
    } else if (key == 27) {
      open = false;
    }
    v.CurrentPage = FieldValue(field);
  }
  if (!jumped) {
    v.CurrentPage = saved;
    DrawText(kTitleX, kTitleY, kColourYellow, 0, v.TitleBar);
    ShowPageNumber();
  }
  DiscardKeys();
  ShowPointer();
}

void ExtendedCommand(ViewerCall& call, uint8_t s) {
  ViewerState& v = Viewer();
  switch (s) {
    case scan::kPgDn:
    case scan::kRight:
      // The reading position, not the page number, decides whether more text follows.
      if (v.EntryPos + 1 < EntrySize()) NextPage(call);
      return;
    case scan::kPgUp:
    case scan::kLeft:
      if (v.CurrentPage >= 2) PreviousPage(call);
      return;
    case scan::kHome:
      if (v.CurrentPage != 1) FirstPage(call);
      return;
    case scan::kEnd:
      if (v.CurrentPage != v.PageCount) {
        // The last page is reached by reopening the article, which skips lines from its start.
        Leave(call, Place{v.Name, v.PageCount, 0});
        v.SelectedLink = 1;
      }
      return;
    case scan::kF1:
      if (auto help = OpenHelp()) Leave(call, *help);
      return;
    case scan::kF4:
      if (auto list = OpenMusicList()) Leave(call, *list);
      return;
    case scan::kF2: Export(call); return;
    case scan::kF10: CrashScreen(call); return;
    default: break;
  }
  if (s >= scan::kAlt1 && s <= scan::kAlt0 && v.Name != kSearchPage) {
    // Scan code 78h gives slot 1 and 81h gives 10, which is stored as slot 0.
    const uint8_t slot = static_cast<uint8_t>(s - 0x77);
    SetBookmark(slot == 10 ? 0 : slot);
  }
}

void CharacterCommand(ViewerCall& call, uint8_t c) {
  ViewerState& v = Viewer();
  if (c >= '0' && c <= '9') {
    if (auto mark = BookmarkJump(static_cast<uint8_t>(c - '0'))) Leave(call, *mark);
    return;
  }
  switch (c) {
    case '?':
      if (auto help = OpenHelp()) Leave(call, *help);
      break;
    case 8:
      // Without this test an empty history would lead to the main menu, which is what PopHistory
      // gives then.
      if (History().Count > 0) {
        SetButton(3, true);
        LeaveByPop(call);
        pc::DelayMs(50);
      }
      break;
    case 13:
      if (v.LinkCount > 0) FollowLink(call);
      break;
    case 27:
      SetButton(8, true);
      PushPlace();
      LeaveFor(call, kExitTarget);
      pc::DelayMs(100);
      SetButton(8, false);
      break;
    case 'K':
    case 'k':
      if (SearchPrompt()) Leave(call, Place{kSearchPage, 0, 0});
      break;
    case 'O':
    case 'o':
      SetButton(5, true);
      PushPlace();
      LeaveFor(call, kOptionsTarget);
      pc::DelayMs(100);
      SetButton(5, false);
      break;
    case 'U':
    case 'u':
      if (v.PageCount >= 2) PageJumpDialog(call);
      break;
    case 'F':
    case 'f':
      if (v.Name != kMainMenuPage) {
        SetButton(4, true);
        PushPlace();
        Leave(call, Place{kMainMenuPage, 0, 0});
        pc::DelayMs(50);
        SetButton(4, false);
      }
      break;
    case 0x60:
      if (v.Name != kBookmarkPage) {
        PushPlace();
        BuildBookmarkPage();
        Leave(call, Place{kBookmarkPage, 0, 0});
      }
      break;
    case '+': ChangeVolume(1); break;
    case '-': ChangeVolume(-1); break;
    default: break;
  }
}

// The order matters: the bookmark page is built before its entry is looked up and loaded, and the
// title is read from position 1 before any lines are skipped, so SkipLines counts from the body
// text.
void OpenArticle(const PString& name, uint16_t at_page, uint16_t at_link) {
  ViewerState& v = Viewer();
  v.HighlightCountdown = -1;
  v.Name = name;
  if (name == kBookmarkPage) BuildBookmarkPage();
  SetButton(4, name == kMainMenuPage);
  if (name != kHelpPage) SetButton(7, false);
  Archive().CurrentEntry = FindEntry(name);
  v.TextColour = kColourText;
  v.LinkSavedColour = kColourText;
  v.SelectedLink = 1;
  LoadTextWindow();
  v.EntryPos = 1;
  v.WindowPos = 1;
  v.LinkCount = 0;
  const PString title = ReadTitle();
  HidePointer();
  ShowTitle(title, true);
  v.PageCount = RowPages();
  // A page beyond the article opens its last page.
  const uint16_t page = std::min<uint16_t>(at_page, std::max<uint16_t>(v.PageCount, 1));
  if (page >= 2) {
    // Page 3 skips 2 * kPageRows lines.
    SkipLines((page - 1) * kPageRows);
    v.CurrentPage = page;
  } else {
    v.CurrentPage = 1;
  }
  // Link 0 keeps the first link. The number is not checked here, as the links are unknown until
  // ViewArticle has rendered the page and clamps it.
  if (at_link > 0) v.SelectedLink = static_cast<uint8_t>(at_link & 0xFF);
}

}  // namespace

void DrawArticlePage(const Place& at) {
  OpenArticle(at.Name, at.Page, 0);
  HidePointer();
  RenderPage();
}

Place ViewArticle(const Place& at) {
  OpenArticle(at.Name, at.Page, at.Link);
  ViewerState& v = Viewer();
  ViewerCall call{.next = Place{"", at.Page, at.Link}, .page_done = false, .came_backwards = false};
  while (call.next.Name.empty()) {
    HidePointer();
    // Buttons 1, 2 and 3 show as pressed where they have nothing to do: on the first page, on the
    // last page and with an empty history.
    SetButton(1, v.CurrentPage == 1);
    SetButton(2, v.CurrentPage == v.PageCount);
    SetButton(3, History().Count == 0);
    RenderPage();
    if (call.came_backwards) {
      v.SelectedLink = v.LinkCount;
      call.came_backwards = false;
    }
    // A remembered link number the page no longer has selects its last.
    if (v.LinkCount > 0) v.SelectedLink = std::clamp<uint8_t>(v.SelectedLink, 1, v.LinkCount);
    // Must be cleared before the inner loop, or after a page turn no command would be read again.
    call.page_done = false;
    while (!call.page_done) {
      const ViewerCommand command = WaitViewerInput();
      if (command.c == 0)
        ExtendedCommand(call, command.s);
      else
        CharacterCommand(call, command.c);
    }
  }
  // What the page shows stays, but its links no longer answer.
  pc::LayerEndPage();
  return call.next;
}

}  // namespace vk
