// Output and playback: the host's audio device, modules loaded into
// libopenmpt, and the mixing callback with the master volume.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/soundlib/soundlib_state.h"

namespace pc {

using soundlib::Fail;
using soundlib::Lib;

namespace {

constexpr uint32_t kLargestModuleBytes = 32u << 20;
constexpr const char* kNoOutputNotice = "Nincs hangkimenet, a zene kikapcsolva.";
// "The chosen sound output (NAME) is not there, the default one plays."
constexpr const char* kNamedOutputMissing = "A v\xA0lasztott hangkimenet nincs meg: ";
constexpr const char* kDefaultPlays = " - az alap\x82rtelmezett sz\xA2l.";

// About 42 ms of sound a buffer: the audio thread wakes some 24 times a
// second, and a volume change is in the next buffer, heard well within 60 ms
// of the key.
int BufferFramesFor(int rate_hz) {
  const int frames = std::clamp(rate_hz, 8000, 96000) / 24;
  return (frames + 63) / 64 * 64;
}

// About a second of sound is mixed ahead in one stretch: the module
// library then runs once a second with its tables warm, where a call for
// every 42 ms buffer would find them cold each time and cost twice as much.
size_t AheadFramesFor(int rate_hz, int buffer_frames) {
  return static_cast<size_t>(std::max(std::clamp(rate_hz, 8000, 96000), buffer_frames));
}

void DropMixedAhead(soundlib::LibraryState& lib) { lib.ahead_frames = lib.ahead_next = 0; }

// Mixes the next stretch of the module at full volume; false when the
// module gave nothing.
bool MixAhead(soundlib::LibraryState& lib, openmpt_module* module) {
  // Choosing a resampler other than its default makes the library build its
  // tables for the module, 5–20 ms; here that is on the audio thread, at the
  // module's first stretch, not in the load on the program's start-up path.
  // Setting it again once it is set costs nothing.
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  kMixInterpolationTaps);
  const size_t capacity = lib.ahead.size() / 2;
  size_t done = 0;
  if (lib.mono) {
    done = openmpt_module_read_mono(module, lib.granted.rate_hz, capacity, lib.mono_scratch.data());
    for (size_t i = 0; i < done; ++i) lib.ahead[2 * i] = lib.ahead[2 * i + 1] = lib.mono_scratch[i];
  } else {
    done = openmpt_module_read_interleaved_stereo(module, lib.granted.rate_hz, capacity, lib.ahead.data());
  }
  lib.ahead_frames = done;
  lib.ahead_next = 0;
  return done > 0;
}

// to = from * volume / 64, rounded toward zero as the division is. In
// blocks of eight so that it stays in vector registers at -O2 too.
void ScaleSamples(const int16_t* __restrict from, int16_t* __restrict to, size_t count, int volume) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) to[i + k] = static_cast<int16_t>(from[i + k] * volume / 64);
  }
  for (; i < count; ++i) to[i] = static_cast<int16_t>(from[i] * volume / 64);
}

// Fills an interleaved stereo buffer from the sound mixed ahead, with the
// master volume applied. Runs in the audio thread with the device locked;
// it never throws and never waits.
void MixInto(int16_t* samples, int frames) {
  soundlib::LibraryState& lib = Lib();
  if (frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * 2;
  openmpt_module* module = lib.playing;
  const bool prepared =
      lib.ahead.size() >= 2 && (!lib.mono || lib.mono_scratch.size() >= lib.ahead.size() / 2);
  if (module == nullptr || lib.granted.rate_hz <= 0 || !prepared) {
    DropMixedAhead(lib);
    std::fill(samples, samples + count, int16_t{0});
    return;
  }
  const int volume = lib.host_applies_volume ? 64 : lib.master_volume.load(std::memory_order_relaxed);
  size_t done = 0;  // samples, not frames
  while (done < count) {
    if (lib.ahead_next == lib.ahead_frames && !MixAhead(lib, module)) break;
    const size_t take = std::min(count - done, 2 * (lib.ahead_frames - lib.ahead_next));
    const int16_t* from = lib.ahead.data() + 2 * lib.ahead_next;
    if (volume >= 64)
      std::copy(from, from + take, samples + done);
    else
      ScaleSamples(from, samples + done, take, volume);
    done += take;
    lib.ahead_next += take / 2;
  }
  std::fill(samples + done, samples + count, int16_t{0});
}

void MixCallback(void*, int16_t* samples, int frames) {
  try {
    MixInto(samples, frames);
  } catch (...) {
    std::fill(samples, samples + static_cast<size_t>(frames) * 2, int16_t{0});
  }
}

// Library calls made while the callback may be running.
struct AudioLock {
  bool held;
  AudioLock() : held(Lib().initialised && !Lib().silent) {
    if (held) TheHost().LockAudio();
  }
  ~AudioLock() {
    if (held) TheHost().UnlockAudio();
  }
};

}  // namespace

int SoundInit() {
  soundlib::LibraryState& lib = Lib();
  if (lib.initialised) return Fail(kSoundAlreadyInitialised);
  int device = lib.config.device < 0 ? static_cast<int>(kDeviceSoundBlaster) : lib.config.device;
  if (device >= kSoundDeviceCount) return Fail(kSoundInvalidConfig);
  lib.mono = lib.config.output_mode == kOutputMono;
  lib.silent = true;
  lib.granted = AudioSpec{};
  if (device != kDeviceNoSound) {
    AudioSpec audio_format;
    audio_format.rate_hz = lib.config.mixing_rate > 0 ? lib.config.mixing_rate : 44100;
    audio_format.channels = 2;
    audio_format.buffer_frames = BufferFramesFor(audio_format.rate_hz);
    audio_format.output_name = lib.output_name;
    if (TheHost().OpenAudio(audio_format, MixCallback, nullptr) && audio_format.rate_hz > 0 &&
        audio_format.channels == 2) {
      lib.silent = false;
      if (!audio_format.output_found && !lib.output_notice_written) {
        ConsoleWriteLineAndNotice(kNamedOutputMissing + soundlib::OutputNameForText(lib.output_name) +
                                  kDefaultPlays);
        lib.output_notice_written = true;
      }
      lib.granted = audio_format;
      const size_t ahead = AheadFramesFor(audio_format.rate_hz, audio_format.buffer_frames);
      lib.ahead.assign(2 * ahead, 0);
      if (lib.mono) lib.mono_scratch.assign(ahead, 0);
      DropMixedAhead(lib);
    } else if (!lib.output_notice_written) {
      // Not the user's fault: the run goes on as with the No Sound device.
      ConsoleWriteLineAndNotice(kNoOutputNotice);
      lib.output_notice_written = true;
    }
  }
  lib.initialised = true;
  if (!lib.silent) TheHost().PauseAudio(false);
  return kSoundOk;
}

int SoundLoadModule(const char* name, const ModulePlayer* player, int* handle) {
  soundlib::LibraryState& lib = Lib();
  if (name == nullptr || player == nullptr || handle == nullptr) return Fail(kSoundInvalidArgument);
  if (!lib.initialised) return Fail(kSoundNotInitialised);
  uint16_t dos = 0;
  if (DosOpen(name, DosAccess::kRead, dos) != kDosOk) return Fail(kSoundFileOpen);
  uint32_t size = 0;
  std::vector<uint8_t> bytes;
  int error = kSoundOk;
  if (DosFileSize(dos, size) != kDosOk) {
    error = kSoundFileRead;
  } else if (size < kModuleHeaderBytes || size > kLargestModuleBytes) {
    error = kSoundInvalidModule;
  } else {
    bytes.resize(size);
    uint32_t got = 0;
    if (DosRead(dos, bytes.data(), size, got) != kDosOk)
      error = kSoundFileRead;
    else if (got != size)
      error = kSoundEndOfFile;
  }
  if (DosClose(dos) != kDosOk && error == kSoundOk) error = kSoundFileClose;
  if (error != kSoundOk) return Fail(error);
  // The player must know the file: the module library itself would take
  // many other formats.
  int recognised = 0;
  if (player->Identify(bytes.data(), &recognised) != kSoundOk || !recognised)
    return Fail(kSoundInvalidModule);

  openmpt_module* module = nullptr;
  {
    AudioLock lock;  // every call into the module library holds the device
    module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module != nullptr) {
      openmpt_module_set_repeat_count(module, -1);  // background music loops
      openmpt_module_ctl_set_integer(module, "dither", 0);
    }
  }
  if (module == nullptr) return Fail(kSoundInvalidModule);
  *handle = lib.next_handle++;
  lib.modules[*handle] = soundlib::LoadedModule{module, player};
  return kSoundOk;
}

int SoundPlayModule(int handle) {
  soundlib::LibraryState& lib = Lib();
  auto it = lib.modules.find(handle);
  if (!lib.initialised) return Fail(kSoundNotInitialised);
  if (it == lib.modules.end()) return Fail(kSoundInvalidHandle);
  AudioLock lock;
  openmpt_module_set_position_seconds(it->second.module, 0.0);
  lib.playing = it->second.module;
  DropMixedAhead(lib);
  return kSoundOk;
}

int SoundStopModule(int handle) {
  soundlib::LibraryState& lib = Lib();
  auto it = lib.modules.find(handle);
  if (it == lib.modules.end()) return Fail(kSoundInvalidHandle);
  AudioLock lock;
  if (lib.playing == it->second.module) {
    lib.playing = nullptr;
    DropMixedAhead(lib);
  }
  return kSoundOk;
}

int SoundFreeModule(int handle) {
  soundlib::LibraryState& lib = Lib();
  auto it = lib.modules.find(handle);
  if (it == lib.modules.end()) return Fail(kSoundInvalidHandle);
  {
    AudioLock lock;
    if (lib.playing == it->second.module) {
      lib.playing = nullptr;
      DropMixedAhead(lib);
    }
    openmpt_module_destroy(it->second.module);
  }
  lib.modules.erase(it);
  return kSoundOk;
}

int SoundClose() {
  soundlib::LibraryState& lib = Lib();
  if (!lib.initialised) return kSoundOk;
  {
    AudioLock lock;
    lib.playing = nullptr;
  }
  if (!lib.silent) TheHost().CloseAudio();  // the callback has stopped for good
  for (auto& [handle, loaded] : lib.modules) openmpt_module_destroy(loaded.module);
  lib.modules.clear();
  lib.initialised = false;
  lib.silent = false;
  lib.granted = AudioSpec{};
  lib.ahead.clear();
  lib.mono_scratch.clear();
  DropMixedAhead(lib);
  return kSoundOk;
}

bool SoundInitialised() { return Lib().initialised; }
bool SoundPlaying() { return Lib().playing != nullptr; }
int SoundMasterVolume() { return Lib().master_volume.load(std::memory_order_relaxed); }
void SoundHostAppliesVolume(bool yes) { Lib().host_applies_volume = yes; }
int SoundOutputRateHz() { return Lib().initialised && !Lib().silent ? Lib().granted.rate_hz : 0; }
bool SoundOutputSilent() { return Lib().initialised && Lib().silent; }

void SoundMixForTest(int16_t* samples, int frames) {
  AudioLock lock;
  MixCallback(nullptr, samples, frames);
}

void SoundResetLibrary() {
  soundlib::LibraryState& lib = Lib();
  SoundClose();
  for (auto& [handle, dos] : lib.files) DosClose(dos);
  lib.files.clear();
  lib.blocks.clear();
  lib.config = SoundConfig{};
  lib.output_name.clear();
  lib.handler = nullptr;
  lib.output_notice_written = false;
  lib.mono = false;
  lib.next_handle = 1;
  lib.next_file = 1;
  lib.master_volume.store(64);
  lib.host_applies_volume = false;
}

}  // namespace pc
