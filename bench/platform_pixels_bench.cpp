// PutPixel within one bank and alternating across a bank end; FillScreen
// beside a memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"

namespace {

struct Rig {
  Rig() {
    pc::BootMachine(host, {});
    vk::ResetScreenState();
    vk::SetGraphicsMode();
  }
  host::HeadlessHost host{host::HeadlessOptions{}};
};

void BM_PutPixelOneBank(benchmark::State& state) {
  Rig rig;
  uint16_t x = 0;
  for (auto _ : state) {
    vk::PutPixel(x, 10, static_cast<uint8_t>(x));
    x = static_cast<uint16_t>((x + 1) % 640);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutPixelOneBank);

void BM_PutPixelAcrossBanks(benchmark::State& state) {
  Rig rig;
  bool flip = false;
  for (auto _ : state) {
    vk::PutPixel(flip ? 255 : 256, 102, 7);  // offsets 65535 and 65536
    flip = !flip;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutPixelAcrossBanks);

void BM_FillScreen(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) vk::FillRect(0, 0, 639, 479, 3);
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillScreen);

// The limit of FillScreen: memset of the screen's 307,200 bytes.
void BM_MemsetScreen(benchmark::State& state) {
  std::vector<uint8_t> screen(640 * 480);
  for (auto _ : state) {
    std::memset(screen.data(), 3, screen.size());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemsetScreen);

}  // namespace
