// The edge of the emulated PC, both ways: the one place a porter reads.
//
// 1. What the PC calls: the Host interface below. The devices of the PC
//    (keyboard and mouse polls, the clock, the retrace bit, the sound
//    library) call it; the program never does.
// 2. What a host feeds in: keys, pointer moves, buttons and a quit request,
//    through the functions after the interface, from the thread that runs
//    the program (inside Pump or Idle, or before the run starts).
// 3. What a host reads out: the screen (through the host core's RenderFrame
//    in host/render.h, which knows the video memory, the DAC and the text
//    screen), the screen's words (its text layer as a plain record), whether
//    the screen changed, and what the program has not yet
//    read of the input it was given, so that an idle host knows how long it
//    may block. Sound comes out through the AudioCallback the PC hands to
//    OpenAudio.
//
// The host core (src/host) builds pacing, idling, text and keys on this; a
// host of its own writes only its device code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace pc {

// A key as the BIOS keyboard buffer holds it.
struct BiosKey {
  uint8_t scan = 0;
  uint8_t ascii = 0;  // 0 for an extended key
};

// Called from the audio thread to fill an interleaved signed 16-bit buffer.
using AudioCallback = void (*)(void* user, int16_t* samples, int frames);

struct AudioSpec {
  int rate_hz = 44100;
  int channels = 2;
  int buffer_frames = 512;
  // The output to play through by its name in Host::AudioOutputs(); "" the
  // default output. Written back: false when the named output is not there
  // (then the default plays).
  std::string output_name;
  bool output_found = true;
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
  // A short line (UTF-8) to show over the picture for a few seconds, apart
  // from the emulated screen; a host without a window shows nothing.
  virtual void ShowNotice(const std::string& utf8) { (void)utf8; }

  // The sound outputs of this machine by name (UTF-8), the default output
  // first; empty when the host knows only its default output.
  virtual std::vector<std::string> AudioOutputs() { return {}; }
  // The name of the output the user chose in the set-up dialog, kept by the
  // host in the user's state beside SOUND.CFG's values ("" for the default
  // output or none kept).
  virtual std::string SavedAudioOutput() { return ""; }
  virtual void SaveAudioOutput(const std::string& name) { (void)name; }
  // Audio output. Open returns false when there is no usable device; the
  // granted format is written back.
  virtual bool OpenAudio(AudioSpec& audio_format, AudioCallback callback, void* user) = 0;
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
  virtual void PauseAudio(bool paused) = 0;
  virtual void CloseAudio() = 0;

  // What went wrong on the host's side of a run that the exit code does
  // not tell (a screenshot or a sound file not written), asked once the
  // run is over; empty when nothing did.
  virtual std::string RunFailure() const { return {}; }
};

// --- Fed in by a host -----------------------------------------------------

// A key into the BIOS buffer. False when the buffer is full (the key is
// lost, as on a PC).
bool PushKey(BiosKey key);
bool KeyBufferFull();
// The pointer moved to (x, y) in 640x480 screen pixels; a button changed
// (0 left, 1 right).
void HostMouseMove(int x, int y);
void HostMouseButton(int button, bool down);
// The host asks the program to end (window closed, signal, end of script):
// the next poll unwinds the program to its clean end.
void RequestQuit();

// --- Read out by a host ---------------------------------------------------

// Grows with every change of the screen (video memory, DAC, mode, text
// screen): a frame whose serial equals the last shown one needs no present.
uint64_t ScreenSerial();

// What the program was given and has not read yet: keys in the BIOS
// buffer, button presses. While any is unread the program is at work and an
// idle host goes on at once. `release_due_us` is when a button release the
// mouse driver holds back (so that the program sees a quick click's press)
// falls due; an idle host wakes by then.
struct UnreadInput {
  bool keys = false;
  bool presses = false;
  std::optional<uint64_t> release_due_us;
  bool any() const { return keys || presses; }
};
UnreadInput InputNotYetRead();

// What the screen shows as text, as the drawing code kept it beside the
// pixels (the record and its views: platform/text_screen.h): the cells,
// the title and page fields, the links and the selected one, the pictures,
// or the name of a full-screen picture or animation.
TextScreen SnapshotTextLayer();
// Grows with every change of the screen's words (a host that mirrors them
// rebuilds when it moved).
uint64_t TextLayerSerial();
// Grows when a new screen is complete: a page, once the program waits for
// a key on it (a host that reads pages aloud says each new one).
uint64_t TextLayerSettledPageSerial();

// What a prompt of the program takes while it reads typed text (the search
// prompt and field, the page-jump field): a host without a keyboard of its
// own brings up one then.
enum class TextEntry : uint8_t { kNone, kText, kDigits };
TextEntry PromptTextEntry();

}  // namespace pc
