// The modules the issue ships, played the way the reader plays them (the
// music layer and the sound library mixing through libopenmpt at 44.1 kHz)
// and measured as a listener would: long enough for an evening of reading
// before they repeat, no dead air, bright enough, and never clipping.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "format/le.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The length of one pass through the order list, as the module library
// reads it: where the endless background loop starts again.
double SecondsBeforeRepeat(const std::vector<uint8_t>& bytes) {
  openmpt_module* mod =
      openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                         openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  if (mod == nullptr) return 0;
  const double seconds = openmpt_module_get_duration_seconds(mod);
  openmpt_module_destroy(mod);
  return seconds;
}

// One section of an 8th-order Butterworth high-pass (four in a row).
struct Biquad {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Biquad(double cutoff_hz, double q) {
    const double w = 2 * M_PI * cutoff_hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

struct Figures {
  double seconds = 0;          // before the repeat
  double longest_silence = 0;  // seconds under -50 dBFS, the loop's join included
  double share_above_2k = 0;   // of the energy, in percent
  double peak = 0;             // of full scale
};

Figures Measure(const std::vector<int16_t>& stereo, double seconds) {
  Figures f;
  f.seconds = seconds;
  const size_t frames = stereo.size() / 2;
  // Silence: 10 ms windows whose loudest sample stays under 100 (-50 dBFS).
  const size_t window = kRate / 100, windows = frames / window;
  std::vector<bool> quiet(windows);
  int peak = 0;
  for (size_t w = 0; w < windows; ++w) {
    int loudest = 0;
    for (size_t i = 2 * w * window; i < 2 * (w + 1) * window; ++i)
      loudest = std::max(loudest, std::abs(stereo[i]));
    quiet[w] = loudest < 100;
    peak = std::max(peak, loudest);
  }
  size_t run = 0, longest = 0;
  for (size_t k = 0; k < 2 * windows; ++k) {  // twice round: a gap across the repeat counts whole
    run = quiet[k % windows] ? run + 1 : 0;
    longest = std::max(longest, std::min(run, windows));
  }
  f.longest_silence = static_cast<double>(longest) * 0.01;
  f.peak = peak / 32768.0;
  Biquad hp[4] = {{2000, 2.5629}, {2000, 0.9000}, {2000, 0.6013}, {2000, 0.5098}};
  double all = 0, high = 0;
  for (size_t i = 0; i < frames; ++i) {
    double x = (stereo[2 * i] + stereo[2 * i + 1]) / 2.0;
    all += x * x;
    for (Biquad& b : hp) x = b(x);
    high += x * x;
  }
  f.share_above_2k = all > 0 ? 100 * high / all : 0;
  return f;
}

class ShippedMusic : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vk14_shipped_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    host::HeadlessOptions options;
    options.audio = true;
    host_ = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host_, {});
    pc::Console().mirror_to_stdout = false;
    vk::InitSoundModule();
    // SOUND.CFG as the set-up writes it: Sound Blaster, 44100 Hz, stereo.
    std::vector<uint8_t> config;
    for (int16_t v : {int16_t{pc::kDeviceSoundBlaster}, int16_t{4}, int16_t{0x220}, int16_t{5}, int16_t{1},
                      static_cast<int16_t>(kRate), int16_t{pc::kOutputStereo}})
      vk::Append16(config, static_cast<uint16_t>(v));
    std::ofstream("SOUND.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), static_cast<std::streamsize>(config.size()));
    vk::SetUpSound();
  }
  void TearDown() override {
    vk::CloseSound();
    pc::SoundResetLibrary();
    host_.reset();
    std::error_code ec;
    fs::current_path(old_dir_, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, old_dir_;
  std::unique_ptr<host::HeadlessHost> host_;
};

TEST_P(ShippedMusic, LongBrightAndNeverSilentOrClipping) {
  const std::string name = GetParam();
  const fs::path shipped = fs::path(VK14_BUILD_DIR) / name;
  ASSERT_TRUE(fs::exists(shipped)) << "the build ships " << name << " beside the data file";
  fs::copy_file(shipped, dir_ / name);
  const double seconds = SecondsBeforeRepeat(ReadFile(shipped));
  ASSERT_TRUE(vk::Music().SoundEnabled);
  ASSERT_TRUE(vk::PlayModuleFile(name));
  EXPECT_EQ(vk::Music().ChosenPlayer, name.ends_with(".S3M") ? 0 : 1) << "S3M player 0, MOD player 1";
  vk::SetMusicVolume(64);
  ASSERT_EQ(pc::SoundOutputRateHz(), kRate);

  // One pass, as the reader's audio callback pulls it.
  std::vector<int16_t> stereo(2 * static_cast<size_t>(seconds * kRate));
  const int frames = static_cast<int>(stereo.size() / 2);
  for (int done = 0; done < frames; done += 512)
    pc::SoundMixForTest(stereo.data() + 2 * done, std::min(512, frames - done));
  const Figures f = Measure(stereo, seconds);
  std::printf(
      "%s: %.1f s before the repeat, longest silence %.2f s, %.2f%% of the energy above 2 kHz, peak %.2f\n",
      name.c_str(), f.seconds, f.longest_silence, f.share_above_2k, f.peak);

  EXPECT_GE(f.seconds, 180.0) << "three minutes before it repeats";
  EXPECT_LE(f.longest_silence, 0.5);
  EXPECT_GE(f.share_above_2k, 3.0) << "hats, snares and leads bright enough";
  EXPECT_LT(f.peak, 0.9) << "headroom below full scale";
  EXPECT_GT(f.peak, 0.3) << "loud enough";
}

INSTANTIATE_TEST_SUITE_P(Issue, ShippedMusic,
                         ::testing::Values("VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M", "VK#14_04.MOD"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           std::string n = param_info.param;
                           std::replace_if(
                               n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return n;
                         });

// The first frames of a module as the module library renders them, at the
// reader's starting volume (63 of 64).
std::vector<int16_t> Opening(const std::string& name, int frames) {
  const std::vector<uint8_t> bytes = ReadFile(fs::path(VK14_BUILD_DIR) / name);
  openmpt_module* mod =
      openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                         openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  if (mod == nullptr) return {};
  openmpt_module_ctl_set_integer(mod, "dither", 0);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  pc::kMixInterpolationTaps);
  for (int done = 0; done < frames; done += 512)
    openmpt_module_read_interleaved_stereo(mod, kRate, std::min(512, frames - done), out.data() + 2 * done);
  openmpt_module_destroy(mod);
  for (int16_t& v : out) v = static_cast<int16_t>(v * 63 / 64);
  return out;
}

// Each entry of the music list, chosen in the reader, starts its own module
// from the top: a stretch of its opening turns up in the music of the run.
TEST(ShippedMusicList, EveryEntryPlaysItsModule) {
  const char* const kModules[] = {"VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M", "VK#14_04.MOD"};
  for (int entry = 0; entry < 4; ++entry) {
    const std::string name = kModules[entry];
    SCOPED_TRACE(name);
    const std::string dir = vktest::DemoFolder("music_list");
    std::string script = std::string(vktest::kToMenu) + "key F4\nwait 300\n";
    for (int i = 0; i < entry; ++i) script += "key Down\n";
    script += "key Enter\nwait 3000\nclose\n";
    const vktest::ReaderRun run = vktest::RunReader(
        {dir, script, {"--wav", "music.wav", "--issue-table", "VK#14.TBL", "--timeout", "120"}});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

    // A window one second into the module, not quiet.
    const std::vector<int16_t> opening = Opening(name, 2 * kRate);
    ASSERT_FALSE(opening.empty());
    const std::vector<int16_t> window(opening.begin() + 2 * kRate, opening.begin() + 2 * kRate + 2048);
    double energy = 0;
    for (int16_t v : window) energy += static_cast<double>(v) * v;
    ASSERT_GT(std::sqrt(energy / static_cast<double>(window.size())), 300.0);

    const std::string wav = vktest::ReadWholeFile(dir + "/music.wav");
    std::vector<int16_t> heard;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) heard.push_back(static_cast<int16_t>(vk::Get16(wav, i)));
    bool found = false;
    for (size_t at = 0; !found && at + window.size() <= heard.size(); at += 2)
      found = std::equal(window.begin(), window.end(), heard.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_TRUE(found) << "entry " << entry + 1 << " of the music list did not start " << name;
  }
}

// The measure itself: a pure tone below and above the cut, a gap across
// the loop's join, and the peak.
TEST(ShippedMusicMeasure, SeparatesLowFromHighAndJoinsTheLoop) {
  std::vector<int16_t> tone(2 * kRate);
  auto fill = [&](double hz) {
    for (int i = 0; i < kRate; ++i)
      tone[2 * i] = tone[2 * i + 1] = static_cast<int16_t>(16384 * std::sin(2 * M_PI * hz * i / kRate));
  };
  fill(500);
  EXPECT_LT(Measure(tone, 1).share_above_2k, 0.1);
  fill(6000);
  EXPECT_GT(Measure(tone, 1).share_above_2k, 99.0);
  EXPECT_NEAR(Measure(tone, 1).peak, 0.5, 0.01);
  EXPECT_EQ(Measure(tone, 1).longest_silence, 0.0);
  // 0.3 s quiet at the end and 0.3 s at the start: 0.6 s across the repeat.
  std::fill(tone.begin(), tone.begin() + 2 * kRate * 3 / 10, int16_t{0});
  std::fill(tone.end() - 2 * kRate * 3 / 10, tone.end(), int16_t{0});
  EXPECT_NEAR(Measure(tone, 1).longest_silence, 0.6, 0.02);
}

}  // namespace
