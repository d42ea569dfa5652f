// KIMENT over the full-size issue: every article exported and every picture
// extracted into a fresh folder, as the switch does it.
#include <benchmark/benchmark.h>

#include "bench_issue.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "reader/export.h"

namespace {

namespace fs = std::filesystem;

void BM_KimentFullIssue(benchmark::State& state) {
  const vkbench::BenchIssue& issue = vkbench::FullSizeIssue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  const auto& rows = issue.rows;

  vkbench::IssueWorkspace ws(issue);
  vk::OpenDataFile();
  int64_t bytes = 0;
  for (const auto& r : rows) bytes += r.size;
  for (auto _ : state) {
    pc::Console() = pc::ConsoleState{};
    pc::Console().mirror_to_stdout = false;
    try {
      vk::ExportAllArticles();
    } catch (const pc::ProgramExit&) {
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_KimentFullIssue)->Unit(benchmark::kMillisecond);

}  // namespace
