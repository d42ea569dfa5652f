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
#include <string_view>

#include "platform/text_screen.h"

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
// The program polls the keyboard: what it drew since is complete.
void LayerSettle();
// Bumped when a new screen begins: a page drawn, a full-screen picture or
// animation, a mode set.
uint64_t TextLayerPageSerial();
// The selected link, 1-based; 0 none.
void LayerSelectLink(int number);
// Where the mouse pointer's 16x16 box is drawn (not text; a host comparing
// text with pixels leaves it out).
void LayerPointer(bool visible, int x, int y);

}  // namespace pc
