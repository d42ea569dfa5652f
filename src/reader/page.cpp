/*
 * Turns the bytes of the current archive entry into one drawn page and tables of the links and
 * pictures on it. The work goes through one shared viewer state, where the reading position is
 * held twice: EntryPos counts in the entry, WindowPos in the loaded TextWindow, and the two must
 * move together through MoveReading or SeekReading. A page is reached by seeking to position 1,
 * reading the title and skipping lines; RenderPage then draws from wherever the position stands.
 */
#include "reader/page.h"

#include <algorithm>

#include "archive/archive.h"
#include "format/font.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "platform/text_layer.h"

namespace vk {

namespace {

ViewerState g_viewer;

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kEof = 0x1A;
constexpr uint8_t kApostrophe = 0x27;
constexpr uint8_t kQuote = 0x22;
constexpr int kScreenWidth = 640;

// The first column whose cell does not fit on the screen (x + 6 > 639).
constexpr int kFirstClippedColumn = 78;

// Positions are 1-based, so the last byte is still readable at EntryPos == EntrySize(). With no
// current entry the size is 0 and position 1 is already past the end.
bool PastEnd() { return g_viewer.EntryPos > EntrySize(); }

// A cell that reaches past the right edge: only its on-screen pixels.
void DrawClippedChar(int column, uint16_t y, uint8_t fg, uint8_t bg, uint8_t code) {
  // The glyph begins one pixel left of CellX. Column 78 starts at 12 + 624 - 1 = 635 and shows
  // five pixel columns, 635 to 639; column 79 would start at 643 and is left out of both screen
  // and text layer.
  const int left = CellX(column) - 1;
  if (left >= kScreenWidth) return;
  pc::LayerPutChar(CellX(column), y, fg, bg, code);
  const uint8_t* glyph = kFontTable + kFontSlotBytes * code;
  for (int r = 0; r < 16; ++r) {
    for (int b = 0; b < 8 && left + b < kScreenWidth; ++b) {
      // Each glyph byte is one pixel row, with the top bit leftmost.
      PutPixel(static_cast<uint16_t>(left + b), static_cast<uint16_t>(y - 1 + r),
               (glyph[r] & (0x80 >> b)) ? fg : bg);
    }
  }
}

void DrawCell(int column, uint16_t y, uint8_t fg, uint8_t code) {
  if (column < kFirstClippedColumn)
    DrawChar(CellX(column), y, fg, 0, code);
  else
    DrawClippedChar(column, y, fg, 0, code);
}

// Hit marking of one character about to be drawn at the reading position.
void ApplyHitRule() {
  // A match sets the countdown to the term's length and each drawn character takes one off. A
  // three-letter term gives three red characters, and the fourth finds 0 and goes back to the text
  // colour. A new match inside a running one starts the count again.
  ViewerState& v = g_viewer;
  if (!v.HighlightTerm.empty() && MatchHighlight(v.EntryPos))
    v.HighlightCountdown = static_cast<int16_t>(v.HighlightTerm.size());
  if (v.HighlightCountdown > 0) {
    --v.HighlightCountdown;
    // Only plain text turns red; links and the other markup colours keep theirs.
    if (v.TextColour == kColourText) v.TextColour = kColourRed;
  } else if (v.TextColour == kColourRed) {
    v.TextColour = kColourText;
  }
}

void SetMarkupColour(uint8_t code) {
  // Indexed by the digit itself, so the caller must have checked for '0' to '5'; '4' gives 106.
  static constexpr uint8_t kColours[6] = {100, 103, 104, 105, 106, 107};
  g_viewer.TextColour = kColours[code - '0'];
}

// 0xEF '"' name '"' at the reading position (on the quotation mark).
void ReadPictureReference(int row, int column) {
  ViewerState& v = g_viewer;
  MoveReading(1);
  PString name;
  while (!PastEnd() && ReadingByte() != kQuote) {
    // Characters past the twelfth are dropped but still read, so the position ends up behind the
    // whole reference.
    if (name.size() < 12) name.push_back(static_cast<char>(UpcaseHu(ReadingByte())));
    MoveReading(1);
  }
  // With the table full the reference is skipped without being drawn as text.
  if (v.PictureCount < kMaxPagePictures) {
    InlinePicture& p = v.PagePictures[v.PictureCount++];
    p.name = name;
    p.x = CellX(std::min(column, 255));
    p.y = CellY(row);
  }
  MoveReading(1);
}

// 0xEF '\'' target [':' page] '\'' at the reading position (on the first
// apostrophe). Returns whether the link got a table entry.
bool ReadLinkStart(int row, int column) {
  ViewerState& v = g_viewer;
  const bool recorded = v.LinkCount < kMaxPageLinks;
  LinkEntry scratch;
  // Entries are numbered from 1, hence the increment before use. Once 150 are taken, the link is
  // parsed into scratch, so its markup is still consumed and its text still gets the link colour.
  LinkEntry& link = recorded ? v.PageLinks[++v.LinkCount] : scratch;
  // Clears what an earlier page left here; endRow must be 0 until the closing mark, because
  // RenderPage takes 0 to mean still open.
  link = LinkEntry{};
  MoveReading(1);
  while (!PastEnd() && ReadingByte() != kApostrophe) {
    if (link.target.size() < 12) link.target.push_back(static_cast<char>(UpcaseHu(ReadingByte())));
    MoveReading(1);
    // Looked for after each target character. 'ABC.TXT:12' gives target ABC.TXT and page 12, and
    // the inner loop stops on the apostrophe that also ends the outer one.
    if (!PastEnd() && ReadingByte() == ':') {
      MoveReading(1);
      PString field;
      while (!PastEnd() && ReadingByte() != kApostrophe) {
        if (field.size() < 255) field.push_back(static_cast<char>(ReadingByte()));
        MoveReading(1);
      }
      link.page = PageFieldNumber(field);
    }
  }
  // Kept for the closing mark, which puts this colour back.
  v.LinkSavedColour = v.TextColour;
  v.TextColour = kColourLink;
  link.startRow = static_cast<uint8_t>(row);
  link.startColumn = static_cast<uint8_t>(std::min(column, 255));
  MoveReading(1);
  return recorded;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ViewerState& Viewer() { return g_viewer; }
void ResetViewerState() { g_viewer = ViewerState{}; }

Place PlaceOnScreen() { return Place{g_viewer.Name, g_viewer.CurrentPage, g_viewer.SelectedLink}; }

int32_t EntrySize() {
  const uint16_t r = Archive().CurrentEntry;
  if (r == 0 || r > RowCount()) return 0;
  return Row(r).Size;
}

uint8_t ReadingByte() {
  const int32_t w = g_viewer.WindowPos;
  // Checks the window's bounds only, not the entry's end, so reading loops test PastEnd first.
  if (w < 1 || w > WindowSize) return 0;
  return Archive().TextWindow[static_cast<size_t>(w - 1)];
}

void MoveReading(int32_t delta) {
  ViewerState& v = g_viewer;
  v.EntryPos += delta;
  v.WindowPos += delta;
  if (v.WindowPos >= 1 && v.WindowPos <= WindowSize) return;  // still inside the window
  const uint16_t r = Archive().CurrentEntry;
  if (v.WindowPos < 1 && r != 0 && r <= RowCount()) {
    // A step back out of the window: reload it ending at EntryPos, but never
    // from before the entry's first byte.
    const int32_t start = std::max<int32_t>(1, v.EntryPos - WindowSize + 1);
    // Offset is the place of byte 1, hence the - 1.
    ReadArchive(Row(r).Offset + start - 1, Archive().TextWindow.data(), WindowSize);
    // At EntryPos 10 the window starts at byte 1 and WindowPos is 10. Far into the entry WindowPos
    // becomes WindowSize, so further steps back stay inside the window.
    v.WindowPos = v.EntryPos - start + 1;
    return;
  }
  SyncTextWindow(v.EntryPos, v.WindowPos);
}

void SeekReading(int32_t position) {
  g_viewer.EntryPos = position;
  // One past the window's last byte, so the old contents cannot pass for the bytes at the new
  // position.
  g_viewer.WindowPos = WindowSize + 1;
  SyncTextWindow(g_viewer.EntryPos, g_viewer.WindowPos);
}

PString ReadTitle() {
  PString title;
  // Starts at the current position without seeking, so the caller must already be on the entry's
  // first byte.
  while (!PastEnd() && ReadingByte() != kCr) {
    if (title.size() < 255) title.push_back(static_cast<char>(ReadingByte()));
    MoveReading(1);
  }
  // Over CR and LF, to the first byte of the body.
  MoveReading(2);
  g_viewer.PageStartOffset = g_viewer.EntryPos;
  return title;
}

void SkipLines(int lines) {
  // Pages have 18 rows, so the third page begins 36 line ends after the start of the body.
  for (int i = 0; i < lines && !PastEnd(); ++i) {
    while (!PastEnd() && ReadingByte() != kCr) MoveReading(1);
    if (PastEnd()) break;
    MoveReading(2);
  }
}

uint16_t PageFieldNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  bool any = false;
  if (i < field.size() && field[i] == '$') {
    for (++i; i < field.size(); ++i) {
      const int d = HexDigit(field[i]);
      if (d < 0) return 0;
      // Overflow wraps modulo 2^32, which leaves the low 16 bits right: 70000 in decimal gives
      // 4464.
      value = value * 16 + static_cast<uint32_t>(d);
      any = true;
    }
  } else {
    for (; i < field.size(); ++i) {
      if (field[i] < '0' || field[i] > '9') return 0;
      value = value * 10 + static_cast<uint32_t>(field[i] - '0');
      any = true;
    }
  }
  // A blank field, a lone sign or a lone '$' has no digits.
  if (!any) return 0;
  // Unsigned negation, so "-1" gives 65535.
  if (negative) value = 0u - value;
  return static_cast<uint16_t>(value & 0xFFFF);
}

void ShowTitle(std::string_view s, bool draw) {
  PString text(s);
  if (text.size() > static_cast<size_t>(kTitleBarLength)) {
    // The last character is kept so that, while a long term is being typed, the newest letter
    // stays visible.
    const char last = text.back();
    text.resize(kTitleBarLength - 1);
    text.push_back(last);
  }
  const size_t n = text.size();
  // Five characters get 27 blanks before and 28 after, 60 in all. The full width makes each title
  // cover the previous one.
  const size_t left = (kTitleBarLength - n) / 2;
  const size_t right = left + (n % 2);
  g_viewer.TitleBar = PString(left, ' ') + text + PString(right, ' ');
  if (!draw) return;
  DrawText(kTitleX, kTitleY, kColourYellow, 0, g_viewer.TitleBar);
  pc::LayerSetField("title", kTitleX, kTitleY, kTitleBarLength);
}

PString PageFieldText(int64_t page, int64_t count) {
  PString text = IntText3(page) + "/" + IntText3(count);
  if (text.size() > kPageFieldCells) text = IntText(page) + "/" + IntText(count);
  if (text.size() > kPageFieldCells) text = IntText(page);
  // "1000/1234" has been reduced to "1000" by now and gets three blanks, which wipe the remains of
  // a longer text.
  text.resize(kPageFieldCells, ' ');
  return text;
}

void ShowPageNumber() {
  const PString text = PageFieldText(g_viewer.CurrentPage, g_viewer.PageCount);
  HidePointer();
  DrawText(kPageNumberX, kPageNumberY, kColourYellow, 0, text);
  pc::LayerSetField("page", kPageNumberX, kPageNumberY, static_cast<int>(kPageFieldCells));
  pc::LayerSetPage(g_viewer.CurrentPage, g_viewer.PageCount);
  ShowPointer();
}

bool MatchHighlight(int32_t position) {
  const ViewerState& v = g_viewer;
  const size_t length = v.HighlightTerm.size();
  if (length == 0) return false;
  // Turns a place in the entry into one in the window by its distance from the reading position,
  // which itself does not move.
  const int32_t first = v.WindowPos + (position - v.EntryPos);
  const int32_t size = EntrySize();
  for (size_t i = 0; i < length; ++i) {
    const int32_t w = first + static_cast<int32_t>(i);
    // A term that runs over the end of the window or the entry counts as no match.
    if (w < 1 || w > WindowSize || position + static_cast<int32_t>(i) > size) return false;
    const uint8_t text = Archive().TextWindow[static_cast<size_t>(w - 1)];
    if (UpcaseHu(static_cast<uint8_t>(v.HighlightTerm[i])) != UpcaseHu(text)) return false;
  }
  g_viewer.HighlightCountdown = static_cast<int16_t>(length);
  return true;
}

void EraseRowFrom(int row, int column) {
  if (column > kPageColumns - 1) return;
  // The same one-pixel shift as the glyphs. Column 0 clears x 11 to 639; column 79 starts at 643,
  // beyond the right edge, and clears nothing.
  const int x1 = CellX(std::max(column, 0)) - 1;
  const int x2 = std::min(CellX(kPageColumns - 1) + 6, kScreenWidth - 1);
  if (x1 > x2) return;
  FillRect(static_cast<uint16_t>(x1), static_cast<uint16_t>(CellY(row) - 1), static_cast<uint16_t>(x2),
           static_cast<uint16_t>(CellY(row) + 14), 0);
}

void EraseTextRows(int first, int last) {
  // After a full page RenderPage passes 19 as the first row, and the loop does not run.
  for (int r = std::max(first, 1); r <= std::min(last, kPageRows); ++r) EraseRowFrom(r, 0);
}

void AppendPageLine(PString& line) {
  // The caller's line is changed too, so what it stores afterwards includes the CR LF; "abc"
  // counts as 5 bytes.
  line += "\r\n";
  g_viewer.GeneratedSize += static_cast<int32_t>(line.size());
}

void RenderPage() {
  // TextColour and HighlightCountdown are not reset here, so they carry over from whatever was
  // read before.
  ViewerState& v = g_viewer;
  int row = 1;
  int column = 0;
  uint16_t y = CellY(1);
  v.LinkCount = 0;
  v.PictureCount = 0;
  bool link_recorded = false;  // the link in progress has a table entry
  pc::LayerBeginPage();
  HideUiColours();
  ShowPageNumber();
  // ShowPageNumber ends by showing the pointer, so it is hidden again for the drawing below.
  HidePointer();

  const int32_t size = EntrySize();
  for (;;) {
    if (v.EntryPos > size) break;
    const uint8_t b = ReadingByte();
    // The last row's CR is left unread: the position stays on it.
    if (row == kPageRows && b == kCr) break;
    if (b == MarkupEscape) {
      MoveReading(1);
      // An escape as the very last byte has no code after it; 0 matches no branch and the loop
      // then ends.
      const uint8_t k = v.EntryPos > size ? 0 : ReadingByte();
      if (k == MarkupEscape) {
        // Without this test the end of an unrecorded link would overwrite the end of entry 150.
        if (v.LinkCount > 0 && link_recorded) {
          v.PageLinks[v.LinkCount].endRow = static_cast<uint8_t>(row);
          v.PageLinks[v.LinkCount].endColumn = static_cast<uint8_t>(std::min(column, 255));
        }
        MoveReading(1);
        v.TextColour = v.LinkSavedColour;
      } else if (k >= '0' && k <= '5') {
        SetMarkupColour(k);
        MoveReading(1);
      } else if (k == kQuote) {
        ReadPictureReference(row, column);
      } else if (k == kApostrophe) {
        link_recorded = ReadLinkStart(row, column);
      }
      continue;  // any other code byte is read again as text
    }
    if (b == kCr) {
      // Drawn cells bring their own background, so only the rest of the row needs clearing.
      if (column < kPageColumns - 1) EraseRowFrom(row, column);
      ++row;
      MoveReading(2);
      y = static_cast<uint16_t>(y + 16);
      column = 0;
      continue;
    }
    // This byte takes up no cell.
    if (b == kEof) {
      MoveReading(1);
      continue;
    }
    if (column < kPageColumns) ApplyHitRule();
    DrawCell(column, y, v.TextColour, b);
    if (v.TextColour == kColourLink && link_recorded && v.LinkCount > 0) {
      PString& text = v.PageLinks[v.LinkCount].text;
      if (text.size() < static_cast<size_t>(kPageColumns)) text.push_back(static_cast<char>(b));
    }
    ++column;
    MoveReading(1);
  }

  if (column < kPageColumns - 1) EraseRowFrom(row, column);
  ++row;
  EraseTextRows(row, kPageRows);
  // Row 18 of a full page gives 19.
  v.RowCounter = row;
  for (int i = 1; i <= v.LinkCount; ++i) {
    const LinkEntry& l = v.PageLinks[static_cast<size_t>(i)];
    // A link still open at the page's end ends after its text.
    const bool closed = l.endRow != 0;
    // An open link that starts in column 10 with five characters of text ends at column 15.
    const int end_column = closed ? l.endColumn : l.startColumn + static_cast<int>(l.text.size());
    pc::LayerAddLink(l.target, l.page, l.text, CellX(l.startColumn), CellY(l.startRow), CellX(end_column),
                     CellY(closed ? l.endRow : l.startRow));
  }
  ShowUiColours();
  // Pictures come after all the text, since cells and row clearing would paint over them.
  for (int i = v.PictureCount - 1; i >= 0; --i) {
    const InlinePicture& p = v.PagePictures[static_cast<size_t>(i)];
    DrawPicture(p.name, p.x, p.y, true);
  }
  ShowPointer();
}

}  // namespace vk
