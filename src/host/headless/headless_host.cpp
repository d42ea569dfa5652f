#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/frame_png.h"
#include "host/render.h"
#include "host/signals.h"
#include "host/text_shot.h"
#include "os/os.h"
#include "platform/host.h"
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

constexpr uint32_t kWavHeaderBytes = 44;

// The 44-byte header of a 16-bit PCM WAV holding data_bytes of samples.
std::vector<uint8_t> WavHeader(uint32_t channels, uint32_t rate, uint32_t data_bytes) {
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  vk::Append32(out, kWavHeaderBytes - 8 + data_bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  vk::Append32(out, 16);
  vk::Append16(out, 1);
  vk::Append16(out, channels);
  vk::Append32(out, rate);
  vk::Append32(out, rate * channels * 2);
  vk::Append16(out, channels * 2);
  vk::Append16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  vk::Append32(out, data_bytes);
  return out;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
  CloseAudio();
  FinishWav();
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
    // Keys the program has stopped reading (it waits for a button to be
    // released, say) do not hold the end of the script for long.
    if (!pc::InputNotYetRead().keys || stalled) pc::RequestQuit();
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
      if (pc::InputNotYetRead().keys && !stalled) return;
      Frame frame;
      RenderFrame(frame);
      const std::string path = options_.shots_dir + "/" + event.name + ".png";
      if (!WriteFramePng(path, frame) && failure_.empty()) failure_ = "cannot write screenshot " + path;
      if (options_.text_shots && !WriteTextShot(options_.shots_dir, event.name, pc::SnapshotTextLayer()) &&
          failure_.empty())
        failure_ = "cannot write the text shot " + options_.shots_dir + "/" + event.name;
      break;
    }
    case ScriptEvent::Kind::kClose: pc::RequestQuit(); break;
  }
  hold_until_us_ = now_us_;
  ++next_event_;
}

bool HeadlessHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  if (!options_.audio) return false;
  // A named output that is not there: the default plays, and the caller
  // is told.
  const auto& named = options_.audio_outputs;
  audio_format.output_found = audio_format.output_name.empty() ||
                              std::find(named.begin(), named.end(), audio_format.output_name) != named.end();
  if (!audio_format.output_found) audio_format.output_name.clear();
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
  while (audio_frames_done_ < due) {
    const int frames = static_cast<int>(
        std::min<uint64_t>(due - audio_frames_done_, static_cast<uint64_t>(audio_format_.buffer_frames)));
    wav_chunk_.assign(static_cast<size_t>(frames) * channels, 0);
    if (audio_open_ && !audio_paused_ && audio_callback_ != nullptr) {
      audio_callback_(audio_user_, wav_chunk_.data(), frames);
    }
    AppendWav(wav_chunk_);
    audio_frames_done_ += static_cast<uint64_t>(frames);
  }
}

// The samples go straight to the file; the header's sizes are written when
// the file is finished. A RIFF file cannot hold 4 GiB: the file ends, whole
// and valid, at the last frame that fits.
void HeadlessHost::AppendWav(const std::vector<int16_t>& samples) {
  if (!wav_file_.get() && !wav_failed_) OpenWav();
  if (!wav_file_.get()) return;
  const uint32_t frame_bytes = static_cast<uint32_t>(audio_format_.channels) * 2;
  const uint64_t limit = options_.wav_limit_bytes / frame_bytes * frame_bytes;
  uint64_t bytes = samples.size() * 2;
  if (wav_data_bytes_ + bytes > limit) {
    bytes = limit - wav_data_bytes_;
    if (!wav_full_) {
      wav_full_ = true;
      if (failure_.empty())
        failure_ = options_.wav_path + " is full (4 GiB); the rest of the music is not in it";
    }
  }
  if (bytes == 0) return;
  // One buffer for the whole run: a long render allocates nothing per chunk.
  std::vector<uint8_t>& out = wav_bytes_;
  out.clear();
  for (size_t i = 0; i < bytes / 2; ++i) vk::Append16(out, static_cast<uint16_t>(samples[i]));
  if (std::fwrite(out.data(), 1, out.size(), wav_file_.get()) != out.size()) {
    FailWav();
    return;
  }
  wav_data_bytes_ += bytes;
}

// Never through a link; the file takes its name when the run finishes it.
void HeadlessHost::OpenWav() {
  const std::vector<uint8_t> header = WavHeader(static_cast<uint32_t>(audio_format_.channels),
                                                static_cast<uint32_t>(audio_format_.rate_hz), 0);
  if (!wav_file_.Open(options_.wav_path) ||
      std::fwrite(header.data(), 1, header.size(), wav_file_.get()) != header.size()) {
    FailWav();
  }
}

void HeadlessHost::FailWav() {
  wav_file_.Abandon();
  wav_failed_ = true;
  if (failure_.empty()) failure_ = "cannot write " + options_.wav_path;
}

void HeadlessHost::FinishWav() {
  if (!wav_started_ || options_.wav_path.empty()) return;
  // A run too short to render a frame still leaves a valid, empty file.
  if (!wav_file_.get() && !wav_failed_) OpenWav();
  if (!wav_file_.get()) return;
  const std::vector<uint8_t> header =
      WavHeader(static_cast<uint32_t>(audio_format_.channels), static_cast<uint32_t>(audio_format_.rate_hz),
                static_cast<uint32_t>(wav_data_bytes_));
  std::FILE* file = wav_file_.get();
  const bool ok = std::fseek(file, 0, SEEK_SET) == 0 &&
                  std::fwrite(header.data(), 1, header.size(), file) == header.size();
  if (!ok) wav_file_.Abandon();
  const bool finished = ok && wav_file_.Finish();
  if (!finished && failure_.empty()) failure_ = "cannot write " + options_.wav_path;
}

void HeadlessHost::CloseAudio() {
  if (!audio_open_) return;
  RenderAudio();
  audio_open_ = false;
  audio_callback_ = nullptr;
}

}  // namespace host
