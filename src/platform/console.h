// The 80x25 colour text screen (text memory at B800h) and its cursor. Every
// line written is mirrored to standard output in UTF-8, converted from code
// page 852 (the display's). A row is mirrored once, as it finally stands,
// when the cursor leaves it by a line feed, on a clear, a mode change or the
// end of the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // background << 4 | foreground
};

struct ConsoleState {
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int cursor_x = 0;  // 0-based
  int cursor_y = 0;
  uint8_t text_colour = 7;
  uint8_t background = 0;
  // Mirror: per row, how far it has been written since it was last mirrored
  // (0 = nothing pending).
  std::array<int, kTextRows> pending_extent{};
  bool mirror_to_stdout = true;  // cleared for good when a write fails
  std::string captured;          // everything mirrored, in UTF-8 (tests read it)
};

ConsoleState& Console();

void ConsoleClear();                        // whole screen in the background colour
void ConsoleWrite(std::string_view bytes);  // at the cursor; CR, LF, BS, BEL handled
void ConsoleWriteLine(std::string_view bytes = {});
void ConsoleGotoXY(int column, int row);  // 1-based, as Turbo Pascal's GotoXY
int ConsoleWhereX();                      // 1-based
int ConsoleWhereY();
void ConsoleTextColour(uint8_t colour);
void ConsoleTextBackground(uint8_t colour);
// A line of UTF-8 text for the mirror only (standard output), not shown on
// the text screen: what the reader tells about the files it wrote.
void ConsoleNote(std::string_view utf8);
// A short line of UTF-8 text the host shows over the picture for a few
// seconds (the window's notice), for what the user would otherwise learn
// only from a terminal. Not part of the text screen or the pixels: no
// screenshot and no text layer has it.
void ShowNotice(std::string_view utf8);
// A console line (code page 852) that is also the window's notice.
void ConsoleWriteLineAndNotice(std::string_view bytes);
// Writes every row with unmirrored text to the mirror.
void ConsoleFlushMirror();
// Resets the text screen, as a mode set does (contents blank, cursor home).
void ConsoleResetScreen();

}  // namespace pc
