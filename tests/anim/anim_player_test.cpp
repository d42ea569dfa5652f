// The FLI player in process: hand-made animations in a small data file,
// played on the headless machine; the screen, the DAC, the settings record
// and the machine's free memory are read back.
#include <gtest/gtest.h>

#include "anim/fli.h"
#include "format/fli_decode.h"
#include "anim/anim_fixture.h"
#include "support/rig.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "session/settings.h"

namespace {

using namespace animtest;

constexpr uint8_t kUntouched = 0xA5;  // AnimationCompleted before a call

uint8_t FramePixel(uint32_t d) { return vktest::Rig::Pixel(160 + d % 320, 140 + d / 320); }

struct Playback {
  explicit Playback(const Bytes& fli, const std::string& script = vktest::kIdleScript)
      : rig(vktest::Unframed(script)) {
    vk::Settings().Record.AnimationCompleted = kUntouched;
    rig.Add("ANIM.FLI", fli);
    rig.Bind();
    free_before = pc::DosLargestFreeBlock();
  }
  void Play() {
    vk::PlayAnimation("ANIM.FLI");
    EXPECT_EQ(pc::DosLargestFreeBlock(), free_before) << "frame buffer not given back";
  }
  uint8_t completed() const { return vk::Settings().Record.AnimationCompleted; }
  vktest::Rig rig;
  uint32_t free_before = 0;
};

// Index of the last marked frame shown, -1 when none.
int LastMarkShown(int frames) {
  int last = -1;
  for (int k = 0; k < frames; ++k)
    if (FramePixel(k) == 10 + k) last = k;
  return last;
}

TEST(AnimPlayer, FullRunDrawsInTheFrameAreaAndCompletes) {
  std::vector<FrameSpec> frames = {{{FillChunk(9)}}};
  for (const auto& f : MarkedFrames(5)) frames.push_back(f);
  Playback run(MakeFli(frames, 1));
  run.Play();
  EXPECT_EQ(run.completed(), 1);
  EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);
  // Frame 0 filled the 320x200 area at (160, 140) and nothing around it.
  EXPECT_EQ(vktest::Rig::Pixel(479, 339), 9);
  EXPECT_EQ(vktest::Rig::Pixel(160, 339), 9);
  EXPECT_EQ(vktest::Rig::Pixel(159, 140), 0);
  EXPECT_EQ(vktest::Rig::Pixel(480, 339), 0);
  EXPECT_EQ(vktest::Rig::Pixel(479, 340), 0);
  // Frames 1..5 each marked their pixel index k - 1.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(FramePixel(k), 10 + k) << k;
}

struct InputCase {
  const char* what;
  int frames;
  uint16_t speed;
  pc::BiosKey key;  // scan 0 = no key
  uint16_t mouse_buttons;
  int last_shown;
  uint8_t completed;
};

class AnimInput : public ::testing::TestWithParam<InputCase> {};

// Input waiting while frame 0 plays stops the animation once frame 1 has
// been shown; when frame 1 is the last frame the run counts as complete.
TEST_P(AnimInput, StopsAfterTheFrameFollowingTheInput) {
  const InputCase& c = GetParam();
  Playback run(MakeFli(MarkedFrames(c.frames), c.speed));
  if (c.key.scan) pc::PushKey(c.key);
  pc::MouseDriver().buttons = c.mouse_buttons;
  run.Play();
  EXPECT_EQ(LastMarkShown(c.frames), c.last_shown);
  EXPECT_EQ(run.completed(), c.completed);
  EXPECT_TRUE(pc::Keyboard().buffer.empty());
  EXPECT_FALSE(pc::Keyboard().scan_pending) << "second code of an extended key left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimInput,
                         ::testing::Values(InputCase{"key", 6, 0, {0x1E, 'a'}, 0, 1, 0},
                                           InputCase{"key_slow", 6, 3, {0x1E, 'a'}, 0, 1, 0},
                                           InputCase{"extended_key", 6, 2, {0x48, 0}, 0, 1, 0},
                                           InputCase{"left_button", 6, 1, {0, 0}, 1, 1, 0},
                                           InputCase{"right_button", 6, 0, {0, 0}, 2, 1, 0},
                                           InputCase{"key_two_frames", 2, 1, {0x1E, 'a'}, 0, 1, 1}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(AnimPlayer, FrameCountZeroOrOneShowsFrameZeroOnly) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    Playback run(MakeFli(MarkedFrames(3), 0, count));
    run.Play();
    EXPECT_EQ(LastMarkShown(3), 0);
    EXPECT_EQ(run.completed(), 1);
  }
}

TEST(AnimPlayer, ColourChunksProgramTheDacWithSixBitValues) {
  vk::SetGraphicsMode();
  const auto defaults = pc::Vga().dac;
  Playback run(MakeFli({{{ColourChunk({{0, 16, 33}, {16, 16, 44}})}}}, 0));
  run.Play();
  for (int i = 0; i < 256; ++i) {
    const uint8_t want = i < 16 ? 33 : (i >= 32 && i < 48) ? 44 : defaults[i][0];
    EXPECT_EQ(pc::Vga().dac[i][0], want) << i;
    EXPECT_EQ(pc::Vga().dac[i][2], i < 16 ? 33 : (i >= 32 && i < 48) ? 44 : defaults[i][2]) << i;
  }
}

// In frame 30 one byte lies before every chunk after the first; nowhere
// else. Each frame marks its own pixel in its second chunk.
TEST(AnimPlayer, Frame30SkipsOneByteBeforeEveryLaterChunk) {
  {
    Playback run(MakeFli(MarkedFrames(33), 0));
    run.Play();
    for (int k = 0; k < 33; ++k) EXPECT_EQ(FramePixel(k), 10 + k) << "frame " << k;
  }
  {
    // The spare byte in frame 29 instead: frame 29 misreads its second
    // chunk, and frame 30 skips a byte it does not have.
    auto frames = MarkedFrames(33);
    frames[29].spare_bytes = true;
    Playback run(MakeFli(frames, 0, -1, 0xAF11, false));
    run.Play();
    EXPECT_NE(FramePixel(29), 10 + 29);
    EXPECT_NE(FramePixel(30), 10 + 30);
    EXPECT_EQ(FramePixel(31), 10 + 31);
    EXPECT_EQ(run.completed(), 1);
  }
}

TEST(AnimPlayer, SpeedIsTheNumberOfRetracesAfterEachFrame) {
  const uint64_t period = [] {
    vk::SetGraphicsMode();
    return pc::RetracePeriodUs();
  }();
  uint64_t elapsed[2] = {};
  for (int i = 0; i < 2; ++i) {
    Playback run(MakeFli(MarkedFrames(10), i == 0 ? 0 : 3));
    const uint64_t t0 = pc::NowUs();
    run.Play();
    elapsed[i] = pc::NowUs() - t0;
    EXPECT_EQ(LastMarkShown(10), 9);
  }
  // Without a delay ten frames take less than ten retraces (only the input
  // polls cost time); with speed 3 they take thirty retraces.
  EXPECT_LT(elapsed[0], 10 * period);
  EXPECT_GE(elapsed[1], 29 * period);
  EXPECT_LE(elapsed[1], elapsed[0] + 31 * period);
}

TEST(AnimPlayer, TooLittleMemoryShowsTheMessageAndWaitsForAKey) {
  for (uint32_t free : {69999u, 70000u}) {
    SCOPED_TRACE(free);
    Playback run(MakeFli(MarkedFrames(3), 0),
                 free < 70000 ? "wait 40\nkey x\nwait 600000\nmove 1 1" : vktest::kIdleScript);
    pc::Dos().free_memory_bytes = free;
    run.free_before = free;
    if (free < 70000) pc::PushKey({0x10, 'q'});  // waiting before: discarded, does not count
    const uint64_t t0 = pc::NowUs();
    run.Play();
    const std::string console = pc::Console().captured;
    if (free < 70000) {
      EXPECT_NE(console.find("Sajnos nincs elég memória az animáció lejátszásához! :(("), std::string::npos)
          << console;
      EXPECT_NE(console.find("Próbáld meg NOSOUND-dal, vagy EMS-sel..."), std::string::npos) << console;
      EXPECT_NE(console.find("VORNIKAL #14"), std::string::npos);
      EXPECT_GE(pc::NowUs() - t0, 40000u) << "returned before the key came";
      EXPECT_EQ(run.completed(), kUntouched);
      EXPECT_EQ(LastMarkShown(3), -1);
    } else {
      EXPECT_EQ(console.find("Sajnos"), std::string::npos);
      EXPECT_EQ(LastMarkShown(3), 2);
    }
    EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);
  }
}

TEST(AnimPlayer, NotAnAnimationPlaysNothing) {
  struct Case {
    const char* what;
    Bytes entry;
  };
  Bytes short_header = MakeFli(MarkedFrames(2), 0);
  short_header.resize(100);
  const Case cases[] = {
      {"flc_magic", MakeFli(MarkedFrames(2), 0, -1, 0xAF12)},
      {"short_header", short_header},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Playback run(c.entry);
    run.Play();
    EXPECT_EQ(run.completed(), kUntouched);
    EXPECT_EQ(LastMarkShown(2), -1);
  }
  // A name that is not in the directory does not even change the screen.
  Playback run(MakeFli(MarkedFrames(2), 0));
  vktest::Rig::FillScreen(77);
  vk::PlayAnimation("NINCS.FLI");
  EXPECT_EQ(vktest::Rig::Pixel(300, 200), 77);
  EXPECT_EQ(run.completed(), kUntouched);
}

// Damaged frames: the bytes of the file drive every index, and none may
// reach outside the frame buffer or the frame area.
TEST(AnimPlayer, DamagedFramesAreCutShortAndTheRestPlays) {
  auto lc = [](uint16_t first, uint16_t lines, const Bytes& rest) {
    Bytes d;
    Put16(d, first);
    Put16(d, lines);
    d.insert(d.end(), rest.begin(), rest.end());
    return Chunk(12, d);
  };
  auto truncated = [](Bytes chunk, size_t keep) {
    chunk.resize(keep);
    return chunk;
  };
  struct Case {
    const char* what;
    FrameSpec damaged;
    int marks_after;  // marked frames behind the damaged one that must show
  };
  const Case cases[] = {
      {"frame_larger_than_buffer", {{Chunk(16, Bytes(70000, 3))}}, 2},
      {"frame_size_below_header", {{MarkChunk(5, 1)}, false, 4}, 0},
      {"delta_lines_past_frame_bytes", {{lc(0, 50, {1, 0, 0x02, 4, 4})}}, 2},
      {"delta_line_past_the_area", {{lc(60000, 2, {1, 200, 0x81, 5, 1, 250, 0x7F})}}, 2},
      {"delta_run_past_the_last_pixel", {{lc(199, 1, {3, 255, 0x81, 6, 0, 0x81, 6, 0, 0x81, 6})}}, 2},
      {"literal_past_frame_bytes", {{lc(0, 1, {1, 0, 0x7F, 1, 2, 3})}}, 2},
      {"byte_run_cut_off", {{truncated(FillChunk(4), 300)}}, 2},
      {"copy_cut_off", {{truncated(Chunk(16, Bytes(64000, 5)), 1000)}}, 2},
      {"colours_cut_off", {{truncated(ColourChunk({{0, 0, 20}}), 200)}}, 2},
      {"chunk_header_cut_off", {{truncated(MarkChunk(0, 1), 4)}}, 2},
      {"unknown_chunk_first", {{Chunk(7, {1, 2, 3}), MarkChunk(3, 1)}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FrameSpec> frames = {{{FillChunk(9)}}, c.damaged};
    for (int k = 0; k < 2; ++k)
      frames.push_back({{MarkChunk(static_cast<uint32_t>(1000 + k), static_cast<uint8_t>(20 + k))}});
    Playback run(MakeFli(frames, 0));
    run.Play();
    for (int k = 0; k < c.marks_after; ++k) EXPECT_EQ(FramePixel(1000 + k), 20 + k) << k;
    // Nothing was drawn outside the frame area.
    EXPECT_EQ(vktest::Rig::Pixel(159, 339), 0);
    EXPECT_EQ(vktest::Rig::Pixel(160, 340), 0);
    EXPECT_EQ(vktest::Rig::Pixel(480, 139), 0);
  }
}

TEST(AnimPlayer, FileEndingEarlyStopsAndCountsAsInterrupted) {
  Bytes fli = MakeFli(MarkedFrames(4), 0, 10);
  Playback run(fli);
  run.Play();
  EXPECT_EQ(LastMarkShown(4), 3);
  EXPECT_EQ(run.completed(), 0);
}

// The decoder itself on colour chunks: packet skips, count 0 as 256, and
// the DAC's own index wrap.
TEST(AnimDecode, ColourPacketsLoadTheirRanges) {
  struct Case {
    const char* what;
    std::vector<ColourPacket> packets;
    std::vector<std::pair<int, int>> loaded;  // [first, last] inclusive
  };
  const Case cases[] = {
      {"one_packet_count_0", {{0, 0, 30}}, {{0, 255}}},
      {"two_packets", {{0, 16, 30}, {16, 16, 30}}, {{0, 15}, {32, 47}}},
      {"skip_then_wrap", {{250, 10, 30}}, {{250, 255}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes chunk = ColourChunk(c.packets);
    vk::FrameSink sink;
    size_t p = 0;
    ASSERT_EQ(vk::DecodeChunk(chunk, p, sink), vk::ChunkResult::kDecoded);
    EXPECT_EQ(p, chunk.size());
    for (int i = 0; i < 256; ++i) {
      bool in = false;
      for (auto [a, b] : c.loaded) in |= i >= a && i <= b;
      EXPECT_EQ(sink.dac[i][1], in ? 30 : 0) << i;
    }
  }
}

}  // namespace
