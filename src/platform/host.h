// The edge of the emulated PC: the one interface in the code. The SDL host
// is the reader's window, the headless host runs tests and replays. The
// devices of the emulated PC call it; the program never does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Called from the audio thread to fill an interleaved signed 16-bit buffer.
using AudioCallback = void (*)(void* user, int16_t* samples, int frames);

struct AudioSpec {
  int rate_hz = 44100;
  int channels = 2;
  int buffer_frames = 512;
  int output = 0;  // index into Host::AudioOutputs(); 0 the default output
};

class Host {
 public:
  virtual ~Host() = default;

  // Move pending host input into the keyboard buffer and the mouse, and
  // present the screen if it changed since the last frame and a display
  // refresh has passed.
  virtual void Pump() = 0;
  // Nothing was waiting for a poll: sleep briefly (until the next event or a
  // few milliseconds). The headless host advances its clock by 1 ms; at a
  // keyboard poll it may deliver any scripted event or take a screenshot,
  // at a mouse poll only mouse events and waits (a mouse read in the middle
  // of drawing never sees the screen half done nor eats the next key).
  enum class PollKind { kKeyboard, kMouse };
  virtual void Idle(PollKind kind) = 0;
  // Microseconds since the host started (virtual for the headless host).
  virtual uint64_t NowUs() = 0;
  // Sleep until the given time (absolute, NowUs scale).
  virtual void SleepUntilUs(uint64_t t_us) = 0;
  // Whether a display can be opened (VESA detection answers with this).
  virtual bool HasDisplay() = 0;

  // The sound outputs of this machine by name (UTF-8), the default output
  // first; empty when the host knows only its default output.
  virtual std::vector<std::string> AudioOutputs() { return {}; }
  // Audio output. Open returns false when there is no usable device; the
  // granted format is written back.
  virtual bool OpenAudio(AudioSpec& audio_format, AudioCallback callback, void* user) = 0;
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
  virtual void PauseAudio(bool paused) = 0;
  virtual void CloseAudio() = 0;
};

}  // namespace pc
