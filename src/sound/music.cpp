#include "sound/music.h"

#include <string>

#include "format/issue_names.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/soundlib/soundlib.h"
#include "session/session.h"

namespace vk {

namespace {

MusicState g_music;

// Tried in this order: an S3M header is recognised before a MOD one.
const pc::ModulePlayer* const ModulePlayers[2] = {&pc::kS3mPlayer, &pc::kModPlayer};

// One console line (at most 79 columns): the choice plays, but is not kept.
const char* const kSetupNotKept =
    "A hangbe\xA0ll\xA1t\xA0s nem maradt meg: a SOUND.CFG nem \xA1rhat\xA2, most ezzel sz\xA2l.";
const char* const kSetupCancelled = "Hangk\xA0rtya-be\xA0ll\xA1t\xA0s megszak\xA1tva...";

const pc::ModulePlayer* ChosenPlayer() {
  const int i = g_music.ChosenPlayer;
  return i >= 0 && i < 2 ? ModulePlayers[i] : nullptr;
}

// Ends the run after a library error. Exit code 1: the run failed. The
// library is closed by the run's guard while the exit unwinds.
[[noreturn]] void FatalSoundError(int code) {
  pc::SoundSetErrorHandler(nullptr);  // a failure from here on is not ours to report twice
  TextScreenExit(1, std::string("MIDAS Error: ") + pc::SoundErrorMessage(code));
}

void OnLibraryError(int code) { FatalSoundError(code); }
// Returns, so that the failed load returns its code to PlayModuleFile.
void KeepGoingAfterLoadError(int) {}

void Check(int code) {
  if (code != pc::kSoundOk) FatalSoundError(code);
}

// Keeps a file's attributes cleared while it is open and puts them back.
struct ClearedAttributes {
  std::string path;
  uint16_t saved = 0;
  bool changed = false;
  explicit ClearedAttributes(std::string p) : path(std::move(p)) {
    if (pc::DosGetAttributes(path, saved) == pc::kDosOk && pc::DosSetAttributes(path, 0) == pc::kDosOk)
      changed = true;
  }
  ~ClearedAttributes() {
    if (changed) pc::DosSetAttributes(path, saved);
  }
};

}  // namespace

MusicState& Music() { return g_music; }
void ResetMusicState() { g_music = MusicState{}; }

void InitSoundModule() {
  ResetMusicState();
  pc::SoundResetLibrary();
  pc::SoundSetErrorHandler(&OnLibraryError);
}

void DeleteSoundConfig() { pc::DosDelete("sound.cfg"); }

void SetUpSound() {
  if (!g_music.SoundEnabled) return;
  pc::SoundSetDefaults();
  int exists = 0;
  Check(pc::SoundFileExists(kSoundConfigName, &exists));
  // A file that is not the library's seven values in range is as good as
  // none: the dialog asks again instead of ending the run.
  if (exists && !pc::SoundConfigFileUsable("sound.cfg")) exists = 0;
  if (exists) {
    pc::SoundLoadConfig("sound.cfg");
  } else if (pc::SoundConfigDialog() == 0) {
    pc::ConsoleClear();
    pc::ConsoleWriteLine(ConsoleBanner);
    pc::ConsoleWriteLine();
    pc::ConsoleWriteLine(kSetupCancelled);
    throw pc::ProgramExit{0};  // the user's choice, not a failure
  } else {
    // A folder that takes no SOUND.CFG must not end every start at the
    // question: the music plays with the choice, which one line says was
    // not kept.
    pc::SoundSetErrorHandler(&KeepGoingAfterLoadError);
    const bool kept = pc::SoundSaveConfig(kSoundConfigName) == pc::kSoundOk;
    pc::SoundSetErrorHandler(&OnLibraryError);
    pc::ConsoleClear();
    pc::ConsoleWriteLine(ConsoleBanner);
    pc::ConsoleWriteLine();
    if (!kept) pc::ConsoleWriteLine(kSetupNotKept);
  }
  if (pc::SoundCurrentConfig().device == pc::kDeviceNoSound) g_music.SoundEnabled = false;
}

bool PlayModuleFile(std::string_view name) {
  if (!g_music.SoundEnabled) return false;
  const std::string path(name);  // zero-terminated for the library
  ClearedAttributes attributes(path);
  uint16_t file = 0;
  if (pc::DosOpen(path, pc::DosAccess::kRead, file) != pc::kDosOk) return false;
  struct CloseOnExit {
    uint16_t handle;
    ~CloseOnExit() { pc::DosClose(handle); }
  } close_file{file};

  void* header = nullptr;
  Check(pc::SoundAllocate(pc::kModuleHeaderBytes, &header));
  // Frees the header on an early end; the normal path frees it itself.
  struct FreeOnExit {
    void*& block;
    ~FreeOnExit() {
      if (block != nullptr) pc::SoundFree(block);
    }
  } free_header{header};
  int library_file = 0;
  int code = pc::SoundFileOpen(path.c_str(), &library_file);
  if (code == pc::kSoundOk) {
    code = pc::SoundFileRead(library_file, header, pc::kModuleHeaderBytes);
    const int closed = pc::SoundFileClose(library_file);
    if (code == pc::kSoundOk) code = closed;
  }
  // A file shorter than a module header is no module: the music stays off.
  const bool too_short = code == pc::kSoundEndOfFile;
  if (code != pc::kSoundOk && !too_short) FatalSoundError(code);

  g_music.ChosenPlayer = -1;
  for (int i = 0; i < 2 && g_music.ChosenPlayer < 0 && !too_short; ++i) {
    int recognised = 0;
    const int identify = ModulePlayers[i]->Identify(static_cast<const uint8_t*>(header), &recognised);
    if (identify != pc::kSoundOk) FatalSoundError(identify);
    if (recognised) g_music.ChosenPlayer = i;
  }
  code = pc::SoundFree(header);
  header = nullptr;
  if (code != pc::kSoundOk) {
    pc::ConsoleWriteLine("Ittahiba!!!");
    FatalSoundError(code);
  }
  // Neither player knows the file: no music, and the run goes on.
  if (g_music.ChosenPlayer < 0) return false;

  pc::SoundInit();
  int handle = 0;
  // A file a player recognised by its header can still be refused by the
  // library (damaged after the header): no music then either, and the
  // output opened for it is closed again.
  pc::SoundSetErrorHandler(&KeepGoingAfterLoadError);
  const int loaded = pc::SoundLoadModule(path.c_str(), ChosenPlayer(), &handle);
  pc::SoundSetErrorHandler(&OnLibraryError);
  if (loaded != pc::kSoundOk) {
    g_music.ChosenPlayer = -1;
    Check(pc::SoundClose());
    return false;
  }
  g_music.ModuleHandle = handle;
  pc::SoundPlayModule(handle);
  return true;
}

void SetMusicVolume(uint8_t volume) {
  if (!g_music.MusicLoaded || !g_music.SoundEnabled) return;
  const pc::ModulePlayer* player = ChosenPlayer();
  if (player == nullptr) return;
  Check(player->SetMasterVolume(volume > 64 ? 64 : volume));
}

void StopMusic() {
  if (!g_music.MusicLoaded || !g_music.SoundEnabled) return;
  if (!pc::SoundInitialised()) return;
  pc::SoundStopModule(g_music.ModuleHandle);
  pc::SoundFreeModule(g_music.ModuleHandle);
  g_music.ModuleHandle = 0;
  Check(pc::SoundClose());
}

void CloseSound() {
  pc::SoundSetErrorHandler(nullptr);
  pc::SoundClose();
  g_music.ModuleHandle = 0;
}

}  // namespace vk
