// Article export: IMPRESUM.TXT's stored bytes, then the article's text
// without its title line and markup, and its pictures beside it.
#include "reader/export.h"

#include <algorithm>
#include <set>
#include <string>

#include "archive/archive.h"
#include "format/issue_names.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "format/codepage.h"
#include "reader/page.h"
#include "session/program_options.h"

namespace vk {

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kQuote = '"';
constexpr uint8_t kApostrophe = '\'';

// A file of an export that could not be created or written, when the
// export reports it instead of ending the run.
struct OutputFailed {
  const char* operation;  // nullptr: the failure's line is written already
  int dos_error;
};

// The export's text file. With the host's UTF-8 choice, the magazine's bytes
// are written as UTF-8 and CR LF as LF (a CR split from its LF by two writes
// waits for the next one).
class OutputFile {
 public:
  OutputFile(const PString& name, ExportFailure on_failure) : name_(name), on_failure_(on_failure) {
    utf8_ = TheProgramOptions().export_utf8;
    if (ReservedFileName(name_)) Fail(kIoCreate, pc::kDosAccessDenied);
    const int err = pc::DosCreate(name_, handle_);
    if (err != 0) Fail(kIoCreate, err);
    open_ = true;
  }
  // Still open here only when a failure ends the export: a cut-off file
  // never takes the name.
  ~OutputFile() {
    if (open_) pc::DosAbandon(handle_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(const uint8_t* bytes, int32_t count) {
    if (count <= 0) return;
    if (!utf8_) {
      WriteBytes(bytes, static_cast<uint32_t>(count));
      return;
    }
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t c = bytes[i];
      if (pending_cr_ && c != kLF) text.push_back('\r');
      pending_cr_ = c == kCR;
      if (!pending_cr_) text += Utf8FromMagazine(std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  }
  void Close() {
    if (pending_cr_) {
      pending_cr_ = false;
      const uint8_t cr = kCR;
      WriteBytes(&cr, 1);
    }
    open_ = false;
    const int err = pc::DosClose(handle_);
    if (err != 0) Fail(kIoClose, err);
  }

 private:
  void WriteBytes(const uint8_t* bytes, uint32_t count) {
    if (count == 0) return;
    uint32_t written = 0;
    int err = pc::DosWrite(handle_, bytes, count, written);
    if (err == 0 && written != count) err = pc::kDosWriteFault;
    if (err != 0) {
      open_ = false;
      pc::DosClose(handle_);
      Fail(kIoWrite, err);
    }
  }
  [[noreturn]] void Fail(const char* operation, int err) {
    if (on_failure_ == ExportFailure::kEndRun) IoFailure(operation, name_, err);
    throw OutputFailed{operation, err};
  }

  PString name_;
  ExportFailure on_failure_;
  uint16_t handle_ = 0;
  bool open_ = false;
  bool utf8_ = false;
  bool pending_cr_ = false;
};

// "Ment\x82s sikertelen: <operation> - <file> (DOS hibak\xA2d: N)"
PString FailureLine(const char* operation, const PString& file, int dos_error) {
  return PString("Ment\x82s sikertelen: ") + operation + " - " + file +
         " (DOS hibak\xA2"
         "d: " +
         IntText(dos_error) + ")";
}

// The files the KIMENT run has written so far (upper-case names): a picture
// that several articles show, or that an article extracted before the
// run's own pass over the pictures reaches it, is written once. Null
// outside that run: the viewer's F2 writes its files every time.
std::set<PString>* g_written_this_run = nullptr;

// Whether the file still needs writing in this run; notes it as written.
bool FirstWrite(const PString& name) {
  return g_written_this_run == nullptr || g_written_this_run->insert(UpcaseHu(name)).second;
}

// A picture of the article beside its text. Under kReport a picture that
// cannot be written (its I/O line is out) stops the export, not the run.
void ExtractPicture(const PString& picture, ExportFailure on_failure) {
  if (!FirstWrite(picture)) return;
  if (on_failure == ExportFailure::kEndRun) {
    ExtractEntry(picture);
    return;
  }
  try {
    ExtractEntry(picture);
  } catch (const pc::ProgramExit& exit) {
    if (exit.code != kIoFailureExitCode) throw;
    throw OutputFailed{nullptr, 0};
  }
}

// Forward reading of CurrentEntry through the TextWindow.
// SyncTextWindow refills the same TextWindow, so its bytes stay where
// `window` points.
struct EntryReader {
  int32_t size;
  int32_t entry_pos = 1;
  int32_t window_pos = 1;
  const uint8_t* window = Archive().TextWindow.data();

  bool AtEnd() const { return entry_pos > size; }
  uint8_t Byte() const { return window[window_pos - 1]; }
  void Advance() {
    ++entry_pos;
    ++window_pos;
    if (window_pos > WindowSize) SyncTextWindow(entry_pos, window_pos);
  }
};

}  // namespace

namespace {

void WriteArticle(const PString& name, ExportFailure on_failure) {
  ArchiveState& a = Archive();
  ViewerState& v = Viewer();
  OutputFile out(name, on_failure);

  if (const uint16_t imp = FindEntry(kImpressumPage); imp != 0) {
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

    for (int i = v.PictureCount; i >= 1; --i) {
      ExtractPicture(v.PagePictures[static_cast<size_t>(i - 1)].name, on_failure);
    }
    v.PictureCount = 0;
  }
  out.Close();
}

}  // namespace

bool ExportArticle(const PString& name, ExportFailure on_failure) {
  try {
    WriteArticle(name, on_failure);
  } catch (const OutputFailed& failure) {
    Viewer().PictureCount = 0;
    if (failure.operation != nullptr)
      pc::ConsoleWriteLineAndNotice(FailureLine(failure.operation, name, failure.dos_error));
    else
      pc::ShowNotice("Ment\u00e9s sikertelen: " + Utf8FromMagazine(name));
    return false;
  }
  if (on_failure == ExportFailure::kReport) {
    pc::ConsoleNote("Kimentve: " + pc::DosAbsoluteHostPath(name));
    pc::ShowNotice("Kimentve: " + Utf8FromMagazine(name));
  }
  return true;
}

void ExportAllArticles() {
  // The whole run is one batch of new files: the folder is synced once at
  // its end, on every way out.
  std::set<PString> written;
  struct RunScope {
    explicit RunScope(std::set<PString>& names) {
      g_written_this_run = &names;
      pc::DosBeginBatch();
    }
    ~RunScope() {
      g_written_this_run = nullptr;
      pc::DosEndBatch();
    }
  } scope(written);
  pc::ConsoleWrite("A cikkek kiment\x82se folyamatban...");
  const uint16_t rows = RowCount();
  for (uint16_t i = 1; i <= rows; ++i) {
    const PString name = Row(i).Name;
    const EntryKind kind = KindOfEntry(name);
    if (kind == EntryKind::kText && name != kSearchPage && name != kImpressumPage && name != kBookmarkPage) {
      if (FirstWrite(name)) ExportArticle(name);
    } else if (kind == EntryKind::kPicture && !name.starts_with(kButtonPicturePrefix)) {
      if (FirstWrite(name)) ExtractEntry(name);
    }
    const uint32_t percent = (static_cast<uint32_t>(i) * 200u + rows) / (2u * rows);
    pc::ConsoleGotoXY(35, pc::ConsoleWhereY());
    pc::ConsoleWrite(IntText(percent) + "%");
  }
  pc::ConsoleWriteLine();
  throw pc::ProgramExit{0};
}

}  // namespace vk
