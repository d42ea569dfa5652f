// The screen's words beside its pixels. In text mode the text screen's
// memory is the text; on the graphics screen the drawing code keeps this
// layer as it draws: each character cell drawn (its byte and colours), the
// cells that pictures and fills cover again, the fields and links the
// reader puts on a page, the pictures placed on it, and the full-screen
// picture or animation behind everything. A mode set clears it with the
// screen. A host reads it as a plain record (TextScreen) the way it reads the
// frame: screen readers, copy, read-aloud, text shots, exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The graphics screen's text grid: 30 rows of 80 cells of 8x16 pixels.
// A character drawn with its origin (x, y) (the cell covers x-1..x+6,
// y-1..y+14) lands in column (x - 12) div 8, row (y - 4) div 16, so the
// reader's page grid (column c at x = 12 + 8c, page row r at y = 100 + 16r)
// is layer columns 0..79 and rows 7..24, and its title row is row 4.
inline constexpr int kLayerColumns = 80;
inline constexpr int kLayerRows = 30;
inline constexpr int kLayerOriginX = 12;
inline constexpr int kLayerOriginY = 4;

// What stands behind the text when the whole screen is a picture.
enum class ScreenKind : uint8_t { kNone, kPicture, kAnimation };

// ---- Recording, called by the drawing code ----

// One opaque character cell with its origin at (x, y). A cell wholly off
// the screen is not kept; a glyph drawn in its background colour is a blank.
void LayerPutChar(int x, int y, uint8_t foreground, uint8_t background, uint8_t code);
// Pixels x1..x2, y1..y2 were painted over: the cells they touch are gone.
void LayerClear(int x1, int y1, int x2, int y2);
// A picture placed at (x, y), width x height: covers the cells under it and
// is listed among the screen's pictures (one entry per place).
void LayerPicture(std::string_view name, int x, int y, int width, int height);
// The whole screen is now this picture or animation: no text, no fields.
void LayerScreen(std::string_view name, ScreenKind kind);
// Forgets everything (a mode set).
void LayerReset();

// A named field of `length` cells from the character origin (x, y): its
// text is whatever those cells show.
void LayerSetField(std::string_view name, int x, int y, int length);
// The page on screen and the page count (0, 0: no pages).
void LayerSetPage(uint16_t page, uint16_t count);
// A new page is drawn: its links, pictures and selection start empty.
void LayerBeginPage();
// The links are no longer live (the page is left); its text stays.
void LayerEndPage();
// A link whose visible text starts at the character origin (x, y) and ends
// before the origin (end_x, end_y); target and text in the screen's bytes.
void LayerAddLink(std::string_view target, uint16_t page, std::string_view text, int x, int y, int end_x,
                  int end_y);
// The selected link, 1-based; 0 none.
void LayerSelectLink(int number);
// Where the mouse pointer's 16x16 box is drawn (not text; a host comparing
// text with pixels leaves it out).
void LayerPointer(bool visible, int x, int y);

// ---- The record a host reads ----

struct ScreenCell {
  char32_t ch = U' ';
  bool drawn = false;  // a character was drawn here (else nothing but pixels)
  uint8_t foreground = 0, background = 0;
  int16_t x = 0, y = 0;  // the character origin it was drawn at (graphics)
};

struct TextField {
  std::string name;
  int row = 0, column = 0, length = 0;
  std::string text;  // UTF-8, as the cells show it
};

struct TextLink {
  std::string target;  // UTF-8
  uint16_t page = 0;   // 0: the first page
  std::string text;    // UTF-8, what the link's cells say
  int start_row = 0, start_column = 0;
  int end_row = 0, end_column = 0;  // the cell after the last character
};

struct TextPicture {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

struct TextScreen {
  bool text_mode = false;  // the 80x25 text screen (code page 852)
  int rows = 0, columns = 0;
  std::vector<ScreenCell> cells;  // rows * columns, row by row
  std::vector<TextField> fields;
  std::vector<TextLink> links;
  int selected_link = 0;  // 1-based; 0 none
  std::vector<TextPicture> pictures;
  std::string screen_name;  // the full-screen picture or animation
  ScreenKind screen_kind = ScreenKind::kNone;
  uint16_t page = 0, page_count = 0;
  bool pointer_visible = false;
  int pointer_x = 0, pointer_y = 0;  // top-left pixel of the pointer's box
  uint64_t serial = 0;               // changes whenever the layer changes
  uint64_t page_serial = 0;          // changes when a new screen begins
  bool settled = false;              // the program waits for a key on this screen

  const ScreenCell& at(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
  const TextField* field(std::string_view name) const;
};

// The current screen's text layer as a plain record.
TextScreen SnapshotTextLayer();
// Bumped by every change of the layer (and of the text screen).
uint64_t TextLayerSerial();
// Bumped when a new screen begins: a page drawn, a full-screen picture or
// animation, a mode set. Hosts that follow pages (reading aloud) watch it.
uint64_t TextLayerPageSerial();
// The program polls the keyboard: what it drew since is complete (a screen
// is read from the layer once settled, never half drawn).
void LayerSettle();
// The page serial at the last keyboard poll.
uint64_t TextLayerSettledPageSerial();

// ---- Views of the record ----

// Every row as a UTF-8 line without its trailing blanks.
std::vector<std::string> ScreenLines(const TextScreen& screen);
// "kép" or "animáció" (empty for kNone).
std::string_view ScreenKindWord(ScreenKind kind);
// What the screen says, for copying: the title on its own line, then the
// rows between the first and the last that hold text (the fields left out),
// each without trailing blanks, LF line ends. A screen that is only a
// picture or an animation gives "NAME (kép)" / "NAME (animáció)".
std::string PageText(const TextScreen& screen);
// "Title, 2. oldal az 5-ből" (the title alone without pages; the page
// alone without a title); empty when the screen has neither.
std::string PageAnnouncement(const TextScreen& screen);
// What is read aloud: the announcement, then PageText without its title.
std::string SpokenText(const TextScreen& screen);
// "az" or "a" before a number, and its "-ból"/"-ből" ending, as Hungarian
// says them ("az 5-ből", "a 3-ból").
std::string HungarianOfCount(unsigned count);

}  // namespace pc
