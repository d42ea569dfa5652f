// The music's cost: mixing one second at 44100 Hz stereo (the callback's
// work), and a change of music (stop, close, initialise, load, play).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"

namespace {

namespace fs = std::filesystem;

const char* const kModules[] = {"VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M"};

// An emulated PC with the modules in a scratch current directory
// and sound set up for 44100 Hz stereo.
class SoundBench {
 public:
  // The copies and the directory change come first because Play passes bare file names, which are
  // looked up in the current directory.
  SoundBench() {
    dir_ = fs::temp_directory_path() / ("vk14_sound_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    for (const char* name : kModules) {
      // A failed copy reports through ec instead of throwing. One failure leaves ok_ false for
      // good, and the benchmarks then skip with an error.
      std::error_code ec;
      fs::copy_file(fs::path(VK14_BUILD_DIR) / name, dir_ / name, fs::copy_options::overwrite_existing, ec);
      ok_ = ok_ && !ec;
    }
    fs::current_path(dir_);
    host_ = std::make_unique<host::HeadlessHost>(host::HeadlessOptions{});
    pc::BootMachine(*host_, {});
    pc::Console().mirror_to_stdout = false;
    vk::InitSoundModule();
    pc::SoundSetDefaults();
    pc::SoundCurrentConfig().device = pc::kDeviceSoundBlaster;
    pc::SoundCurrentConfig().output_mode = pc::kOutputStereo;
    vk::Music().MusicVolume = 63;
  }
  // Sound is shut down while the host still exists. The old directory is restored before
  // remove_all, so the process is not left in a deleted folder, where the next rig's
  // current_path() would fail.
  ~SoundBench() {
    vk::CloseSound();
    pc::SoundResetLibrary();
    host_.reset();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  // Stops whatever plays before loading, so it serves both the first start and a change. The
  // volume is set again after each load, and a failed load returns false.
  bool Play(const char* name) {
    vk::StopMusic();
    vk::Music().MusicLoaded = vk::PlayModuleFile(name);
    vk::SetMusicVolume(vk::Music().MusicVolume);
    return vk::Music().MusicLoaded;
  }

 private:
  fs::path dir_, old_;
  bool ok_ = true;
  std::unique_ptr<host::HeadlessHost> host_;
};

void BM_MixOneSecond(benchmark::State& state) {
  SoundBench rig;
  const char* name = kModules[state.range(0)];
  if (!rig.ok() || !rig.Play(name)) {
    state.SkipWithError("modules not built");
    return;
  }
  std::vector<int16_t> buffer(512 * 2);
  for (auto _ : state) {
    // 44100 is not a multiple of 512, so the loop runs 87 times and mixes 44544 frames, about 1%
    // more than a second.
    for (int frames = 0; frames < 44100; frames += 512) pc::SoundMixForTest(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel(name);
  // Seconds of music mixed per second of CPU: 100 / this = percent of a core.
  state.counters["music_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Both ends of the range count, so the arguments 0, 1 and 2 index kModules.
BENCHMARK(BM_MixOneSecond)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_MusicChange(benchmark::State& state) {
  SoundBench rig;
  if (!rig.ok() || !rig.Play(kModules[0])) {
    state.SkipWithError("modules not built");
    return;
  }
  // Module 0 already plays, so the timed loop goes 1, 2, 0, 1 and each pass switches to a
  // different file. The 3 below must match the length of kModules.
  size_t next = 1;
  for (auto _ : state) {
    rig.Play(kModules[next]);
    next = (next + 1) % 3;
  }
}
BENCHMARK(BM_MusicChange)->Unit(benchmark::kMillisecond);

}  // namespace
