// The XMS upload of the full-size issue against a plain read-and-XOR of the
// same file, and name lookup over the issue's directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench_issue.h"
#include "archive/xms_cache.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/xms.h"

namespace {

namespace fs = std::filesystem;

using FullIssue = vkbench::BenchIssue;
const FullIssue& Issue() { return vkbench::FullSizeIssue(); }

using Workspace = vkbench::IssueWorkspace;

void BM_XmsUpload(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  Workspace ws(issue);
  vk::OpenDataFile();
  for (auto _ : state) {
    pc::Console() = pc::ConsoleState{};
    pc::Console().mirror_to_stdout = false;
    vk::UploadToXms(true);
    benchmark::DoNotOptimize(vk::Archive().XmsHandle);
    vk::ReleaseXms();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(issue.dat)));
}
BENCHMARK(BM_XmsUpload)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndXor(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  const uint8_t key = issue.table.scramble_key;
  std::vector<uint8_t> memory;
  for (auto _ : state) {
    std::ifstream in(issue.dat, std::ios::binary);
    memory.clear();
    char piece[30000];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
      const auto n = static_cast<size_t>(in.gcount());
      for (size_t i = 0; i < n; ++i) memory.push_back(static_cast<uint8_t>(piece[i]) ^ key);
    }
    benchmark::DoNotOptimize(memory.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(memory.size()));
}
BENCHMARK(BM_PlainReadAndXor)->Unit(benchmark::kMillisecond);

void BM_FindEntry(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  vk::ResetArchiveState();
  vk::BindIssue(issue.table);
  // The last row and a name that is not there: both walk all rows.
  const vk::PString last = issue.names.back();
  const vk::PString missing = "NINCS.TXT";
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::FindEntry(last));
    benchmark::DoNotOptimize(vk::FindEntry(missing));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
  state.counters["rows"] = static_cast<double>(issue.rows.size());
}
BENCHMARK(BM_FindEntry);

}  // namespace
