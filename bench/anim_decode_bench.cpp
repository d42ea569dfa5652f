// Decoding the animations frame by frame: our decoder (the player's
// walk, into a plain frame) against libavcodec's FLIC decoder on the same
// frame records.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "format/fli_decode.h"
#include "anim/fli_libav.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The animations made by the tool once per process.
const Bytes& Animation(const char* name) {
  // A static local is initialised once, so the tool runs on the first call only; the process id in
  // the folder name keeps runs at the same time apart.
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("vk14_fligen_bench_" + std::to_string(::getpid()));
    const std::string cmd = std::string(VK14_FLIGEN) + " '" + d.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    return d;
  }();
  static std::vector<std::pair<std::string, Bytes>> cache;
  // The result refers into this vector, so a later call with a new name may move it; each
  // benchmark calls once and is done with the bytes before the next starts.
  for (const auto& [n, b] : cache)
    if (n == name) return b;
  std::ifstream in(dir / name, std::ios::binary);
  cache.emplace_back(name, Bytes(std::istreambuf_iterator<char>(in), {}));
  return cache.back().second;
}

// The spans point into the file's bytes and copy nothing, so the file must outlive them.
std::vector<std::span<const uint8_t>> Records(const Bytes& file) {
  std::vector<std::span<const uint8_t>> out;
  const uint16_t frames = vk::FliWord(file, 6);
  size_t at = vk::kFliHeaderBytes;
  for (uint16_t f = 0; f < frames; ++f) {
    // A record opens with its own size, header included, so adding it leads to the next record.
    const uint32_t size = vk::FliDword(file, at);
    out.push_back(std::span<const uint8_t>(file).subspan(at, size));
    at += size;
  }
  return out;
}

const char* Name(int64_t i) { return i == 0 ? "URHAJO1.FLI" : "URHAJO2.FLI"; }

void BM_OurDecoder(benchmark::State& state) {
  const Bytes& file = Animation(Name(state.range(0)));
  const auto records = Records(file);
  vk::FrameSink sink;
  for (auto _ : state) {
    // The 16 bytes skipped are the record's header, whose word at 6 is the chunk count. The sink
    // is kept from frame to frame because a FLI frame may hold only changes to the one before.
    for (size_t f = 0; f < records.size(); ++f)
      vk::DecodeFrame(records[f].subspan(16), vk::FliWord(records[f], 6), static_cast<uint32_t>(f), sink);
    benchmark::DoNotOptimize(sink.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
  state.SetLabel(std::string(Name(state.range(0))) + ", frames/s");
}
BENCHMARK(BM_OurDecoder)->Arg(0)->Arg(1);

#ifdef VK14_HAVE_LIBAV
void BM_LibavcodecFlic(benchmark::State& state) {
  const Bytes& file = Animation(Name(state.range(0)));
  const auto records = Records(file);
  for (auto _ : state) {
    // A new decoder for each pass, so its set-up is timed too. It takes the records whole, with
    // their headers.
    flitest::LibavFlic libav(std::span<const uint8_t>(file).first(vk::kFliHeaderBytes));
    for (const auto& r : records) benchmark::DoNotOptimize(libav.Decode(r));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
  state.SetLabel(std::string(Name(state.range(0))) + ", frames/s");
}
BENCHMARK(BM_LibavcodecFlic)->Arg(0)->Arg(1);
#endif

}  // namespace
