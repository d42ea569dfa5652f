// The XMS upload of the full-size issue against a plain read, XOR and copy
// of the same file, and name lookup over the issue's directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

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

// The fair peer of the upload: the same file read in the same 30000-byte
// pieces, XOR-ed 8 bytes at a time and copied into a fresh block of the
// size the upload allocates (the data plus 768 KB of room).
void BM_PlainReadXorCopy(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  const uint64_t key = 0x0101010101010101ull * issue.table.scramble_key;
  const size_t file_bytes = static_cast<size_t>(fs::file_size(issue.dat));
  const size_t block_bytes = (file_bytes / 1024 + 768) * 1024;
  alignas(8) uint8_t piece[30000];
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[block_bytes]);
    const int fd = ::open(issue.dat.c_str(), O_RDONLY | O_CLOEXEC);
    size_t at = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, piece, sizeof piece)) > 0) {
      const size_t count = static_cast<size_t>(n);
      size_t i = 0;
      for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, piece + i, 8);
        word ^= key;
        std::memcpy(piece + i, &word, 8);
      }
      for (; i < count; ++i) piece[i] = static_cast<uint8_t>(piece[i] ^ key);
      std::memcpy(block.get() + at, piece, count);
      at += count;
    }
    ::close(fd);
    benchmark::DoNotOptimize(block.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file_bytes));
}
BENCHMARK(BM_PlainReadXorCopy)->Unit(benchmark::kMillisecond);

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
