// The reader in a web page: the screen of the current mode drawn into a
// canvas with crisp scaling and the mode's aspect (only the rows that
// changed), PC keyboard codes from the page's key events, mouse (and the
// page's touches, which it turns into mouse events) in screen pixels, Web
// Audio fed by the sound library's mixing. A hidden page draws nothing and
// waits as long as a quiet visible one. The program's waiting loops stay as
// they are: a wait yields to the browser (Asyncify) until the next event or
// deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/pacing.h"
#include "host/render.h"
#include "platform/host.h"

namespace host {

class WebHost final : public pc::Host {
 public:
  WebHost();
  ~WebHost() override;

  // Registers the page's event handlers on the canvas and the document.
  void Start();

  void Pump() override;
  void Idle(PollKind kind) override;
  uint64_t NowUs() override;
  void SleepUntilUs(uint64_t t_us) override;
  bool HasDisplay() override { return true; }

  bool OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) override;
  // The page has one thread: the mixing runs only while the program waits,
  // never inside a library call, so there is nothing to lock. A library
  // call that held the lock started or stopped music: what the worklet
  // still holds of the music before goes.
  void LockAudio() override {}
  void UnlockAudio() override;
  void PauseAudio(bool paused) override;
  void CloseAudio() override;

  // Runs at every wait for input (the page offers exports from there; it
  // costs nothing when nothing was written).
  void SetIdleHook(std::function<void()> hook) { idle_hook_ = std::move(hook); }

  // Called by the page's audio processor: mixes `frames` stereo frames and
  // returns where they are (nullptr when silent).
  const int16_t* Mix(int frames);

  // Event handlers of the page (queued, moved into the PC by Pump).
  struct Event {
    enum class Kind { kKey, kMove, kButton } kind;
    uint8_t scan = 0, ascii = 0;
    int x = 0, y = 0;
    int button = 0;
    bool down = false;
  };
  void Queue(const Event& event);
  void QueueText(const char* utf8);
  // Page (CSS) coordinates on the canvas to screen pixels of 640x480.
  void PointerToScreen(double css_x, double css_y, int& x, int& y) const;
  void Relayout();
  void SetHidden(bool hidden);

 private:
  void Present();

  std::vector<Event> events_;
  uint64_t hold_until_us_ = 0;
  std::function<void()> idle_hook_;
  pc::TextEntry text_entry_ = pc::TextEntry::kNone;
  Frame frame_;
  std::vector<uint32_t> rgba_;  // the frame as the canvas takes it
  int room_w_ = 640, room_h_ = 480;
  double ratio_ = 1;
  FramePacer pacer_;
  IdlePlanner idle_;
  bool active_since_idle_ = false;  // input delivered or a sleep since the last idle poll
  double start_ms_ = 0;

  pc::AudioCallback audio_callback_ = nullptr;
  void* audio_user_ = nullptr;
  bool audio_open_ = false;
  bool audio_paused_ = true;
  bool hidden_ = false;
  int audio_volume_ = 64;
  std::vector<int16_t> audio_buffer_;
};

}  // namespace host
