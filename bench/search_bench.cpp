// The search over the full-size issue, from XMS and from the data file,
// against a plain loop that folds and compares the same bytes in memory;
// and the time from the K prompt to the drawn results page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench_issue.h"
#include "archive/xms_cache.h"
#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "reader/page.h"
#include "reader/search.h"
#include "session/history.h"

namespace {

namespace fs = std::filesystem;

using FullIssue = vkbench::BenchIssue;
const FullIssue& Issue() { return vkbench::FullSizeIssue(); }

bool Searchable(const std::string& name) {
  return name.size() >= 3 && name.substr(name.size() - 3) == "TXT" && name != "SEARCH.TXT" &&
         name != "BOOKMARK.TXT" && name != "IMPRESUM.TXT" && name != "KILEP.TXT";
}

// The full-size issue ready to search: from the XMS copy or the data file.
struct Workspace : vkbench::IssueWorkspace {
  Workspace(const FullIssue& issue, bool xms) : IssueWorkspace(issue) {
    vk::ResetViewerState();
    vk::ResetHistoryState();
    vk::OpenDataFile();
    if (xms) vk::UploadToXms(true);
    vk::SetGraphicsMode();
  }
  ~Workspace() { vk::ReleaseXms(); }
};

int64_t SearchableBytes(const FullIssue& issue) {
  int64_t n = 0;
  for (const auto& r : issue.rows) n += Searchable(r.name) ? r.size : 0;
  return n;
}

void RunSearchBench(benchmark::State& state, bool xms) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  Workspace ws(issue, xms);
  for (auto _ : state) vk::RunSearch("k\x82perny\x93");
  state.SetBytesProcessed(state.iterations() * SearchableBytes(issue));
}
void BM_RunSearchXms(benchmark::State& state) { RunSearchBench(state, true); }
void BM_RunSearchDisk(benchmark::State& state) { RunSearchBench(state, false); }
BENCHMARK(BM_RunSearchXms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSearchDisk)->Unit(benchmark::kMillisecond);

// The yardstick: the same articles already plain in memory, folded and
// matched with the same rules, nothing written.
void BM_PlainFoldAndCompare(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  std::ifstream in(issue.dat, std::ios::binary);
  std::vector<uint8_t> dat((std::istreambuf_iterator<char>(in)), {});
  for (auto& b : dat) b ^= issue.table.scramble_key;
  std::array<uint8_t, 256> fold{};
  for (int c = 0; c < 256; ++c) fold[c] = vk::UpcaseHu(static_cast<uint8_t>(c));
  const std::string term = vk::UpcaseHu("k\x82perny\x93");
  std::vector<uint8_t> work;
  for (auto _ : state) {
    uint32_t hits = 0;
    for (const auto& r : issue.rows) {
      if (!Searchable(r.name)) continue;
      work.assign(dat.begin() + r.offset, dat.begin() + r.offset + r.size);
      size_t k = 0;
      uint32_t lines = 0;
      for (auto& b : work) {
        const uint8_t c = fold[b];
        b = c;
        lines += c == 13;
        if (static_cast<uint8_t>(term[k]) == c) {
          if (++k == term.size()) ++hits, k = 0;
        } else {
          k = 0;
        }
      }
      benchmark::DoNotOptimize(lines);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetBytesProcessed(state.iterations() * SearchableBytes(issue));
}
BENCHMARK(BM_PlainFoldAndCompare)->Unit(benchmark::kMillisecond);

// K, a term, Enter, the search, and the first results page drawn.
void BM_KeyToResultsPage(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  Workspace ws(issue, true);
  vk::ViewerState& v = vk::Viewer();
  for (auto _ : state) {
    for (uint8_t c : std::string("alma\r")) pc::PushKey({0, c});
    v.Name = "FOMENU.TXT";
    vk::SearchPrompt();
    vk::ResetHistoryState();
    vk::Archive().CurrentEntry = vk::FindEntry("SEARCH.TXT");
    vk::LoadTextWindow();
    v.EntryPos = v.WindowPos = 1;
    v.TextColour = 100;
    vk::ShowTitle(vk::ReadTitle(), true);
    vk::RenderPage();
  }
}
BENCHMARK(BM_KeyToResultsPage)->Unit(benchmark::kMillisecond);

}  // namespace
