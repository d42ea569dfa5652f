// Article pages: the byte format of text entries (title line, CR LF lines,
// 0xEF markup for colours, links and inline pictures), pages of 18 rows, the
// renderer that draws one page and collects its links and pictures, and the
// small text fields the reader shares (title, page number, generated lines).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "format/text.h"
#include "session/place.h"

namespace vk {

inline constexpr uint8_t MarkupEscape = 0xEF;
inline constexpr int kPageRows = 18;
inline constexpr int kPageColumns = 80;
inline constexpr int kMaxPageLinks = 150;
inline constexpr int kMaxPagePictures = 20;
inline constexpr int kTitleBarLength = 60;

// Screen places of the text grid and the two fields.
inline constexpr uint16_t kGridX = 12;   // x of column 0
inline constexpr uint16_t kGridY = 100;  // y of row 0 (row 1 is at 116)
inline constexpr uint16_t kTitleX = 30, kTitleY = 71;
inline constexpr uint16_t kPageNumberX = 545, kPageNumberY = 71;

inline constexpr uint16_t CellX(int column) { return static_cast<uint16_t>(kGridX + 8 * column); }
inline constexpr uint16_t CellY(int row) { return static_cast<uint16_t>(kGridY + 16 * row); }

struct LinkEntry {
  PString target;  // at most 12 characters, upper case
  PString text;    // at most 80: what was drawn in the link colour
  uint16_t page = 0;
  uint8_t startRow = 0, startColumn = 0;
  uint8_t endRow = 0, endColumn = 0;  // the cell just after the last character
};

struct InlinePicture {
  PString name;  // at most 12 characters, upper case
  uint16_t x = 0, y = 0;
};

// The viewer's state: what is on screen, the reading position in the
// article, and the renderer's colour and hit-marking state.
struct ViewerState {
  PString Name;              // the article on screen
  uint16_t CurrentPage = 1;  // 0 only inside the page-jump dialog
  uint16_t PageCount = 1;
  uint8_t SelectedLink = 1;
  uint8_t LinkCount = 0;
  std::array<LinkEntry, kMaxPageLinks + 1> PageLinks{};  // 1..LinkCount
  std::array<InlinePicture, kMaxPagePictures> PagePictures{};
  uint8_t PictureCount = 0;
  PString TitleBar = PString(kTitleBarLength, ' ');
  PString HighlightTerm;  // empty: no marking
  PString LastSearchTerm;

  // Reading position (1-based): EntryPos in the entry, WindowPos in the
  // TextWindow; PageStartOffset is the first byte of the body.
  int32_t EntryPos = 1;
  int32_t WindowPos = 1;
  int32_t PageStartOffset = 1;
  // One past the row on which the last RenderPage stopped (19 after a
  // full page).
  int RowCounter = 1;

  uint8_t TextColour = 100;
  uint8_t LinkSavedColour = 100;
  int16_t HighlightCountdown = -1;

  // Byte counter of the page being generated (AppendPageLine).
  int32_t GeneratedSize = 0;
};

ViewerState& Viewer();
void ResetViewerState();
// The article, page and selected link on screen.
Place PlaceOnScreen();

// Centres s into TitleBar (cut to its first 59 characters and its last one
// when longer than 60) and, with draw, draws it in the title field. The
// caller hides the pointer.
void ShowTitle(std::string_view s, bool draw);
// The page-number field is 7 cells wide.
inline constexpr size_t kPageFieldCells = 7;
// "ppp/nnn" of two numbers, exactly kPageFieldCells wide. Numbers too long
// for the field lose their leading zeros first ("12/1234"); when even that
// does not fit, only the first number is shown, so the text never runs over
// the frame and each drawing covers every cell of the one before.
PString PageFieldText(int64_t page, int64_t count);
// PageFieldText of CurrentPage and PageCount in the page-number field.
void ShowPageNumber();
// True when HighlightTerm starts at `position` of the entry (compared
// through the TextWindow); then HighlightCountdown := its length.
bool MatchHighlight(int32_t position);
// Draws one page from the reading position, collecting PageLinks and
// PagePictures, then draws the pictures.
void RenderPage();
// Appends CR LF to a generated line and adds its length to GeneratedSize.
void AppendPageLine(PString& line);

// Fills text rows first..last (1..18), columns 0..79, with colour 0.
void EraseTextRows(int first, int last);
// Fills the cells of `row` from `column` to 79 with colour 0.
void EraseRowFrom(int row, int column);

// The page field of a link: leading blanks, an optional sign, decimal
// digits or '$' and hex digits; the low 16 bits; anything else gives 0.
uint16_t PageFieldNumber(std::string_view field);

// Reading the article: the title (bytes up to the first CR, at most 255)
// from position 1, leaving the reading position at the body; and going
// forward `lines` line ends without interpreting markup (stops at the end
// of the text).
PString ReadTitle();
void SkipLines(int lines);
// Moves the reading position by delta bytes, keeping the window in step.
void MoveReading(int32_t delta);
// Puts the reading position at `position` with the window refilled there.
void SeekReading(int32_t position);
// The byte at the reading position (0 past the end of the entry).
uint8_t ReadingByte();
// The entry's Size (0 when no entry is current).
int32_t EntrySize();

}  // namespace vk
