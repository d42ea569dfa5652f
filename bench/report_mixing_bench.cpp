// The module library alone: one second of the modules mixed at
// 44100 Hz stereo straight from libopenmpt in one call, with the resampler
// and dither the sound library uses: the peer of the sound library's own
// mixing (BM_MixOneSecond) in the benchmark report.
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/soundlib/soundlib.h"

namespace {

const char* const kReportModules[] = {"VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M"};

void BM_RawLibraryMix(benchmark::State& state) {
  const char* name = kReportModules[state.range(0)];
  std::ifstream in(std::filesystem::path(VK14_BUILD_DIR) / name, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  openmpt_module* module = bytes.empty() ? nullptr
                                         : openmpt_module_create_from_memory2(
                                               bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                               openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  if (module == nullptr) {
    state.SkipWithError("modules not built");
    return;
  }
  openmpt_module_set_repeat_count(module, -1);
  openmpt_module_ctl_set_integer(module, "dither", 0);
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  pc::kMixInterpolationTaps);
  std::vector<int16_t> buffer(44100 * 2);
  for (auto _ : state) {
    openmpt_module_read_interleaved_stereo(module, 44100, 44100, buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel(name);
  openmpt_module_destroy(module);
}
BENCHMARK(BM_RawLibraryMix)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
