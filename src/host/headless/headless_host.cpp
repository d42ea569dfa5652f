#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/headless/png_file.h"
#include "host/render.h"
#include "host/signals.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "format/le.h"

namespace host {

namespace {

// A stalled event (keys never read, buffer full) is forced through after
// this much virtual time, so no script can stall a run.
constexpr uint64_t kStallLimitUs = 10'000'000;
// A pressed button is held as long as a quick click of a hand (a loop that
// also sleeps between its polls still sees it); after a release the next
// event follows soon.
constexpr uint64_t kButtonDownHoldUs = 100'000;
constexpr uint64_t kButtonUpHoldUs = 5'000;

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
  CloseAudio();
  if (wav_started_) WriteWav();
}

void HeadlessHost::Pump() {
  if (QuitSignalled()) pc::RequestQuit();
}

void HeadlessHost::Idle(PollKind kind) {
  Advance(now_us_ + 1000);
  DeliverNext(kind);
}

void HeadlessHost::SleepUntilUs(uint64_t t_us) {
  if (t_us > now_us_) Advance(t_us);
}

void HeadlessHost::Advance(uint64_t t_us) {
  now_us_ = t_us;
  RenderAudio();
}

void HeadlessHost::DeliverNext(PollKind kind) {
  auto& script = options_.script;
  if (now_us_ < hold_until_us_) return;
  const bool stalled = now_us_ - hold_until_us_ > kStallLimitUs;
  if (kind == PollKind::kMouse && !stalled) {
    if (next_event_ >= script.size()) return;
    const ScriptEvent::Kind next = script[next_event_].kind;
    if (next != ScriptEvent::Kind::kMove && next != ScriptEvent::Kind::kButton &&
        next != ScriptEvent::Kind::kWait) {
      return;
    }
  }
  if (next_event_ >= script.size()) {
    if (pc::Keyboard().buffer.empty()) pc::RequestQuit();
    return;
  }
  const ScriptEvent& event = script[next_event_];
  switch (event.kind) {
    case ScriptEvent::Kind::kKey:
      if (pc::KeyBufferFull() && !stalled) return;
      pc::PushKey(event.key);
      break;
    case ScriptEvent::Kind::kMove: pc::HostMouseMove(event.x, event.y); break;
    case ScriptEvent::Kind::kButton:
      pc::HostMouseButton(event.button, event.down);
      hold_until_us_ = now_us_ + (event.down ? kButtonDownHoldUs : kButtonUpHoldUs);
      ++next_event_;
      return;
    case ScriptEvent::Kind::kWait:
      hold_until_us_ = now_us_ + uint64_t{event.wait_ms} * 1000;
      ++next_event_;
      return;
    case ScriptEvent::Kind::kShot: {
      if (!pc::Keyboard().buffer.empty() && !stalled) return;
      Frame frame;
      RenderFrame(frame);
      const std::string path = options_.shots_dir + "/" + event.name + ".png";
      if (!WritePng(path, frame) && failure_.empty()) failure_ = "cannot write screenshot " + path;
      break;
    }
    case ScriptEvent::Kind::kClose: pc::RequestQuit(); break;
  }
  hold_until_us_ = now_us_;
  ++next_event_;
}

bool HeadlessHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  if (!options_.audio) return false;
  audio_format_ = audio_format;
  audio_callback_ = callback;
  audio_user_ = user;
  audio_paused_ = true;
  // One WAV for the whole run: a device opened again (a music change)
  // continues it, and the time it was closed is silence.
  if (!wav_started_) {
    wav_started_ = true;
    audio_start_us_ = now_us_;
    audio_frames_done_ = 0;
  } else {
    RenderAudio();
  }
  audio_open_ = true;
  return true;
}

void HeadlessHost::RenderAudio() {
  if (!wav_started_ || options_.wav_path.empty()) return;
  const uint64_t due = (now_us_ - audio_start_us_) * static_cast<uint64_t>(audio_format_.rate_hz) / 1000000;
  const int channels = audio_format_.channels;
  std::vector<int16_t> chunk;
  while (audio_frames_done_ < due) {
    const int frames = static_cast<int>(
        std::min<uint64_t>(due - audio_frames_done_, static_cast<uint64_t>(audio_format_.buffer_frames)));
    chunk.assign(static_cast<size_t>(frames) * channels, 0);
    if (audio_open_ && !audio_paused_ && audio_callback_ != nullptr) {
      audio_callback_(audio_user_, chunk.data(), frames);
    }
    wav_samples_.insert(wav_samples_.end(), chunk.begin(), chunk.end());
    audio_frames_done_ += static_cast<uint64_t>(frames);
  }
}

void HeadlessHost::CloseAudio() {
  if (!audio_open_) return;
  RenderAudio();
  audio_open_ = false;
  audio_callback_ = nullptr;
}

void HeadlessHost::WriteWav() {
  if (options_.wav_path.empty()) return;
  const uint32_t channels = static_cast<uint32_t>(audio_format_.channels);
  const uint32_t rate = static_cast<uint32_t>(audio_format_.rate_hz);
  const uint32_t data_bytes = static_cast<uint32_t>(wav_samples_.size() * 2);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  le::Append32(out, 36 + data_bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  le::Append32(out, 16);
  le::Append16(out, 1);
  le::Append16(out, channels);
  le::Append32(out, rate);
  le::Append32(out, rate * channels * 2);
  le::Append16(out, channels * 2);
  le::Append16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  le::Append32(out, data_bytes);
  for (int16_t sample : wav_samples_) le::Append16(out, static_cast<uint16_t>(sample));
  if (FILE* file = std::fopen(options_.wav_path.c_str(), "wb")) {
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
  } else if (failure_.empty()) {
    failure_ = "cannot write " + options_.wav_path;
  }
}

}  // namespace host
