#include "shell/shell.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "anim/fli.h"
#include "archive/archive.h"
#include "archive/xms_cache.h"
#include "format/issue_names.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "graphics/transition.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "reader/export.h"
#include "reader/options.h"
#include "reader/page.h"
#include "reader/search.h"
#include "reader/viewer.h"
#include "reader/viewer_input.h"
#include "session/address.h"
#include "session/history.h"
#include "session/program_options.h"
#include "session/session.h"
#include "session/settings.h"
#include "sound/music.h"

namespace vk {

namespace {

// Exit code of a reader that finds its issue open in another reader.
constexpr int kIssueInUseExitCode = 75;

// Console lines of our own (the text screen shows code page 852).
constexpr const char* kIssueInUse =
    "A VORNIKAL #14 m\xA0r nyitva van: ezt a sz\xA0mot egy m\xA0sik olvas\xA2 "
    "haszn\xA0lja.";
constexpr const char* kDataFileUnreadable = "HIBA: A .DAT file megvan, de nem olvashat\xA2!";
// The results and bookmark pages are made in memory; the bookmarks
// themselves are saved in the settings file as in every other mode.
constexpr const char* kReadOnlyDataFile =
    "A .DAT file csak olvashat\xA2: a tal\xA0lati \x82s a k\x94nyvjelz\x8Blap a "
    "mem\xA2ri\xA0"
    "ban k\x82sz\x81l.";

// Opens the data file (start-up step 7); a file that cannot be opened ends
// the run with error 3, saying whether it is missing or unreadable, and
// where it was looked for.
void OpenIssueData() {
  DataFileOpening how{};
  if (OpenDataFile(&how)) return;
  switch (how) {
    case DataFileOpening::kReadWrite:
    case DataFileOpening::kReadOnly:
    case DataFileOpening::kUnreadable: pc::ConsoleWriteLine(kDataFileUnreadable); break;
    case DataFileOpening::kMissing:
      pc::ConsoleWriteLine(ErrorMessage(3));
      pc::ConsoleWriteLine("Itt kerestem: " + pc::DosCurrentDirectory() +
                           " - a dem\xA2 sz\xA0mhoz: sh scripts/run-reader.sh");
      break;
  }
  throw pc::ProgramExit{3};
}

void AllocateBuffers() {
  ArchiveState& a = Archive();
  // Transfer buffer first, then the text window; each needs more than
  // 30000 bytes in the largest free block.
  for (int i = 0; i < 2; ++i) {
    if (pc::DosLargestFreeBlock() <= static_cast<uint32_t>(WindowSize)) ErrorExit(2);
    if (!pc::DosAllocate(WindowSize)) ErrorExit(2);
    if (i == 1) a.BuffersAllocated = true;
  }
}

void ReleaseBuffers() {
  ArchiveState& a = Archive();
  if (!a.BuffersAllocated) return;
  pc::DosRelease(WindowSize);
  pc::DosRelease(WindowSize);
  a.BuffersAllocated = false;
}

// How a run ends early: a throw site (ErrorExit, IoFailure, a fatal sound
// error, a cancelled sound set-up, KIMENT's end) only writes its message and
// throws pc::ProgramExit. The guards below hold what the run has taken and
// give it back while the exit unwinds, on every way out of RunReader: the
// data file closed with its attributes back, the XMS block freed, the two
// buffers released, the sound library closed, the issue unlocked, in this
// order. After a normal shutdown they find nothing left to give back.
struct DataFileGuard {
  ~DataFileGuard() { ReleaseDataFile(); }
};
struct XmsGuard {
  ~XmsGuard() { ReleaseXms(); }
};
struct BuffersGuard {
  ~BuffersGuard() { ReleaseBuffers(); }
};
struct SoundGuard {
  ~SoundGuard() { CloseSound(); }
};
struct IssueLockGuard {
  ~IssueLockGuard() { UnlockIssue(); }
};
// Declared in reverse, so that they are given back in the order above.
struct RunGuards {
  IssueLockGuard issue_lock;
  SoundGuard sound;
  BuffersGuard buffers;
  XmsGuard xms;
  DataFileGuard data_file;
};

void StartUp() {
  // Every state is as ResetProgram left it: the main menu's first page
  // ahead, an empty History, sound, XMS and animations allowed.
  InitSoundModule();
  SessionState& s = Session();
  pc::DosSetBreakCheck(false);

  // Before any switch acts on a file: a second reader of the same issue
  // touches nothing.
  if (!LockIssue()) {
    pc::ConsoleWriteLine(kIssueInUse);
    throw pc::ProgramExit{kIssueInUseExitCode};
  }
  pc::DosRemoveLeftovers();

  if (!pc::DosArgs().empty()) {
    if (HasSwitch(Switch::kNoSound)) Music().SoundEnabled = false;
    if (HasSwitch(Switch::kNoXms)) s.XmsAllowed = false;
    if (HasSwitch(Switch::kSetup)) DeleteSoundConfig();
    if (HasSwitch(Switch::kExport)) s.ExportRequested = true;
    if (HasSwitch(Switch::kNoAnim)) s.AnimationsEnabled = false;
  }

  if (!DetectVesa()) ErrorExit(5);
  pc::ConsoleWriteLine(ConsoleBanner);
  pc::ConsoleWriteLine();

  OpenIssueData();
  if (!Archive().DataFileReadOnly && !LockIssueForWriting()) {
    pc::ConsoleWriteLine(kIssueInUse);
    throw pc::ProgramExit{kIssueInUseExitCode};
  }
  // A data file that does not belong to the directory is never read,
  // written or cut.
  if (!DataFileMatchesDirectory()) ErrorExit(1);
  AllocateBuffers();

  if (s.ExportRequested) {
    ExportAllArticles();
    throw pc::ProgramExit{0};
  }
  if (TheProgramOptions().export_issue) {
    SetGraphicsMode();
    ShowScreenPicture(kBackdropPicture);
    throw pc::ProgramExit{TheProgramOptions().export_issue()};
  }

  SetUpSound();
  auto& music = Music();
  if (music.SoundEnabled) {
    music.MusicLoaded = PlayModuleFile(kOpeningModule);
    music.MusicVolume = 63;
    SetMusicVolume(63);
  }

  UploadToXms(s.XmsAllowed);
  if (Archive().DataFileReadOnly && !Archive().XmsMode && !pc::Dos().read_only) {
    pc::ConsoleWriteLine(kReadOnlyDataFile);
  }
  ReadSettings();

  SetGraphicsMode();
  Input().MousePresent = MouseReset();
  ShowScreenPicture(kLogoPicture);
  ParticleTransition(254, true, 10);
  if (s.AnimationsEnabled) PlayAnimation(kOpeningAnimation);
  ShowScreenPicture(kBackdropPicture);

  if (Input().MousePresent) MouseSetRange(0, 0, 625, 470);
  ShowPointer();
}

// The place an address names, opened once the start is over, with the
// main menu below it in the history so that Backspace leads there. An
// address that names no article opens the main menu, a page past the end
// the last page, page 0 the first; each says so in one line.
void OpenAddressedPlace(std::string_view text) {
  const std::optional<Address> address = ParseAddress(text);
  if (!address) {
    pc::ConsoleNote("A megnyitandó cím nem NÉV:OLDAL alakú (például FOMENU.TXT:1): a főmenü nyílik meg.");
    return;
  }
  const uint16_t r = FindEntry(address->name);
  if (r == 0 || KindOfEntry(address->name) != EntryKind::kText) {
    pc::ConsoleNote("Nincs ilyen cikk a számban: " + address->name + "; a főmenü nyílik meg.");
    return;
  }
  const uint16_t pages = std::max<uint16_t>(Row(r).Pages, 1);
  uint32_t page = address->page == 0 ? 1 : address->page;
  if (address->page == 0 && text.find(':') != std::string_view::npos) {
    pc::ConsoleNote("Az oldalak 1-től számozódnak: " + address->name +
                    " első oldala nyílik meg.");
  } else if (page > pages) {
    pc::ConsoleNote(address->name + " csak " + std::to_string(pages) + " oldalas: az utolsó oldala nyílik meg.");
    page = pages;
  }
  if (address->name != kMainMenuPage) PushHistory(Place{kMainMenuPage, 0, 0});
  Session().Current = Place{address->name, static_cast<uint16_t>(page), 0};
}

// Text mode, then KILEP.TXT of the issue, or the banner and the motto.
void ShowQuitScreen() {
  SetTextMode();
  pc::ConsoleTextColour(7);
  pc::ConsoleTextBackground(0);
  const uint16_t r = FindEntry(kQuitPage);
  if (r != 0) {
    ArchiveState& a = Archive();
    const int32_t size = std::clamp<int32_t>(Row(r).Size, 0, WindowSize);
    const int32_t got = ReadArchive(Row(r).Offset, a.TextWindow.data(), size);
    pc::ConsoleWrite(std::string_view(reinterpret_cast<const char*>(a.TextWindow.data()),
                                      static_cast<size_t>(std::max<int32_t>(got, 0))));
    return;
  }
  pc::ConsoleWriteLine(ConsoleBanner);
  pc::ConsoleWriteLine();
  pc::ConsoleWriteLine("Az igazs\xA0g felismer\x82s\x82hez n\x82ha ink\xA0"
                       "bb b\xA0tors\xA0g kell, nem "
                       "l\xA0ng\x82sz...");
}

// Everything after the main loop. A closed window skips the closing
// animation; the rest runs as at a normal end.
void ShutDown(bool closing_animation) {
  auto& music = Music();
  if (closing_animation && Session().AnimationsEnabled) {
    try {
      PlayAnimation(kClosingAnimation);
    } catch (const pc::QuitSignal&) {
    }
  }
  if (music.MusicLoaded && music.SoundEnabled && music.MusicVolume >= 1) {
    for (int v = music.MusicVolume; v >= 1; --v) {
      SetMusicVolume(static_cast<uint8_t>(v));
      pc::DelayMs(10);
    }
  }
  StopMusic();
  ShowQuitScreen();
  CloseDataFile();
  ReleaseXms();
  ReleaseBuffers();
  WriteSettings();
  UnlockIssue();
  CloseSound();
}

// An end past start-up's XMS upload (an I/O error, a sound-library error)
// keeps the user's files as a normal end does: the data file cut back in
// disk mode, the settings of the session written. It runs before the
// guards give back what the run holds.
void KeepFilesAfterExit() {
  if (!Settings().Read) return;
  try {
    CloseDataFile();
  } catch (const pc::ProgramExit&) {
    // Its line is written; the settings are still worth keeping.
  }
  WriteSettings();
}

}  // namespace

void ResetProgram() {
  ResetArchiveState();
  ResetInputState();
  ResetScreenState();
  ResetPaletteState();
  ResetPointerState();
  ResetTransitionState();
  ResetSessionState();
  ResetHistoryState();
  ResetSettingsState();
  ResetMusicState();
  ResetViewerState();
  ResetViewerInputState();
  ResetSearchState();
  ResetOptionsState();
}

bool MainLoopPass() {
  SessionState& s = Session();
  auto& music = Music();
  const EntryKind kind = KindOfEntry(s.Current.Name);
  if (kind == EntryKind::kMusic) {
    StopMusic();
    music.MusicLoaded = PlayModuleFile(s.Current.Name);
    SetMusicVolume(music.MusicVolume);
    s.Next = PopHistory();
  } else if (kind == EntryKind::kText) {
    s.Next = ViewArticle(s.Current);
  } else if (kind == EntryKind::kPicture) {
    HidePointer();
    ViewPicture(s.Current.Name);
    ShowScreenPicture(kBackdropPicture);
    ClearButtons();
    s.Next = PopHistory();
    ShowPointer();
  } else {
    ExtractEntry(s.Current.Name);
    s.Next = PopHistory();
  }

  if (s.Next.Name == kOptionsTarget) {
    std::optional<Place> results = ShowOptions();
    s.Next = results ? std::move(*results) : PopHistory();
  }
  if (s.Next.Name == kExitTarget) {
    if (!ConfirmExit()) s.Next = PopHistory();
  }
  s.Current = s.Next;
  s.Current.Name = UpcaseHu(s.Next.Name);
  return s.Current.Name != kExitTarget;
}

int RunReader() {
  ResetProgram();
  try {
    RunGuards guards;
    try {
      bool closed = false;
      try {
        StartUp();
        if (!TheProgramOptions().open_address.empty()) OpenAddressedPlace(TheProgramOptions().open_address);
        while (MainLoopPass()) {
        }
      } catch (const pc::QuitSignal&) {
        closed = true;
      }
      ShutDown(!closed);
    } catch (const pc::ProgramExit&) {
      KeepFilesAfterExit();
      throw;
    }
    return 0;
  } catch (const pc::ProgramExit& exit) {
    return exit.code;
  }
}

}  // namespace vk
