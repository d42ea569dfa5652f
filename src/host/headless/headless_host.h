// The headless host: no window, a virtual clock that every wait advances at
// once, input replayed from a script, screenshots as PNG, and an audio
// device that renders to a WAV file when asked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "host/headless/script.h"
#include "platform/host.h"

namespace host {

struct HeadlessOptions {
  std::vector<ScriptEvent> script;
  std::string shots_dir = ".";
  bool text_shots = false;  // the text layer beside each screenshot
  bool display = true;
  bool audio = true;
  std::string wav_path;  // empty: audio is opened but not rendered
  // The machine's sound outputs as a real host would list them (none: only
  // the default output).
  std::vector<std::string> audio_outputs;
  // The output name the user's state holds at the start.
  std::string saved_audio_output;
  // Sample bytes the WAV file may hold (a RIFF size is 32-bit); the file
  // ends at the last whole frame below it.
  uint64_t wav_limit_bytes = 0xFFFFFFFFull - 36;
};

class HeadlessHost final : public pc::Host {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost() override;

  void Pump() override;
  void Idle(PollKind kind) override;
  uint64_t NowUs() override { return now_us_; }
  void SleepUntilUs(uint64_t t_us) override;
  bool HasDisplay() override { return options_.display; }
  // Notices are kept, for tests, in the order they came.
  void ShowNotice(const std::string& utf8) override { notices_.push_back(utf8); }
  const std::vector<std::string>& notices() const { return notices_; }

  std::vector<std::string> AudioOutputs() override { return options_.audio_outputs; }
  bool OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) override;
  std::string SavedAudioOutput() override { return options_.saved_audio_output; }
  void SaveAudioOutput(const std::string& name) override { options_.saved_audio_output = name; }
  // The output the last OpenAudio played through ("" the default).
  const std::string& opened_output() const { return audio_format_.output_name; }
  void LockAudio() override {}
  void UnlockAudio() override {}
  void PauseAudio(bool paused) override { audio_paused_ = paused; }
  void CloseAudio() override;

  // A screenshot or the WAV file that could not be written.
  std::string RunFailure() const override { return failure_; }

 private:
  void Advance(uint64_t t_us);
  void DeliverNext(PollKind kind);
  void RenderAudio();
  void AppendWav(const std::vector<int16_t>& samples);
  void OpenWav();
  void FailWav();
  void FinishWav();

  HeadlessOptions options_;
  uint64_t now_us_ = 0;
  size_t next_event_ = 0;
  uint64_t hold_until_us_ = 0;
  std::string failure_;

  pc::AudioCallback audio_callback_ = nullptr;
  void* audio_user_ = nullptr;
  pc::AudioSpec audio_format_;
  std::vector<std::string> notices_;
  bool audio_open_ = false;
  bool wav_started_ = false;
  bool audio_paused_ = true;
  uint64_t audio_frames_done_ = 0;
  uint64_t audio_start_us_ = 0;
  HostFile wav_file_;
  bool wav_failed_ = false;
  bool wav_full_ = false;
  uint64_t wav_data_bytes_ = 0;
  std::vector<int16_t> wav_chunk_;
  std::vector<uint8_t> wav_bytes_;
};

}  // namespace host
