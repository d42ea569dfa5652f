// The sound library of the emulated PC: its configuration (SOUND.CFG), the
// set-up dialog, two module players with their identify test, playback
// into the host's audio output, master volume and error texts. Mixing is
// done by libopenmpt in the audio callback.
//
// Operations return an error code (kSoundOk = 0) unless noted. Loading and
// saving the configuration, initialising, loading, playing, stopping and
// freeing a module handle their own errors: they call the installed error
// handler (which does not return). Without a handler the library writes
// "MIDAS Error: " and the message and ends the run with exit code 1.
#pragma once

#include <cstdint>

namespace pc {

enum SoundError : int {
  kSoundOk = 0,
  kSoundUndefined = 1,
  kSoundOutOfMemory = 2,
  kSoundInvalidBlock = 3,
  kSoundFileOpen = 4,
  kSoundFileRead = 5,
  kSoundFileWrite = 6,
  kSoundFileClose = 7,
  kSoundEndOfFile = 8,
  kSoundInvalidModule = 9,
  kSoundInvalidConfig = 10,
  kSoundNotInitialised = 11,
  kSoundAlreadyInitialised = 12,
  kSoundInvalidHandle = 13,
  kSoundInvalidArgument = 14,
  kSoundErrorCount
};

// The devices of the table. 0..3 play through the host's audio output: the
// n-th of the machine's outputs (Host::AudioOutputs, 0 the default one; a
// number past the list plays through the default).
enum SoundDevice : int {
  kDeviceGravis = 0,
  kDeviceProAudio = 1,
  kDeviceWindowsSound = 2,
  kDeviceSoundBlaster = 3,
  kDeviceNoSound = 4,
  kSoundDeviceCount = 5
};

// The module library's resampler: a 4-tap cubic spline. It keeps the
// treble of the 8-tap sinc within a few percent at a quarter less mixing
// time, which is most of what an idle reader with music costs.
inline constexpr int kMixInterpolationTaps = 4;

// Output modes as stored in the configuration.
inline constexpr int16_t kOutputAuto = 0;
inline constexpr int16_t kOutputMono = 4;
inline constexpr int16_t kOutputStereo = 8;

// The seven values of SOUND.CFG, in file order (little-endian signed 16-bit).
struct SoundConfig {
  int16_t device = -1;     // -1 = detect
  int16_t card_type = -1;  // -1 = detect (also port, IRQ, DMA)
  int16_t port = -1;
  int16_t irq = -1;
  int16_t dma = -1;
  // Stored as a 16-bit word like the rest; 44100 and 48000 read as
  // negative when taken as signed, so the rate is kept unsigned.
  uint16_t mixing_rate = 44100;
  int16_t output_mode = kOutputAuto;
};
inline constexpr int kSoundConfigBytes = 14;

struct ModulePlayer {
  const char* name;
  // Given the first kModuleHeaderBytes of a file: does this player know it?
  int (*Identify)(const uint8_t* header, int* recognised);
  // Master volume 0..64 of the playing module.
  int (*SetMasterVolume)(int volume);
};
inline constexpr uint32_t kModuleHeaderBytes = 1084;

extern const ModulePlayer kS3mPlayer;  // "SCRM" at offset 44
extern const ModulePlayer kModPlayer;  // four-channel signature at offset 1080

using SoundErrorHandler = void (*)(int code);

// 1. Defaults: every hardware item to be detected, 44100 Hz, mode 0.
void SoundSetDefaults();
// 2. Whether a file exists.
int SoundFileExists(const char* name, int* exists);
// 3. The configuration file.
int SoundLoadConfig(const char* name);
int SoundSaveConfig(const char* name);
// 4. The set-up dialog on the text screen: 1 confirmed, 0 cancelled. It
// asks for the sound output and the mixing rate and sets the other values
// to their defaults; it writes one line on standard output saying that it
// waits.
int SoundConfigDialog();
// Whether a file holds a configuration the library can use: exactly the
// seven values, each in its range.
bool SoundConfigFileUsable(const char* name);
// 5. Memory blocks.
int SoundAllocate(uint32_t bytes, void** block);
int SoundFree(void* block);
// 6. Files for reading. A read that finds fewer bytes gives kSoundEndOfFile.
int SoundFileOpen(const char* name, int* handle);
int SoundFileRead(int handle, void* destination, uint32_t bytes);
int SoundFileClose(int handle);
// 8. Opens the sound output of the configured device.
int SoundInit();
// 9. Loads a module file with a player; the handle is > 0.
int SoundLoadModule(const char* name, const ModulePlayer* player, int* handle);
// 10. Playback of a loaded module (endless repeat).
int SoundPlayModule(int handle);
int SoundStopModule(int handle);
int SoundFreeModule(int handle);
// 12. Stops playback and releases the output. Closing a closed library is
// not an error.
int SoundClose();
// 13. The message text of an error code.
const char* SoundErrorMessage(int code);

void SoundSetErrorHandler(SoundErrorHandler handler);

// Library state, for the program's start and for tests.
SoundConfig& SoundCurrentConfig();
bool SoundInitialised();
bool SoundPlaying();      // a module is being mixed
int SoundMasterVolume();  // 0..64
// For a host that applies the master volume itself as the sound goes out
// (one that holds its frames well ahead of the ear): the callback then
// hands the sound out at full volume. Set in OpenAudio; reset with the
// library.
void SoundHostAppliesVolume(bool yes);
int SoundOutputRateHz();   // as granted by the host, 0 when not open
bool SoundOutputSilent();  // initialised without a usable output
// Back to the power-on state (closes the library first).
void SoundResetLibrary();

// Mixes into an interleaved stereo buffer as the audio callback does
// (benchmarks and tests call it directly on a library opened with no host
// output).
void SoundMixForTest(int16_t* samples, int frames);

}  // namespace pc
