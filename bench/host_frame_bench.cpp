// The window's conversion of the screen into RGB after a page turn: the
// text area (rows 96 to 415) changes, the picture around it stays. Ours
// keeps the frame and converts the changed rows; the peer is the plain
// loop of a host without row tracking: the palette, then every pixel of
// the screen into a kept buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/render.h"
#include "platform/vga.h"
#include "support/rig.h"

namespace {

constexpr int kFirstTextRow = 96;
constexpr int kLastTextRow = 415;

// Two pages: the same frame, different text rows.
void TurnPage(int turn) {
  auto& vga = pc::Vga();
  for (int y = kFirstTextRow; y <= kLastTextRow; ++y) {
    uint8_t* row = vga.memory.data() + static_cast<size_t>(y) * 640;
    for (int x = 0; x < 640; ++x) row[x] = static_cast<uint8_t>(((x / 8 + y / 16 + turn) % 5 == 0) ? 15 : 0);
  }
  ++vga.change_serial;
}

void Prepare() {
  auto& vga = pc::Vga();
  for (int i = 0; i < 256; ++i) vga.dac[i] = {static_cast<uint8_t>(i / 4), static_cast<uint8_t>(i % 64), 20};
  for (size_t i = 0; i < 640 * 480; ++i) vga.memory[i] = static_cast<uint8_t>(i * 7 / 640);
}

void BM_FramePageTurnChangedRows(benchmark::State& state) {
  vktest::Rig rig;
  Prepare();
  host::Frame frame;
  host::RenderFrame(frame);
  int turn = 0;
  for (auto _ : state) {
    TurnPage(++turn);
    host::RenderFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_FramePageTurnChangedRows)->Unit(benchmark::kMicrosecond);

void BM_FramePageTurnWholeScreen(benchmark::State& state) {
  vktest::Rig rig;
  Prepare();
  std::vector<uint32_t> pixels(640 * 480);
  int turn = 0;
  for (auto _ : state) {
    TurnPage(++turn);
    const auto& vga = pc::Vga();
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
      palette[i] = (uint32_t{host::Expand6(vga.dac[i][0])} << 16) |
                   (uint32_t{host::Expand6(vga.dac[i][1])} << 8) | host::Expand6(vga.dac[i][2]);
    }
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = palette[vga.memory[i]];
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_FramePageTurnWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
