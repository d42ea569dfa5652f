// The reader's window: the screen of the current mode through the DAC,
// crisp scaling with the mode's aspect, PC keyboard codes, the mouse in
// screen pixels, and SDL audio.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/render.h"
#include "platform/host.h"

namespace host {

struct SdlOptions {
  std::string record_path;  // write the session's input as a replay script
  bool fullscreen = false;
};

class SdlHost final : public pc::Host {
 public:
  explicit SdlHost(SdlOptions options);
  ~SdlHost() override;

  // False when no window can be opened (then there is no display).
  bool Start();

  void Pump() override;
  void Idle(PollKind kind) override;
  uint64_t NowUs() override;
  void SleepUntilUs(uint64_t t_us) override;
  bool HasDisplay() override { return window_ != nullptr; }

  std::vector<std::string> AudioOutputs() override;
  bool OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) override;
  void LockAudio() override;
  void UnlockAudio() override;
  void PauseAudio(bool paused) override;
  void CloseAudio() override;

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void MouseToScreen(int window_x, int window_y, int& x, int& y);
  void Present();
  void Record(const std::string& line);
  static void AudioTrampoline(void* user, Uint8* stream, int length);

  SdlOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* upscaled_ = nullptr;
  int source_w_ = 0, source_h_ = 0;
  int upscaled_w_ = 0, upscaled_h_ = 0;
  SDL_Rect dest_{0, 0, 640, 480};
  Frame frame_;
  uint64_t presented_serial_ = 0;
  uint64_t last_present_us_ = 0;
  uint64_t refresh_us_ = 16667;
  bool force_present_ = true;
  uint64_t start_counter_ = 0;
  uint64_t counter_hz_ = 1;

  SDL_AudioDeviceID audio_device_ = 0;
  pc::AudioCallback audio_callback_ = nullptr;
  void* audio_user_ = nullptr;
  int audio_channels_ = 2;

  FILE* record_ = nullptr;
  uint64_t last_record_us_ = 0;
};

}  // namespace host
