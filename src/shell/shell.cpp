#include "shell/shell.h"

#include <utility>

#include "archive/archive.h"
#include "archive/xms_cache.h"
#include "graphics/screen.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "reader/export.h"
#include "reader/options.h"
#include "reader/viewer.h"
#include "shell/history.h"
#include "anim/fli.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/transition.h"
#include "reader/page.h"
#include "sound/music.h"
#include "shell/settings.h"

namespace vk {

const char* const ConsoleBanner = "VORNIKAL #14 * Az igazs\xA0g oda\xA0t van... * (c) 2026 a VK14 csapat";

ShellState& Shell() {
  static ShellState state;
  return state;
}

void ResetShellState() { Shell() = ShellState{}; }

bool HasSwitch(std::string_view word) {
  for (const std::string& arg : pc::DosArgs()) {
    if (UpcaseHu(arg).find(word) != PString::npos) return true;
  }
  return false;
}

const char* ErrorMessage(uint8_t code) {
  switch (code) {
    case 1: return "Hiba a DAT file-ban!";
    case 2: return "HIBA: Nincs el\x82g mem\xA2ria! (\x97gy 250K kellene...)";
    case 3: return "HIBA: Hi\xA0nyzik a .DAT file!";
    case 5: return "HIBA: Nem tal\xA0ltam VESA SVGA-t (T\x94lts be egy drivert, pl. UNIVBE)";
    case 6: return "HIBA: Nincs el\x82g mem\xA2ria (500K kellene, vagy NOSOUND opci\xA2!)";
    case 99: return "EZ A R\x90SZ M\x90G NINCS BEFEJEZVE!";
    default: return "";
  }
}

void ErrorExit(uint8_t code) {
  const char* message = ErrorMessage(code);
  if (*message != '\0') pc::ConsoleWriteLine(message);
  ReleaseXms();
  throw pc::ProgramExit{code};
}

namespace {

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

void StartUp() {
  InitSoundModule();
  ClearButtons();
  ResetBank();

  ShellState& s = Shell();
  Music().SoundEnabled = true;
  s.XmsAllowed = true;
  s.AnimationsEnabled = true;
  Archive().XmsMode = false;

  pc::DosSetBreakCheck(false);
  SetPointerShape(1);
  Viewer().HighlightTerm.clear();

  if (!pc::DosArgs().empty()) {
    if (HasSwitch("NOSOUND")) Music().SoundEnabled = false;
    if (HasSwitch("NOXMS")) s.XmsAllowed = false;
    if (HasSwitch("SETUP")) DeleteSoundConfig();
    if (HasSwitch("KIMENT")) s.ExportRequested = true;
    if (HasSwitch("NOANIM")) s.AnimationsEnabled = false;
  }

  if (!DetectVesa()) ErrorExit(5);
  pc::ConsoleWriteLine(ConsoleBanner);
  pc::ConsoleWriteLine();

  if (!OpenDataFile()) ErrorExit(3);
  AllocateBuffers();

  if (s.ExportRequested) {
    ExportAllArticles();
    throw pc::ProgramExit{0};
  }

  SetUpSound();
  auto& music = Music();
  if (music.SoundEnabled) {
    music.MusicLoaded = PlayModuleFile("VK#14_01.MOD");
    music.MusicVolume = 63;
    SetMusicVolume(63);
  }

  UploadToXms(s.XmsAllowed);
  ReadSettings();

  SetGraphicsMode();
  Input().MousePresent = MouseReset();
  ShowScreenPicture("ZKLOGO.PCX");
  ParticleTransition(254, true, 10);
  if (s.AnimationsEnabled) PlayAnimation("URHAJO1.FLI");
  ShowScreenPicture("MENUKEP.PCX");

  History().Count = 0;
  s.CurrentTarget = UpcaseHu("FOMENU.TXT");
  s.TargetPage = 0;
  s.TargetLink = 0;
  if (Input().MousePresent) MouseSetRange(0, 0, 625, 470);
  ShowPointer();
}

// Everything after the main loop. A closed window skips the closing
// animation; the rest runs as at a normal end.
void ShutDown(bool closing_animation) {
  auto& music = Music();
  if (closing_animation && Shell().AnimationsEnabled) {
    try {
      PlayAnimation("URHAJO2.FLI");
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
  CloseSound();
}

// What an early end (error exit, I/O failure, sound error) leaves behind:
// the data file closed with its attributes back, the XMS block freed.
void CleanUpAfterExit() {
  ArchiveState& a = Archive();
  if (a.DataFileOpen) {
    a.DataFileOpen = false;
    pc::DosClose(a.DataFile);
    pc::DosSetAttributes(kDataFileName, a.DataFileAttributes);
  }
  ReleaseXms();
  ReleaseBuffers();
  CloseSound();
}

// An end past start-up's XMS upload (an I/O error, a sound-library error)
// keeps the user's files as a normal end does: the data file cut back in
// disk mode, the settings of the session written.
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

bool MainLoopPass() {
  ShellState& s = Shell();
  auto& music = Music();
  const PString ext = ExtensionOf(s.CurrentTarget);
  if (ext == "MOD" || ext == "S3M") {
    StopMusic();
    music.MusicLoaded = PlayModuleFile(s.CurrentTarget);
    SetMusicVolume(music.MusicVolume);
    PopHistory();
  } else if (ext == "TXT") {
    s.NextTarget = ViewArticle(s.CurrentTarget, s.TargetPage, s.TargetLink);
  } else if (ext == "PCX") {
    HidePointer();
    ViewPicture(s.CurrentTarget);
    ShowScreenPicture("MENUKEP.PCX");
    ClearButtons();
    PopHistory();
    ShowPointer();
  } else {
    ExtractEntry(s.CurrentTarget);
    PopHistory();
  }

  if (s.NextTarget == "_OPTIONS") {
    if (ShowOptions()) {
      s.NextTarget = "SEARCH.TXT";
      s.TargetPage = 0;
      s.TargetLink = 0;
    } else {
      PopHistory();
    }
  }
  if (s.NextTarget == "_EXIT") {
    if (!ConfirmExit()) PopHistory();
  }
  s.CurrentTarget = UpcaseHu(s.NextTarget);
  return s.CurrentTarget != "_EXIT";
}

int RunReader() {
  // A fresh run keeps the bound directory and resets everything else.
  ArchiveState& a = Archive();
  std::vector<DirectoryEntry> directory = std::move(a.IssueDirectory);
  const uint8_t key = a.ScrambleKey;
  ResetArchiveState();
  a.IssueDirectory = std::move(directory);
  a.ScrambleKey = key;
  ResetShellState();
  ResetHistoryState();
  ResetSettingsState();

  try {
    bool closed = false;
    try {
      StartUp();
      while (MainLoopPass()) {
      }
    } catch (const pc::QuitSignal&) {
      closed = true;
    }
    ShutDown(!closed);
    return 0;
  } catch (const pc::ProgramExit& exit) {
    KeepFilesAfterExit();
    CleanUpAfterExit();
    return exit.code;
  }
}

}  // namespace vk
