/*
 * Polls keyboard and mouse and gives the viewer one stream of key commands. WaitRawCommand turns a
 * key press, a click or a right click into a raw command; WaitViewerInput handles link selection
 * and brightness on the spot and passes the rest on. HitButton and HoverLink serve both the clicks
 * and the pointer's shape. The selection is the shared Viewer().SelectedLink, so hovering and the
 * arrow keys move the same one.
 */
#include "reader/viewer_input.h"

#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/text.h"
#include "input/input.h"
#include "platform/text_layer.h"
#include "reader/page.h"
#include "session/settings.h"

namespace vk {

namespace {

ViewerInputState g_input;

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// All four borders belong to the box, unlike the button rectangles in HitButton.
bool InBox(uint16_t x, uint16_t y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}
bool OnLeftEdge(uint16_t x, uint16_t y) { return x <= 40 && y >= 100 && y <= 400; }
bool OnRightEdge(uint16_t x, uint16_t y) { return InBox(x, y, 600, 100, 640, 400); }

// For an ordinary key the value of s does not reach the viewer: WaitViewerInput returns it as 0.
ViewerCommand ButtonCommand(int button, bool left) {
  switch (button) {
    case 1: return {0, left ? scan::kPgUp : scan::kHome};
    case 2: return {0, left ? scan::kPgDn : scan::kEnd};
    case 3: return {kBackspace, 0xFF};
    case 4: return {'F', 0};
    case 5: return {'O', 0};
    case 6: return {0, scan::kF2};
    case 7: return {0, scan::kF1};
    default: return {kEsc, 0xFF};
  }
}

// The first match wins: link, button or field, then the page edges. The HoverLink call also moves
// the selection to the link under the pointer.
void ChoosePointerShape() {
  const PointerState& p = Pointer();
  const ViewerState& v = Viewer();
  ViewerCommand command;
  uint8_t shape = kShapeArrow;
  if (HoverLink()) {
    shape = kShapeHand;
  } else if (HitButton(true, command)) {
    shape = (command.c == 'K' && command.s == 0) ? kShapeText : kShapeHand;
  } else if (p.PointerX <= 20 && p.PointerY >= 100 && p.PointerY <= 400 && v.CurrentPage != 1) {
    shape = kShapeLeft;
  } else if (OnRightEdge(p.PointerX, p.PointerY) && v.CurrentPage != v.PageCount) {
    shape = kShapeRight;
  }
  SetPointerShape(shape);
}

bool MouseMoved() { return MouseX() != Pointer().PointerX || MouseY() != Pointer().PointerY; }

// Keeps the pointer following the mouse while a button is held.
void WaitRelease(bool (*down)()) {
  while (down()) {
    if (MouseMoved()) UpdatePointer();
    KeyPressed();  // lets the host deliver events (and a closed window)
  }
}

// Polls keyboard and mouse until one of them gives a raw command.
ViewerCommand WaitRawCommand() {
  for (;;) {
    if (KeyPressed()) {
      ViewerCommand command;
      command.c = ReadKey();
      // An extended key arrives as two reads, a 0 and then its scan code.
      if (command.c == 0) command.s = ReadKey();
      // Stops a resting pointer from taking the selection back after the arrow keys have moved it.
      g_input.HoverEnabled = false;
      return command;
    }
    if (!Input().MousePresent) continue;
    // The pointer catches up with the mouse before any button is looked at, so a click is judged
    // by where the pointer is drawn.
    if (MouseMoved()) {
      g_input.HoverEnabled = true;
      HidePointer();
      ShowPointer();
      ChoosePointerShape();
      continue;
    }
    if (MouseLeftDown()) {
      ViewerCommand command;
      // Later tests override earlier ones: a link wins over a page edge, and an edge over a
      // button. The command is fixed before the release, so dragging away does not change it.
      bool hit = HitButton(true, command);
      const uint16_t x = Pointer().PointerX, y = Pointer().PointerY;
      if (OnLeftEdge(x, y)) command = {0, scan::kPgUp}, hit = true;
      if (OnRightEdge(x, y)) command = {0, scan::kPgDn}, hit = true;
      if (HoverLink()) command = {kEnter, 0}, hit = true;
      WaitRelease(MouseLeftDown);
      if (hit) return command;
      continue;
    }
    if (MouseRightDown()) {
      // Here the place is judged after the release. Outside the buttons and fields a right click
      // means Backspace, one step back in the history.
      WaitRelease(MouseRightDown);
      ViewerCommand command;
      if (!HitButton(false, command)) command = {kBackspace, 0};
      return command;
    }
  }
}

// Checks no range; WaitViewerInput calls it only when there is a link in that direction.
void MoveSelection(int step) {
  ViewerState& v = Viewer();
  DrawLink(v.SelectedLink, false);
  v.SelectedLink = static_cast<uint8_t>(v.SelectedLink + step);
  DrawLink(v.SelectedLink, true);
}

// '[' darker, ']' brighter: colour 100 stays grey, between 50 and 254.
void ChangeBrightness(bool brighter) {
  Rgb& c = Palette().UiColours[0];
  // Red stands for all three parts, which move in step. Going up, 252 becomes 254 and stays there;
  // going down, 52 becomes 50 and stays.
  if (brighter ? c.r < 253 : c.r > 50) {
    const int step = brighter ? 2 : -2;
    c.r = static_cast<uint8_t>(c.r + step);
    c.g = static_cast<uint8_t>(c.g + step);
    c.b = static_cast<uint8_t>(c.b + step);
    Settings().Record.TextGrey = c.r;
    SettingsChanged();
  }
  SetColour(kColourText, c.r, c.g, c.b);
}

}  // namespace

ViewerInputState& ViewerInput() { return g_input; }
void ResetViewerInputState() { g_input = ViewerInputState{}; }

// Writes command only on a hit. The two hot fields are tested last and override a button.
bool HitButton(bool left, ViewerCommand& command) {
  const PointerState& p = Pointer();
  const uint16_t x = p.PointerX, y = p.PointerY;
  bool hit = false;
  for (int n = 1; n <= kButtonCount; ++n) {
    // A pressed button takes no clicks.
    if (p.ButtonPressed[n - 1]) continue;
    const ButtonRect& r = ButtonTable[static_cast<size_t>(n - 1)];
    // The left and top borders are outside, so a point on an edge shared by two rectangles matches
    // only one.
    if (x > r.x1 && x <= r.x2 && y > r.y1 && y <= r.y2) {
      command = ButtonCommand(n, left);
      hit = true;
      break;
    }
  }
  if (Viewer().PageCount > 1 && InBox(x, y, 545, 71, 601, 87)) command = {'U', 0}, hit = true;
  if (InBox(x, y, 30, 66, 510, 86)) command = {'K', 0}, hit = true;
  return hit;
}

bool HoverLink() {
  ViewerState& v = Viewer();
  if (!g_input.HoverEnabled || v.LinkCount == 0) return false;
  const uint16_t x = Pointer().PointerX, y = Pointer().PointerY;
  const uint8_t old = v.SelectedLink;
  bool on_link = false;
  // Ends once the selection has changed. The link already selected sets on_link without ending the
  // loop and needs no redraw.
  for (int i = 1; i <= v.LinkCount && v.SelectedLink == old; ++i) {
    const LinkEntry& l = v.PageLinks[static_cast<size_t>(i)];
    if (x >= CellX(l.startColumn) && x <= CellX(l.endColumn) && y >= CellY(l.startRow) &&
        y <= 116 + 16 * l.endRow) {
      on_link = true;
      v.SelectedLink = static_cast<uint8_t>(i);
    }
  }
  if (v.SelectedLink != old) {
    DrawLink(old, false);
    DrawLink(v.SelectedLink, true);
  }
  return on_link;
}

void DrawLink(uint8_t n, bool selected) {
  const ViewerState& v = Viewer();
  if (n < 1 || n > v.LinkCount) return;
  const LinkEntry& l = v.PageLinks[n];
  HidePointer();
  DrawText(CellX(l.startColumn), CellY(l.startRow), kColourLink, selected ? kColourLinkBack : 0, l.text);
  // Every plain drawing is followed by the selection of another link.
  if (selected) pc::LayerSelectLink(n);
  ShowPointer();
}

ViewerCommand WaitViewerInput() {
  ViewerState& v = Viewer();
  if (v.LinkCount > 0) DrawLink(v.SelectedLink, true);
  for (;;) {
    const ViewerCommand raw = WaitRawCommand();
    // Down on the last link, or on a page without links, turns the page. With 3 links, Down on
    // link 2 selects link 3, and the next Down returns PgDn. Up mirrors this at link 1.
    if (raw.c == 0 && raw.s == scan::kDown) {
      if (v.LinkCount > 0 && v.SelectedLink < v.LinkCount) {
        MoveSelection(1);
        continue;
      }
      return {0, scan::kPgDn};
    }
    if (raw.c == 0 && raw.s == scan::kUp) {
      if (v.LinkCount > 0 && v.SelectedLink > 1) {
        MoveSelection(-1);
        continue;
      }
      return {0, scan::kPgUp};
    }
    if (raw.c == 0) return raw;
    if (raw.c == '[' || raw.c == ']') {
      ChangeBrightness(raw.c == ']');
      continue;
    }
    return {raw.c, 0};
  }
}

}  // namespace vk
