// Page display of the demo issue's long article: RenderPage of one full
// page, and a page turn from the PgDn key to the frame the host presents
// (the program's work between reading the key and waiting again, plus
// turning the screen into RGB). A turn should fit in one display refresh
// (16.7 ms at 60 Hz).
#include <benchmark/benchmark.h>

#include "bench_issue.h"
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/render.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "reader/page.h"
#include "reader/viewer.h"
#include "session/history.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLongArticle = "14-12-01.TXT";

const vkbench::BenchIssue& Issue() { return vkbench::DemoIssue(); }

// The emulated PC with the demo issue open, in a scratch folder.
struct Workspace {
  fs::path old = fs::current_path();
  fs::path dir;
  std::unique_ptr<host::HeadlessHost> host;

  explicit Workspace(const std::string& script) {
    std::string tmpl = (fs::temp_directory_path() / "vk14-reader-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::copy_file(fs::path(VK14_BUILD_DIR) / "VK#14.DAT", dir / "VK#14.DAT");
    fs::current_path(dir);
    host::HeadlessOptions options;
    std::string error;
    host::ParseScript(script, options.script, error);
    options.audio = false;
    host = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host, {});
    pc::Console().mirror_to_stdout = false;
    vk::ResetArchiveState();
    vk::ResetProgram();
    vk::BindIssue(Issue().table);
    vk::OpenDataFile();
    vk::SetGraphicsMode();
    vk::Input().MousePresent = vk::MouseReset();
  }
  ~Workspace() {
    vk::CloseDataFile();
    vk::ResetArchiveState();
    std::error_code ec;
    fs::current_path(old, ec);
    fs::remove_all(dir, ec);
  }
};

void BM_RenderPage(benchmark::State& state) {
  if (!Issue().ok) {
    state.SkipWithError("demo issue not built");
    return;
  }
  Workspace w("wait 1000000000\n");
  vk::ViewerState& v = vk::Viewer();
  vk::Archive().CurrentEntry = vk::FindEntry(kLongArticle);
  vk::LoadTextWindow();
  v.EntryPos = v.WindowPos = 1;
  vk::ReadTitle();
  vk::SkipLines(vk::kPageRows);  // page 2: a full page of text
  const int32_t entry = v.EntryPos, window = v.WindowPos;
  for (auto _ : state) {
    v.EntryPos = entry;
    v.WindowPos = window;
    v.TextColour = 100;
    v.HighlightCountdown = -1;
    vk::RenderPage();
    benchmark::DoNotOptimize(v.RowCounter);
  }
  state.counters["rows"] = v.RowCounter - 1;
}
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMicrosecond);

// Page turns: PgDn and PgUp alternately between pages 2 and 3, each
// followed by the host's conversion of the screen into a frame.
void BM_PageTurnToFrame(benchmark::State& state) {
  if (!Issue().ok) {
    state.SkipWithError("demo issue not built");
    return;
  }
  constexpr int kTurns = 40;
  std::string script;
  for (int i = 0; i < kTurns / 2; ++i) script += "key PgDn\nkey PgUp\n";
  host::Frame frame;
  std::optional<Workspace> w;
  double busy_us = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    w.emplace(script);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    uint16_t page = 2, link = 0;
    try {
      vk::ViewArticle(kLongArticle, page, link);
    } catch (const pc::QuitSignal&) {
    }
    for (int i = 0; i < kTurns; ++i) host::RenderFrame(frame);
    busy_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  w.reset();
  state.counters["turn_us"] = busy_us / static_cast<double>(state.iterations() * kTurns);
}
BENCHMARK(BM_PageTurnToFrame)->Unit(benchmark::kMillisecond);

}  // namespace
