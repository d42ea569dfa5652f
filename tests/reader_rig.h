// In-process rig for the reader: the graphics rig's emulated PC with a data
// file of hand-made text entries, every reader state reset, and helpers to
// open an entry at page 1 and to look at text cells on the screen.
#pragma once

#include <set>
#include <string>

#include "graphics_rig.h"
#include "reader/page.h"
#include "reader/viewer_input.h"
#include "session/history.h"
#include "session/settings.h"
#include "session/session.h"
#include "shell/shell.h"

namespace vktest {

class ReaderRig : public GraphicsRig {
 public:
  explicit ReaderRig(const std::string& script = "", bool mouse = true) : GraphicsRig(script, mouse) {
    ResetReaderStates();
  }
  // Tests that follow must not find a mouse, a music volume or a term of ours.
  ~ReaderRig() {
    ResetReaderStates();
    vk::ResetInputState();
    vk::ResetPointerState();
    vk::ResetPaletteState();
    vk::ResetMusicState();
  }
  static void ResetReaderStates() {
    vk::ResetViewerState();
    vk::ResetViewerInputState();
    vk::ResetHistoryState();
    vk::ResetSessionState();
    vk::ResetSettingsState();
  }

  void AddText(const std::string& name, const std::string& bytes, uint16_t pages = 1) {
    Add(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    pages_.push_back({name, pages});
  }
  void Bind() {
    GraphicsRig::Bind();
    for (const auto& [name, pages] : pages_) vk::Row(vk::FindEntry(name)).Pages = pages;
  }

  // Reads the title and renders page 1 of `name`, as the viewer does.
  static void Open(const std::string& name) {
    vk::ViewerState& v = vk::Viewer();
    vk::Archive().CurrentEntry = vk::FindEntry(name);
    vk::LoadTextWindow();
    v.EntryPos = 1;
    v.WindowPos = 1;
    v.TextColour = 100;
    v.HighlightCountdown = -1;
    vk::ReadTitle();
    vk::RenderPage();
  }

  // The colours other than 0 inside the text cell (row 1..18, column).
  static std::set<uint8_t> Ink(int row, int column) {
    std::set<uint8_t> ink;
    const int x0 = vk::CellX(column) - 1, y0 = vk::CellY(row) - 1;
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < x0 + 8 && x < 640; ++x)
        if (Pixel(x, y) != 0) ink.insert(Pixel(x, y));
    return ink;
  }
  // True when every pixel of the row's cells (columns 0..79, on screen) is 0.
  static bool RowErased(int row) {
    const int y0 = vk::CellY(row) - 1;
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = vk::CellX(0) - 1; x < 640; ++x)
        if (Pixel(x, y) != 0) return false;
    return true;
  }

 private:
  std::vector<std::pair<std::string, uint16_t>> pages_;
};

// Body lines "line 1", "line 2", ... each ended by CR LF.
inline std::string Lines(int count, int first = 1) {
  std::string s;
  for (int i = first; i < first + count; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

}  // namespace vktest
