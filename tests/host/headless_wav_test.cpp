// The headless host's WAV file: samples as the audio callback made them, a
// header whose sizes match, and a file that ends whole at its size limit
// (a RIFF file cannot hold 4 GiB) instead of wrapping its sizes.
#include <gtest/gtest.h>

#include <string>

#include "format/le.h"
#include "host/headless/headless_host.h"
#include "support/rig.h"
#include "support/run.h"

namespace {

using namespace vktest;

// Frame n of the callback holds n on the left and -n on the right.
int16_t g_next = 0;
void Counting(void*, int16_t* samples, int frames) {
  for (int i = 0; i < frames; ++i, ++g_next) {
    samples[2 * i] = g_next;
    samples[2 * i + 1] = static_cast<int16_t>(-g_next);
  }
}

std::string Render(uint64_t limit_bytes, uint64_t run_us, std::string& failure) {
  g_next = 0;
  host::HeadlessOptions options;
  options.wav_path = "music.wav";
  options.wav_limit_bytes = limit_bytes;
  {
    host::HeadlessHost host(options);
    pc::AudioSpec audio_format;
    audio_format.rate_hz = 1000;
    audio_format.buffer_frames = 64;
    EXPECT_TRUE(host.OpenAudio(audio_format, &Counting, nullptr));
    host.PauseAudio(false);
    host.SleepUntilUs(run_us);
    failure = host.RunFailure();
  }
  return ReadWholeFile("music.wav");
}

TEST(HeadlessWav, SamplesStreamAndTheFileEndsWholeAtItsLimit) {
  TempDir dir;
  struct Case {
    uint64_t limit_bytes;
    uint32_t expected_frames;
    bool full;
  };
  // 2 s at 1000 Hz: 2000 frames of 4 bytes. A limit inside a frame keeps
  // the frames before it.
  for (const Case& c :
       {Case{0xFFFFFFFFull - 36, 2000, false}, Case{1000, 250, true}, Case{1002, 250, true}}) {
    SCOPED_TRACE(c.limit_bytes);
    std::string failure;
    const std::string wav = Render(c.limit_bytes, 2'000'000, failure);
    ASSERT_EQ(wav.size(), 44u + 4u * c.expected_frames);
    EXPECT_EQ(vk::Get32(wav, 4), wav.size() - 8);
    EXPECT_EQ(vk::Get32(wav, 40), 4u * c.expected_frames);
    EXPECT_EQ(vk::Get16(wav, 22), 2u);
    EXPECT_EQ(vk::Get32(wav, 24), 1000u);
    const uint32_t last = c.expected_frames - 1;
    EXPECT_EQ(static_cast<int16_t>(vk::Get16(wav, 44 + 4 * last)), static_cast<int16_t>(last));
    EXPECT_EQ(static_cast<int16_t>(vk::Get16(wav, 46 + 4 * last)), static_cast<int16_t>(-last));
    EXPECT_EQ(failure.find("is full") != std::string::npos, c.full) << failure;
  }
}

}  // namespace
