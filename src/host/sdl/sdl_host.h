// The reader's window: the screen of the current mode through the DAC,
// crisp scaling with the mode's aspect, PC keyboard codes, the mouse in
// screen pixels, and SDL audio.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "host/host_file.h"
#include "host/pacing.h"
#include "host/render.h"
#include "host/sdl/speech.h"
#include "host/viewport.h"
#include "host/window_picture.h"
#include "platform/host.h"

namespace host {

struct SdlOptions {
  std::string record_path;  // write the session's input as a replay script
  bool fullscreen = false;
  // Whole scale of the window, and only whole multiples of the picture at
  // any size; 0 = the window as the user left it, else the largest that
  // fits the desktop, and sharp fractional fits.
  int scale = 0;
  bool verbose = false;  // name the choices made at start-up, the present figures at the end
  bool audio = true;     // false: no sound output, as on a machine without one
  std::string state_folder;  // where the user's choices are kept ("" nowhere)
};

class SdlHost final : public pc::Host {
 public:
  explicit SdlHost(SdlOptions options);
  ~SdlHost() override;

  // False when no window can be opened on a real display (then the program
  // finds no display adapter). Silent unless verbose.
  bool Start();
  // Why Start failed, in SDL's words ("" when it did not).
  const std::string& start_failure() const { return start_failure_; }

  void Pump() override;
  void Idle(PollKind kind) override;
  uint64_t NowUs() override;
  void SleepUntilUs(uint64_t t_us) override;
  bool HasDisplay() override { return window_ != nullptr; }
  void ShowNotice(const std::string& utf8) override;

  // A message box over the window (a second start of an open issue).
  void SayInDialog(const std::string& utf8);

  std::vector<std::string> AudioOutputs() override;
  std::string SavedAudioOutput() override;
  void SaveAudioOutput(const std::string& name) override;
  bool OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) override;
  void LockAudio() override;
  void UnlockAudio() override;
  void PauseAudio(bool paused) override;
  void CloseAudio() override;

 private:
  bool InitVideo();
  bool CreateRenderer(double scale);
  bool Visible() const;
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void MouseToScreen(int window_x, int window_y, int& x, int& y);
  void Draw(bool forced);
  void DrawToSurface(bool forced);
  void DrawWithRenderer(bool forced);
  void SaveWindowState();
  int NoticeScale() const;
  void TakeScreenshot();
  void CopyPageText();
  void Record(const std::string& line);
  void Verbose(const std::string& line) const;
  static void AudioTrampoline(void* user, Uint8* stream, int length);

  SdlOptions options_;
  std::string start_failure_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* stage_ = nullptr;
  int source_w_ = 0, source_h_ = 0;
  int stage_w_ = 0, stage_h_ = 0;
  Viewport viewport_;
  int drawable_w_ = 640, drawable_h_ = 480;
  Frame frame_;
  // Software drawing: the picture scaled on the CPU straight into the
  // window's surface, only the rows that changed sent to the display.
  bool surface_mode_ = false;
  PictureScaler scaler_;
  SDL_Surface* last_surface_ = nullptr;
  bool whole_only_ = false;  // only whole multiples of the picture (F11, --scale N)
  // The notice over the picture, until its time is up.
  std::string notice_;
  uint64_t notice_until_us_ = 0;
  bool notice_shown_ = false;  // on the display now
  SDL_Texture* notice_texture_ = nullptr;
  FramePacer pacer_;
  IdlePlanner idle_;
  bool first_frame_noted_ = false;
  std::vector<uint32_t> present_costs_us_;  // kept for the verbose figures

  SDL_AudioDeviceID audio_device_ = 0;
  pc::AudioCallback audio_callback_ = nullptr;
  void* audio_user_ = nullptr;
  int audio_channels_ = 2;

  ReadAloud read_aloud_;

  HostFile record_file_;
  FILE* record_ = nullptr;  // record_file_'s stream while it is open
  uint64_t last_record_us_ = 0;

  // Turns a quit signal into an event, so an idle wait ends at once.
  std::thread quit_relay_;
};

}  // namespace host
