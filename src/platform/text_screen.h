// The screen's words as a plain record: what the text layer of the
// emulated PC holds (platform/text_layer.h), as a host, a test or an export
// reads it (SnapshotTextLayer, platform/host.h), and the views of it that
// copying, reading aloud and shots use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// What stands behind the text when the whole screen is a picture.
enum class ScreenKind : uint8_t { kNone, kPicture, kAnimation };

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
