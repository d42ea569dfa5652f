/*
 * Keeps one shared screen of character cells, a cursor and the current colours, and echoes
 * finished rows as UTF-8 lines. Written bytes either move the cursor or fill a cell and widen that
 * row's pending extent. A line feed, including the one a full row causes, sends the row to the
 * mirror and clears its extent. Clearing or resetting the screen flushes pending rows first, since
 * the mirror text is read back from the cells.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdio>

#include "format/codepage.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace pc {

namespace {

ConsoleState g_console;

// Expects x and y in range: column 79 of row 24 gives index 24 * 80 + 79 = 1999, the last cell.
TextCell& Cell(int x, int y) { return g_console.cells[static_cast<size_t>(y * kTextColumns + x)]; }

uint8_t Attribute() {
  // Colour 14 on background 1 gives 0x1E; the mask on the background keeps bit 7 clear.
  return static_cast<uint8_t>(((g_console.background & 0x07) << 4) | (g_console.text_colour & 0x0F));
}

// One line to the mirror. A standard output that cannot be written (closed
// by its reader, a full disk) is given up for the rest of the run; the run
// itself goes on.
void MirrorLine(std::string line) {
  line.push_back('\n');
  // Captured before the check below, so the text is still collected after standard output is given
  // up.
  g_console.captured += line;
  if (!g_console.mirror_to_stdout) return;
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
    g_console.mirror_to_stdout = false;
    std::clearerr(stdout);
  }
}

// Writes row y to the mirror. A line feed mirrors even an empty row (an
// empty line); a flush only rows with text.
void MirrorRow(int y, bool line_feed = false) {
  const int extent = g_console.pending_extent[static_cast<size_t>(y)];
  if (extent <= 0 && !line_feed) return;
  std::string bytes;
  for (int x = 0; x < extent; ++x) bytes.push_back(static_cast<char>(Cell(x, y).ch));
  MirrorLine(vk::Utf8FromCp852(bytes));
  g_console.pending_extent[static_cast<size_t>(y)] = 0;
}

void ScrollUp() {
  // Row 0 can still hold unmirrored text if the cursor was moved off it without a line feed; the
  // copy below would overwrite it.
  MirrorRow(0);
  for (int y = 1; y < kTextRows; ++y) {
    for (int x = 0; x < kTextColumns; ++x) Cell(x, y - 1) = Cell(x, y);
    g_console.pending_extent[static_cast<size_t>(y - 1)] = g_console.pending_extent[static_cast<size_t>(y)];
  }
  for (int x = 0; x < kTextColumns; ++x) Cell(x, kTextRows - 1) = TextCell{' ', Attribute()};
  g_console.pending_extent[kTextRows - 1] = 0;
}

void LineFeed() {
  MirrorRow(g_console.cursor_y, true);
  if (g_console.cursor_y == kTextRows - 1) {
    ScrollUp();
  } else {
    ++g_console.cursor_y;
  }
}

void PutChar(uint8_t ch) {
  Cell(g_console.cursor_x, g_console.cursor_y) = TextCell{ch, Attribute()};
  auto& extent = g_console.pending_extent[static_cast<size_t>(g_console.cursor_y)];
  // Stepping back and overwriting never shrinks the extent.
  extent = std::max(extent, g_console.cursor_x + 1);
  // The wrap comes at once: 80 characters followed by CR LF move down two rows and mirror an empty
  // line after the text.
  if (++g_console.cursor_x == kTextColumns) {
    g_console.cursor_x = 0;
    LineFeed();
  }
}

}  // namespace

ConsoleState& Console() { return g_console; }

void ConsoleClear() {
  ConsoleFlushMirror();
  for (auto& cell : g_console.cells) cell = TextCell{' ', Attribute()};
  g_console.cursor_x = 0;
  g_console.cursor_y = 0;
  MarkScreenChanged();
}

void ConsoleWrite(std::string_view bytes) {
  for (unsigned char ch : bytes) {
    switch (ch) {
      case '\r': g_console.cursor_x = 0; break;
      case '\n': LineFeed(); break;
      case 0x08:
        // Only moves the cursor; the character stays in its cell.
        if (g_console.cursor_x > 0) --g_console.cursor_x;
        break;
      case 0x07: break;
      default: PutChar(ch);
    }
  }
  MarkScreenChanged();
}

void ConsoleWriteLine(std::string_view bytes) {
  ConsoleWrite(bytes);
  ConsoleWrite("\r\n");
}

void ConsoleGotoXY(int column, int row) {
  // A position off the screen leaves the cursor where it was.
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  g_console.cursor_x = column - 1;
  g_console.cursor_y = row - 1;
  MarkScreenChanged();
}

int ConsoleWhereX() { return g_console.cursor_x + 1; }
int ConsoleWhereY() { return g_console.cursor_y + 1; }
void ConsoleTextColour(uint8_t colour) { g_console.text_colour = colour & 0x0F; }
void ConsoleTextBackground(uint8_t colour) { g_console.background = colour & 0x07; }

// Goes out immediately, ahead of any row still pending.
void ConsoleNote(std::string_view utf8) { MirrorLine(std::string(utf8)); }

void ShowNotice(std::string_view utf8) { TheHost().ShowNotice(std::string(utf8)); }

void ConsoleWriteLineAndNotice(std::string_view bytes) {
  ConsoleWriteLine(bytes);
  ShowNotice(vk::Utf8FromCp852(bytes));
}

void ConsoleFlushMirror() {
  for (int y = 0; y < kTextRows; ++y) MirrorRow(y);
}

void ConsoleResetScreen() {
  ConsoleFlushMirror();
  g_console.text_colour = 7;
  g_console.background = 0;
  for (auto& cell : g_console.cells) cell = TextCell{' ', 0x07};
  g_console.cursor_x = 0;
  g_console.cursor_y = 0;
}

}  // namespace pc
