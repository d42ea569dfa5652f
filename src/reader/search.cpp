// The search: the prompt in the title field, the scan of every article and
// the results page, written line by line into SEARCH.TXT's place.
#include "reader/search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/archive.h"
#include "format/issue_names.h"
#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/text.h"
#include "input/input.h"
#include "platform/keyboard.h"
#include "reader/page.h"
#include "reader/search_scan.h"
#include "session/history.h"

namespace vk {

namespace {

constexpr const char* kSearchPrefix = "Keres\x82s: ";
constexpr int kTitleColumns = 52;
constexpr uint8_t kCR = 13;

// Built on first use and kept for good, because the BlockFold below holds a pointer to it.
const std::array<uint8_t, 256>& FoldTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = UpcaseHu(static_cast<uint8_t>(c));
    return t;
  }();
  return table;
}

const BlockFold& Fold() {
  static const BlockFold fold(FoldTable());
  return fold;
}

bool IsSearchable(const DirectoryEntry& e) {
  // The results page must stay out: RunSearch is writing it while the articles are scanned.
  return KindOfEntry(e.Name) == EntryKind::kText && e.Name != kSearchPage && e.Name != kBookmarkPage &&
         e.Name != kImpressumPage && e.Name != kQuitPage;
}

// Centres s in `width` columns; the odd space goes after it.
PString Centred(std::string_view s, size_t width) {
  // The text must not be longer than width, or the unsigned subtraction wraps. Widths are even
  // here: five characters in 52 columns get 23 blanks before and 24 after.
  const size_t left = (width - s.size()) / 2;
  PString out(left, ' ');
  out += s;
  out.append(left + (s.size() % 2 == 1 ? 1 : 0), ' ');
  return out;
}

// The title field's form of a text: a longer one keeps its first 59
// characters and its last one.
PString TitleForm(std::string_view s) {
  PString t(s);
  if (t.size() > kTitleBarLength) t = t.substr(0, kTitleBarLength - 1) + t.back();
  return Centred(t, kTitleBarLength);
}

PString FitTitle(std::string_view title) {
  if (title.size() > kTitleColumns) return PString(title.substr(0, kTitleColumns));
  return Centred(title, kTitleColumns);
}

struct Totals {
  uint32_t hits = 0;
  uint32_t pages = 0;
  uint16_t articles = 0;
  // Lines of the results page below its title line, from which its page count is worked out.
  uint32_t body_lines = 0;
};

// Scans one article (CurrentEntry), folding the window in place, and fills
// PageHitCounts. Returns the folded title line.
PString ScanArticle(const DirectoryEntry& row, const PString& folded, Totals& totals) {
  ArchiveState& a = Archive();
  SearchState& s = Search();
  const auto& fold = FoldTable();
  const BlockFold& block_fold = Fold();
  const uint8_t* term = reinterpret_cast<const uint8_t*>(folded.data());
  const size_t length = folded.size();

  // Only the entry's own bytes are scanned, so a short entry reads no more
  // than its size into the window.
  ReadArchive(row.Offset, a.TextWindow.data(), std::clamp<int32_t>(row.Size, 0, WindowSize));
  // Local positions, so the viewer's own reading position is untouched by a search.
  int32_t entry_pos = 1;
  int32_t window_pos = 1;
  uint32_t line = 0;
  uint32_t hits = 0;
  // Body hits count on their page; pages past the counters count in the
  // total only.
  struct HitCounter {
    uint16_t* counts;
    uint32_t* hits;
  } counter{s.PageHitCounts, &hits};
  const HitSink hit_sink = [](void* context, uint32_t hit_line) {
    auto* c = static_cast<HitCounter*>(context);
    const uint32_t page = hit_line / kPageRows + (hit_line % kPageRows > 0 ? 1 : 0);
    if (page <= kMaxCountedPages) ++c->counts[page];
    ++*c->hits;
  };
  // The number of the term byte expected next, from 1. It outlives a run and passes from the title
  // into the body, so a match split between two windows is still found.
  size_t k = 1;
  bool in_title = true;
  PString title;

  while (entry_pos <= row.Size) {
    // One run of bytes inside the window, then the window moves on.
    const int32_t run = std::min(row.Size - entry_pos + 1, WindowSize - window_pos + 1);
    // Bytes are folded in the window itself, which therefore no longer holds the article as
    // stored.
    uint8_t* p = a.TextWindow.data() + (window_pos - 1);
    int32_t i = 0;
    // The title line: folded bytes up to the first CR.
    for (; in_title && i < run; ++i) {
      const uint8_t c = fold[p[i]];
      p[i] = c;
      if (c == kCR) {
        ++line;
        in_title = false;
      } else if (title.size() < 255) {
        title.push_back(static_cast<char>(c));
      }
      // An empty term has no byte to compare, but the title must still be collected.
      if (length == 0) continue;
      if (term[k - 1] == c) {
        if (k == length) {
          ++hits;  // a title hit counts in the total only
          k = 1;
        } else {
          ++k;
        }
      } else {
        // The byte that breaks a match is not tried as a new beginning, the same rule ScanBody
        // follows, so title and body count alike.
        k = 1;
      }
    }
    if (!in_title) {
      // When the title's CR lies in this run, i is just past it and only the rest is body; in
      // later runs i is 0.
      ScanState state{line, k};
      ScanBody(p + i, static_cast<size_t>(run - i), block_fold, term, length, state, hit_sink, &counter);
      line = state.line;
      k = state.k;
    }
    entry_pos += run;
    window_pos += run;
    // Gets the window ready for the next run after window_pos has moved past the bytes just
    // scanned.
    SyncTextWindow(entry_pos, window_pos);
  }
  totals.hits += hits;
  return title;
}

}  // namespace

SearchState& Search() {
  static SearchState state;
  return state;
}
void ResetSearchState() { Search() = SearchState{}; }

void WriteGeneratedLine(PString line) {
  // With CR LF a stored line has at most 255 bytes.
  if (line.size() > 253) line.resize(253);
  AppendPageLine(line);
  SearchState& s = Search();
  WriteArchive(s.PageWritePosition, line.data(), static_cast<int32_t>(line.size()));
  s.PageWritePosition += static_cast<int32_t>(line.size());
}

void RunSearch(const PString& term) {
  ViewerState& v = Viewer();
  SearchState& s = Search();
  ArchiveState& a = Archive();
  // Set before the entry is looked up, so hits are marked in articles even when there is no
  // results page.
  v.HighlightTerm = term;
  v.LastSearchTerm = term;
  v.GeneratedSize = 0;
  Totals totals;

  const uint16_t results_row = FindEntry(kSearchPage);
  if (results_row == 0) return;  // an issue without the entry has no results page
  s.PageWritePosition = Row(results_row).Offset;

  // SearchPrompt comes here with the pointer already hidden; it is shown again at the end only if
  // it was visible now.
  const bool pointer_shown = Pointer().PointerVisible;
  if (pointer_shown) HidePointer();

  const PString heading_text = PString(kSearchPrefix) + term;
  WriteGeneratedLine(heading_text);
  // The string is split after \xEF because a hex escape would take the following 4 as another
  // digit. The CR LF at the end, with the one added on writing, leaves an empty row under the
  // heading.
  WriteGeneratedLine(PString(11, ' ') +
                     "\xEF"
                     "4" +
                     TitleForm(heading_text) +
                     "\xEF"
                     "0\r\n");
  totals.body_lines = 1;

  uint16_t searchable = 0;
  // Counted beforehand so that the page field can show progress as article number over total.
  for (uint16_t r = 1; r <= RowCount(); ++r) searchable = static_cast<uint16_t>(searchable + (IsSearchable(Row(r)) ? 1 : 0));
  // Folded once here, since the articles' bytes are folded before they are compared.
  const PString folded = UpcaseHu(term);

  uint16_t d = 0;
  for (uint16_t r = 1; r <= RowCount(); ++r) {
    if (!IsSearchable(Row(r))) continue;
    ++d;
    DrawText(kPageNumberX, kPageNumberY, kColourYellow, 0, PageFieldText(d, searchable));
    std::memset(s.PageHitCounts, 0, sizeof s.PageHitCounts);
    a.CurrentEntry = r;
    const DirectoryEntry row = Row(r);
    const PString title = FitTitle(ScanArticle(row, folded, totals));

    // Keeps the index inside PageHitCounts; pages past 1000 get no result line.
    const int pages = std::min<int>(row.Pages, kMaxCountedPages);
    // An article counts once, however many pages have hits. One with hits only in its title adds
    // to the hit total but not to this count.
    bool any = false;
    for (int i = 1; i <= pages; ++i) any = any || s.PageHitCounts[i] > 0;
    if (any) ++totals.articles;
    for (int i = 1; i <= pages; ++i) {
      if (s.PageHitCounts[i] == 0) continue;
      ++totals.pages;
      const PString page = IntText(i);
      // Link markup as RenderPage reads it: the target and page between apostrophes, then the
      // visible text up to the doubled escape. Choosing the line thus leads to the page with the
      // hits.
      WriteGeneratedLine("\xEF'" + row.Name + ":" + page + "'" + title + "  " + page +
                         ".OLDAL\xEF\xEF: " + IntText(s.PageHitCounts[i]) + " tal\xA0lat");
      ++totals.body_lines;
    }
  }
  a.CurrentEntry = RowCount();

  WriteGeneratedLine("\r\n       \x99sszesen \xEF"
                     "4" +
                     IntText(totals.hits) +
                     "\xEF"
                     "0 tal\xA0lat, \xEF"
                     "4" +
                     IntText(totals.pages) +
                     "\xEF"
                     "0 oldalon, \xEF"
                     "4" +
                     IntText(totals.articles) +
                     "\xEF"
                     "0 k\x81l\x94nb\x94z\x93 cikkben.");
  // Together with the 1 from the heading this makes 4: the heading, the empty row under it, the
  // empty row before the totals and the totals line. With 15 result lines there are 19, which take
  // two pages.
  totals.body_lines += 3;

  DirectoryEntry& results = Row(results_row);
  // The directory row must match the new text, because readers take the end of the entry from
  // Size.
  results.Size = v.GeneratedSize;
  results.Pages =
      static_cast<uint16_t>(totals.body_lines / kPageRows + (totals.body_lines % kPageRows > 0 ? 1 : 0));
  if (pointer_shown) ShowPointer();
}

bool SearchPrompt() {
  ViewerState& v = Viewer();
  HidePointer();
  const PString saved = v.TitleBar;
  PString input;
  {
    // The scope ends with this block, before the search starts, and also on the return for Escape.
    pc::TextEntryScope typing(pc::TextEntry::kText);
    for (;;) {
      ShowTitle(input, true);
      const uint8_t c = ReadKey();
      if (c == 13 || c == 27) {
        if (c == 27) {
          v.TitleBar = saved;
          DrawText(kTitleX, kTitleY, kColourYellow, 0, v.TitleBar);
          ShowPointer();
          return false;
        }
        break;
      }
      if (c == 0) {
        // A zero announces a special key; its second byte is read and dropped, or it would be
        // taken as typed text.
        ReadKey();
      } else if (c == 8) {
        if (!input.empty()) input.pop_back();
      } else if (c >= 32 && input.size() < 61) {
        input.push_back(static_cast<char>(c));
      }
    }
  }
  ShowTitle(PString(kSearchPrefix) + input, true);
  // Saved before the search, so going back returns to the page from which it was started.
  PushHistory(PlaceOnScreen());
  HideUiColours();
  EraseTextRows(1, kPageRows);
  DrawText(270, 220, kColourText, 0, "Keresem...");
  ShowUiColours();
  // An empty term is accepted too: it finds nothing and the results page shows zero totals.
  RunSearch(input);
  ShowPointer();
  return true;
}

}  // namespace vk
