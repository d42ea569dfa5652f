/*
 * Keeps a grid of the character cells drawn on the graphics screen, with the fields, links and
 * pictures around them, and copies it out as a TextScreen on request. Drawing calls change the one
 * g_layer state and most of them move its serial, so a reader can tell when a new snapshot is due.
 * A second serial marks the start of a new screen, and LayerSettle records which screen has been
 * finished. Positions stay in pixels inside the layer and become rows and columns only in
 * SnapshotTextLayer. In text mode the snapshot takes its cells from the console and leaves the
 * graphics records out.
 */
#include "platform/text_layer.h"

#include <algorithm>
#include <array>

#include "format/codepage.h"
#include "platform/console.h"
#include "platform/vga.h"

namespace pc {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The exact pixel origin is kept because a glyph need not sit on the 8x16 grid; LayerClear needs
// it to tell which cells a rectangle really touches.
struct LayerCell {
  bool drawn = false;
  uint8_t code = 0;
  uint8_t foreground = 0, background = 0;
  int16_t x = 0, y = 0;
};

struct LayerField {
  std::string name;
  int x = 0, y = 0, length = 0;
};

struct LayerLink {
  std::string target, text;  // screen bytes
  uint16_t page = 0;
  int x = 0, y = 0, end_x = 0, end_y = 0;
};

struct LayerState {
  std::array<LayerCell, kLayerRows * kLayerColumns> cells{};
  std::vector<LayerField> fields;
  std::vector<LayerLink> links;
  int selected_link = 0;
  std::vector<TextPicture> pictures;
  std::string screen_name;
  ScreenKind screen_kind = ScreenKind::kNone;
  uint16_t page = 0, page_count = 0;
  bool pointer_visible = false;
  int pointer_x = 0, pointer_y = 0;
  uint64_t serial = 1;
  uint64_t page_serial = 1;
  uint64_t settled_page_serial = 0;
};

LayerState g_layer;

// Rounds down for negative a too (b must be positive). Plain division would turn -1 / 8 into 0 and
// put a glyph at x = 11 into column 0; here it gives -1, which CellAt rejects.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ColumnOf(int x) { return FloorDiv(x - kLayerOriginX, kCellWidth); }
int RowOf(int y) { return FloorDiv(y - kLayerOriginY, kCellHeight); }

LayerCell* CellAt(int x, int y) {
  const int column = ColumnOf(x), row = RowOf(y);
  if (column < 0 || column >= kLayerColumns || row < 0 || row >= kLayerRows) return nullptr;
  return &g_layer.cells[static_cast<size_t>(row * kLayerColumns + column)];
}

void Changed() { ++g_layer.serial; }

std::string Utf8Of(std::string_view bytes) { return vk::Utf8FromMagazine(bytes); }

}  // namespace

// The serials outlive the wipe, or a reader comparing them could miss the new screen. The settled
// serial stays behind on purpose: with page 5 settled, the reset leaves page 6 and settled 5, so
// the new screen counts as unfinished until LayerSettle.
void LayerReset() {
  const uint64_t serial = g_layer.serial, page_serial = g_layer.page_serial;
  const uint64_t settled = g_layer.settled_page_serial;
  g_layer = LayerState{};
  g_layer.serial = serial + 1;
  g_layer.page_serial = page_serial + 1;
  g_layer.settled_page_serial = settled;
}

void LayerPutChar(int x, int y, uint8_t foreground, uint8_t background, uint8_t code) {
  // The cell covers x-1..x+6: wholly past either edge, nothing shows.
  if (x + 6 < 0 || x - 1 >= kScreenWidth || y + 14 < 0 || y - 1 >= kScreenHeight) return;
  LayerCell* cell = CellAt(x, y);
  // A glyph can be partly visible and still have no cell: x = 5 passes the edge test but falls in
  // column -1.
  if (cell == nullptr) return;
  // In its own background colour a glyph is a filled cell: a blank.
  const uint8_t shown = foreground == background ? uint8_t{' '} : code;
  *cell = LayerCell{true, shown, foreground, background, static_cast<int16_t>(x), static_cast<int16_t>(y)};
  Changed();
}

void LayerClear(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2) return;
  // A cell touches the rectangle only if its origin lies within x1-6..x2+1,
  // y1-14..y2+1: the rows and columns holding such origins.
  const int first = std::max(0, RowOf(y1 - 14)), last = std::min(kLayerRows - 1, RowOf(y2 + 1));
  // For x1 = 20, x2 = 27 the origins 14..28 give columns 0..2.
  const int left = std::max(0, ColumnOf(x1 - 6)), right = std::min(kLayerColumns - 1, ColumnOf(x2 + 1));
  bool any = false;
  for (int r = first; r <= last; ++r) {
    for (int c = left; c <= right; ++c) {
      LayerCell& cell = g_layer.cells[static_cast<size_t>(r * kLayerColumns + c)];
      if (!cell.drawn) continue;
      // The range above is coarse, so each cell is tested by its own pixels: an origin at x = 12
      // covers 11..18 and survives a fill from 20, while one at 28 covers 27..34 and is dropped by
      // a fill up to 27.
      if (cell.x + 6 < x1 || cell.x - 1 > x2 || cell.y + 14 < y1 || cell.y - 1 > y2) continue;
      cell = LayerCell{};
      any = true;
    }
  }
  if (any) Changed();
}

// Only an entry with the very same rectangle is replaced; one that merely overlaps stays listed.
// The new entry goes to the end, so the list runs in drawing order.
void LayerPicture(std::string_view name, int x, int y, int width, int height) {
  LayerClear(x, y, x + width - 1, y + height - 1);
  auto& pictures = g_layer.pictures;
  std::erase_if(pictures, [&](const TextPicture& p) {
    return p.x == x && p.y == y && p.width == width && p.height == height;
  });
  pictures.push_back(TextPicture{std::string(name), x, y, width, height});
  Changed();
}

// The reset comes first because it would wipe the name and kind; it also moves both serials, so no
// further change mark is needed.
void LayerScreen(std::string_view name, ScreenKind kind) {
  LayerReset();
  g_layer.screen_name = std::string(name);
  g_layer.screen_kind = kind;
}

// The name is the key: setting a field again moves it. Fields outlast LayerBeginPage and go only
// with a reset.
void LayerSetField(std::string_view name, int x, int y, int length) {
  auto& fields = g_layer.fields;
  std::erase_if(fields, [&](const LayerField& f) { return f.name == name; });
  fields.push_back(LayerField{std::string(name), x, y, length});
  Changed();
}

void LayerSetPage(uint16_t page, uint16_t count) {
  g_layer.page = page;
  g_layer.page_count = count;
  Changed();
}

// Cells are not cleared here; old characters vanish only as new drawing covers them. The moved
// page serial makes the screen unsettled again.
void LayerBeginPage() {
  ++g_layer.page_serial;
  g_layer.links.clear();
  g_layer.pictures.clear();
  g_layer.selected_link = 0;
  Changed();
}

// Pictures and the page serial are left alone, so a settled page stays settled.
void LayerEndPage() {
  g_layer.links.clear();
  g_layer.selected_link = 0;
  Changed();
}

void LayerAddLink(std::string_view target, uint16_t page, std::string_view text, int x, int y, int end_x,
                  int end_y) {
  g_layer.links.push_back(LayerLink{std::string(target), std::string(text), page, x, y, end_x, end_y});
  Changed();
}

// Selecting the same link again leaves the serial still, which spares readers a needless snapshot.
void LayerSelectLink(int number) {
  if (g_layer.selected_link == number) return;
  g_layer.selected_link = number;
  Changed();
}

// Does not move the serial: pointer motion alone is no text change, and the new place shows up in
// the next snapshot taken.
void LayerPointer(bool visible, int x, int y) {
  g_layer.pointer_visible = visible;
  g_layer.pointer_x = x;
  g_layer.pointer_y = y;
}

// Compare the result for equality, not order: leaving text mode drops the second term, so the
// value can fall.
uint64_t TextLayerSerial() {
  // The text screen changes through the console, which marks the screen.
  return Vga().mode == VideoMode::kText ? g_layer.serial + Vga().change_serial : g_layer.serial;
}

uint64_t TextLayerPageSerial() { return g_layer.page_serial; }
void LayerSettle() { g_layer.settled_page_serial = g_layer.page_serial; }
uint64_t TextLayerSettledPageSerial() { return g_layer.settled_page_serial; }

TextScreen SnapshotTextLayer() {
  TextScreen s;
  s.serial = TextLayerSerial();
  s.page_serial = g_layer.page_serial;
  s.settled = g_layer.settled_page_serial == g_layer.page_serial;
  if (Vga().mode == VideoMode::kText) {
    s.text_mode = true;
    s.rows = kTextRows;
    s.columns = kTextColumns;
    s.cells.resize(static_cast<size_t>(s.rows * s.columns));
    const ConsoleState& console = Console();
    for (size_t i = 0; i < s.cells.size(); ++i) {
      const uint8_t ch = console.cells[i].ch, attr = console.cells[i].attr;
      ScreenCell& cell = s.cells[i];
      cell.ch = ch == 0 ? U' ' : vk::kCp852ToUnicode[ch];
      cell.drawn = true;
      // The low half of the attribute is the foreground, the high half the background: 0x1F gives
      // 15 on 1.
      cell.foreground = attr & 0x0F;
      cell.background = attr >> 4;
    }
    return s;
  }
  s.rows = kLayerRows;
  s.columns = kLayerColumns;
  s.cells.resize(g_layer.cells.size());
  for (size_t i = 0; i < s.cells.size(); ++i) {
    const LayerCell& from = g_layer.cells[i];
    ScreenCell& cell = s.cells[i];
    if (!from.drawn) continue;
    cell.ch = vk::kMagazineToUnicode[from.code];
    cell.drawn = true;
    cell.foreground = from.foreground;
    cell.background = from.background;
    cell.x = from.x;
    cell.y = from.y;
  }
  for (const LayerField& f : g_layer.fields) {
    // The text is gathered at snapshot time, so a field may be set before its characters are
    // drawn.
    TextField field{f.name, RowOf(f.y), ColumnOf(f.x), f.length, {}};
    for (int i = 0; i < f.length; ++i) {
      const int c = field.column + i;
      // at() does no range check, so cells off the grid are skipped and the text comes out shorter
      // than the length.
      if (field.row < 0 || field.row >= s.rows || c < 0 || c >= s.columns) continue;
      vk::AppendUtf8(field.text, s.at(field.row, c).ch);
    }
    s.fields.push_back(std::move(field));
  }
  for (const LayerLink& l : g_layer.links) {
    // Both ends are character origins: x = 12 and end_x = 52 give columns 0 and 5, a link of five
    // characters.
    s.links.push_back(TextLink{Utf8Of(l.target), l.page, Utf8Of(l.text), RowOf(l.y), ColumnOf(l.x),
                               RowOf(l.end_y), ColumnOf(l.end_x)});
  }
  s.selected_link = g_layer.selected_link;
  s.pictures = g_layer.pictures;
  s.screen_name = g_layer.screen_name;
  s.screen_kind = g_layer.screen_kind;
  s.page = g_layer.page;
  s.page_count = g_layer.page_count;
  s.pointer_visible = g_layer.pointer_visible;
  s.pointer_x = g_layer.pointer_x;
  s.pointer_y = g_layer.pointer_y;
  return s;
}

}  // namespace pc
