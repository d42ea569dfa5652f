// Article export: IMPRESUM.TXT's stored bytes, then the article's text
// without its title line and markup, and its pictures beside it.
#include "reader/export.h"

#include <algorithm>

#include "archive/archive.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "reader/page.h"

namespace vk {

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kQuote = '"';
constexpr uint8_t kApostrophe = '\'';

// A file written by the export; it is closed on every way out, so a
// failure only reports and ends the run.
class OutputFile {
 public:
  explicit OutputFile(const PString& name) : name_(name) {
    const int err = pc::DosCreate(name_, handle_);
    if (err != 0) IoFailure(kIoCreate, name_, err);
    open_ = true;
  }
  ~OutputFile() {
    if (open_) pc::DosClose(handle_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void Write(const void* bytes, int32_t count) {
    if (count <= 0) return;
    uint32_t written = 0;
    int err = pc::DosWrite(handle_, bytes, static_cast<uint32_t>(count), written);
    if (err == 0 && written != static_cast<uint32_t>(count)) err = pc::kDosWriteFault;
    if (err != 0) IoFailure(kIoWrite, name_, err);
  }
  void Close() {
    open_ = false;
    const int err = pc::DosClose(handle_);
    if (err != 0) IoFailure(kIoClose, name_, err);
  }

 private:
  PString name_;
  uint16_t handle_ = 0;
  bool open_ = false;
};

// Forward reading of CurrentEntry through the TextWindow.
struct EntryReader {
  int32_t size;
  int32_t entry_pos = 1;
  int32_t window_pos = 1;

  bool AtEnd() const { return entry_pos > size; }
  uint8_t Byte() const { return Archive().TextWindow[static_cast<size_t>(window_pos - 1)]; }
  void Advance() {
    ++entry_pos;
    ++window_pos;
    if (window_pos > WindowSize) SyncTextWindow(entry_pos, window_pos);
  }
};

}  // namespace

void ExportArticle(const PString& name) {
  ArchiveState& a = Archive();
  ViewerState& v = Viewer();
  OutputFile out(name);

  if (const uint16_t imp = FindEntry("IMPRESUM.TXT"); imp != 0) {
    const DirectoryEntry& row = Row(imp);
    ReadArchive(row.Offset, a.TextWindow.data(), WindowSize);
    out.Write(a.TextWindow.data(), std::clamp<int32_t>(row.Size, 0, WindowSize));
  }

  v.PictureCount = 0;
  const uint16_t r = FindEntry(name);
  if (r != 0) {
    a.CurrentEntry = r;
    LoadTextWindow();
    EntryReader in{Row(r).Size};

    // The title line goes to the title field, never into the text.
    while (!in.AtEnd() && in.Byte() != kCR) in.Advance();
    in.Advance();
    in.Advance();

    int32_t fill = 0;
    auto put = [&](uint8_t c) {
      a.TransferBuffer[static_cast<size_t>(fill++)] = c;
      if (fill == WindowSize) {
        out.Write(a.TransferBuffer.data(), fill);
        fill = 0;
      }
    };
    while (!in.AtEnd()) {
      const uint8_t c = in.Byte();
      if (c != MarkupEscape) {
        put(c);
        in.Advance();
        continue;
      }
      in.Advance();
      if (in.AtEnd()) break;
      const uint8_t n = in.Byte();
      if (n == MarkupEscape || (n >= '0' && n <= '5')) {
        in.Advance();
      } else if (n == kQuote) {
        // A picture: its name is kept for the extraction; the list holds
        // 20 names, further ones are dropped.
        const bool kept = v.PictureCount < kMaxPagePictures;
        PString picture;
        in.Advance();
        while (!in.AtEnd() && in.Byte() != kQuote) {
          if (picture.size() < 12) picture.push_back(static_cast<char>(UpcaseHu(in.Byte())));
          in.Advance();
        }
        in.Advance();
        if (kept) v.PagePictures[v.PictureCount++] = InlinePicture{picture, 0, 0};
      } else if (n == kApostrophe) {
        in.Advance();
        while (!in.AtEnd() && in.Byte() != kApostrophe) in.Advance();
        in.Advance();
      }
      // Any other byte after the escape is read again as text.
    }
    out.Write(a.TransferBuffer.data(), fill);

    for (int i = v.PictureCount; i >= 1; --i) ExtractEntry(v.PagePictures[static_cast<size_t>(i - 1)].name);
    v.PictureCount = 0;
  }
  out.Close();
}

void ExportAllArticles() {
  pc::ConsoleWrite("A cikkek kiment\x82se folyamatban...");
  const uint16_t rows = RowCount();
  for (uint16_t i = 1; i <= rows; ++i) {
    const PString name = Row(i).Name;
    const PString ext = ExtensionOf(name);
    if (ext == "TXT" && name != "SEARCH.TXT" && name != "IMPRESUM.TXT" && name != "BOOKMARK.TXT") {
      ExportArticle(name);
    } else if (ext == "PCX" && name.compare(0, 4, "GOMB") != 0) {
      ExtractEntry(name);
    }
    const uint32_t percent = (static_cast<uint32_t>(i) * 200u + rows) / (2u * rows);
    pc::ConsoleGotoXY(35, pc::ConsoleWhereY());
    pc::ConsoleWrite(IntText(percent) + "%");
  }
  pc::ConsoleWriteLine();
  throw pc::ProgramExit{0};
}

}  // namespace vk
