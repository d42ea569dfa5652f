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
#include "platform/host.h"
#include "platform/vga.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/host.h"
#include "reader/page.h"
#include "reader/viewer.h"
#include "session/history.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLongArticle = "14-12-01.TXT";

const vkbench::BenchIssue& Issue() { return vkbench::DemoIssue(); }

// The headless host that also turns the screen into a frame whenever the
// program waits for a key after changing it, as the window presents it.
class PresentingHost final : public pc::Host {
 public:
  explicit PresentingHost(const host::HeadlessOptions& options) : inner_(options) {}
  void Pump() override { inner_.Pump(); }
  void Idle(PollKind kind) override {
    if (kind == PollKind::kKeyboard && pc::Vga().change_serial != presented_) {
      presented_ = pc::Vga().change_serial;
      host::RenderFrame(frame_);
      ++frames_;
      rows_ += frame_.changed_bottom - frame_.changed_top;
    }
    inner_.Idle(kind);
  }
  uint64_t NowUs() override { return inner_.NowUs(); }
  void SleepUntilUs(uint64_t t_us) override { inner_.SleepUntilUs(t_us); }
  bool HasDisplay() override { return inner_.HasDisplay(); }
  bool OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) override {
    return inner_.OpenAudio(audio_format, callback, user);
  }
  void LockAudio() override { inner_.LockAudio(); }
  void UnlockAudio() override { inner_.UnlockAudio(); }
  void PauseAudio(bool paused) override { inner_.PauseAudio(paused); }
  void CloseAudio() override { inner_.CloseAudio(); }
  int frames() const { return frames_; }
  int rows() const { return rows_; }

 private:
  host::HeadlessHost inner_;
  host::Frame frame_;
  uint64_t presented_ = 0;
  int frames_ = 0;
  int rows_ = 0;
};

// The emulated PC with the demo issue open, in a scratch folder.
struct Workspace {
  fs::path old = fs::current_path();
  fs::path dir;
  std::unique_ptr<PresentingHost> host;

  explicit Workspace(const std::string& script) {
    std::string tmpl = (fs::temp_directory_path() / "vk14-reader-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::copy_file(fs::path(VK14_BUILD_DIR) / "VK#14.DAT", dir / "VK#14.DAT");
    fs::current_path(dir);
    host::HeadlessOptions options;
    std::string error;
    host::ParseScript(script, options.script, error);
    options.audio = false;
    host = std::make_unique<PresentingHost>(options);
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

// What a host pays to read a page's text: the layer as a record, and the
// page's text as it is copied and read aloud (once per new page).
void BM_TextLayerOfPage(benchmark::State& state) {
  if (!Issue().ok) {
    state.SkipWithError("demo issue not built");
    return;
  }
  Workspace w("wait 1000000000\n");
  vk::ViewerState& v = vk::Viewer();
  vk::Archive().CurrentEntry = vk::FindEntry(kLongArticle);
  vk::LoadTextWindow();
  v.EntryPos = v.WindowPos = 1;
  vk::ShowTitle(vk::ReadTitle(), true);
  vk::SkipLines(vk::kPageRows);
  vk::RenderPage();
  size_t bytes = 0;
  for (auto _ : state) {
    const pc::TextScreen screen = pc::SnapshotTextLayer();
    const std::string text = pc::SpokenText(screen);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TextLayerOfPage)->Unit(benchmark::kMicrosecond);

// Page turns: PgDn and PgUp alternately between pages 2 and 3, each
// followed by the host's conversion of the screen into a frame when the
// viewer waits for the next key. The first page's drawing is left out.
void BM_PageTurnToFrame(benchmark::State& state) {
  if (!Issue().ok) {
    state.SkipWithError("demo issue not built");
    return;
  }
  constexpr int kTurns = 40;
  std::string turns;
  for (int i = 0; i < kTurns / 2; ++i) turns += "key PgDn\nkey PgUp\n";
  // The time of the article opened on page 2 without turns, then with them.
  auto run = [](const std::string& script, int& frames, int& rows) {
    Workspace w(script);
    const auto start = std::chrono::steady_clock::now();
    try {
      vk::ViewArticle({kLongArticle, 2, 0});
    } catch (const pc::QuitSignal&) {
    }
    frames = w.host->frames();
    rows = w.host->rows();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  };
  double busy_us = 0;
  int frames = 0, first_frames = 0, rows = 0, first_rows = 0;
  for (auto _ : state) {
    busy_us += run(turns, frames, rows) - run("", first_frames, first_rows);
  }
  state.counters["turn_us"] = busy_us / static_cast<double>(state.iterations() * kTurns);
  state.counters["frames_per_turn"] = static_cast<double>(frames - first_frames) / kTurns;
  state.counters["rows_per_turn"] = static_cast<double>(rows - first_rows) / kTurns;
}
BENCHMARK(BM_PageTurnToFrame)->Unit(benchmark::kMillisecond);

}  // namespace
