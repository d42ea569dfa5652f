// KIMENT: every article exported and every picture extracted into a fresh
// folder, as the switch does it. Over the full-size issue, and per exported
// row over the demo issue and over an issue the builder makes of 30 copies
// of the demo's entries (the cost of one row must not grow with the issue).
#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench_issue.h"
#include "host/headless/headless_host.h"
#include "issue_build.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "reader/export.h"

namespace {

namespace fs = std::filesystem;
namespace ib = vk::issuebuild;

// Rows KIMENT writes a file for: articles and pictures other than buttons.
int ExportedRows(const vkbench::BenchIssue& issue) {
  int n = 0;
  for (const std::string& name : issue.names) {
    const std::string ext = ib::ExtensionOf(name);
    if (ext == "TXT" && name != "SEARCH.TXT" && name != "IMPRESUM.TXT" && name != "BOOKMARK.TXT") ++n;
    if (ext == "PCX" && name.compare(0, 4, "GOMB") != 0) ++n;
  }
  return n;
}

// Each run exports into a folder of its own that holds nothing yet, as a
// first KIMENT does (exporting over an earlier export replaces every file
// safely, which is the file system's work more than ours). In memory
// (/dev/shm, where there is such a place) the figure is the program's own
// CPU cost: on a shared disk the kernel's cost of a new file depends on
// what others deleted lately (ext4 looks for recently freed inodes). On
// disk (below the build folder) it is what a user waits for, syncs
// included, beside `cp -r` of the same files into the same disk.
enum class Where { kMemory, kDisk };

fs::path DiskRoot() {
  std::string tmpl = (fs::path(VK14_BUILD_DIR) / "vk14-kiment-XXXXXX").string();
  return mkdtemp(tmpl.data()) != nullptr ? fs::path(tmpl) : fs::path();
}

bool OnTmpfs(const fs::path& folder) {
  struct statfs info {};
  return statfs(folder.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

void ExportInto(const fs::path& out) {
  fs::create_directory(out);
  fs::current_path(out);
  pc::Console() = pc::ConsoleState{};
  pc::Console().mirror_to_stdout = false;
  try {
    vk::ExportAllArticles();
  } catch (const pc::ProgramExit&) {
  }
}

void RunKiment(benchmark::State& state, const vkbench::BenchIssue& issue, Where where = Where::kMemory) {
  vkbench::IssueWorkspace ws(issue);
  vk::OpenDataFile();
  fs::path root = ws.dir;
  std::error_code ec;
  if (where == Where::kDisk) {
    root = DiskRoot();
    if (root.empty()) return state.SkipWithError("no folder below the build folder");
  } else if (fs::is_directory("/dev/shm", ec)) {
    std::string tmpl = "/dev/shm/vk14-kiment-XXXXXX";
    if (mkdtemp(tmpl.data()) != nullptr) root = tmpl;
  }
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = root / ("run" + std::to_string(run++));
    state.ResumeTiming();
    ExportInto(out);
    state.PauseTiming();
    fs::current_path(ws.dir);
    fs::remove_all(out, ec);
    state.ResumeTiming();
  }
  state.counters["tmpfs"] = OnTmpfs(root) ? 1 : 0;
  if (root != ws.dir) fs::remove_all(root, ec);
  vk::CloseDataFile();
  state.counters["rows"] = ExportedRows(issue);
}

void BM_KimentFullIssue(benchmark::State& state) {
  const vkbench::BenchIssue& issue = vkbench::FullSizeIssue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  RunKiment(state, issue);
  int64_t bytes = 0;
  for (const auto& r : issue.rows) bytes += r.size;
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_KimentFullIssue)->Unit(benchmark::kMillisecond);

// The full-size issue exported into a disk folder, against `cp -r` of the
// files that export leaves, from a folder of the same disk into a new one.
void BM_KimentFullIssueOnDisk(benchmark::State& state) {
  const vkbench::BenchIssue& issue = vkbench::FullSizeIssue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  RunKiment(state, issue, Where::kDisk);
}
BENCHMARK(BM_KimentFullIssueOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyExportOnDisk(benchmark::State& state) {
  const vkbench::BenchIssue& issue = vkbench::FullSizeIssue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  const fs::path root = DiskRoot();
  if (root.empty()) return state.SkipWithError("no folder below the build folder");
  {
    vkbench::IssueWorkspace ws(issue);
    vk::OpenDataFile();
    ExportInto(root / "source");
    fs::current_path(ws.dir);
    vk::CloseDataFile();
  }
  std::error_code ec;
  int run = 0;
  for (auto _ : state) {
    const std::string target = (root / ("copy" + std::to_string(run++))).string();
    const std::string source = (root / "source").string();
    const pid_t child = fork();
    if (child == 0) {
      execlp("cp", "cp", "-r", source.c_str(), target.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cp -r failed");
      break;
    }
    state.PauseTiming();
    fs::remove_all(target, ec);
    state.ResumeTiming();
  }
  state.counters["tmpfs"] = OnTmpfs(root) ? 1 : 0;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_CopyExportOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo issue with `copies` - 1 more copies of every entry the reader
// does not open by name, renamed, built by the issue builder into a folder
// of its own.
const vkbench::BenchIssue& ScaledDemoIssue(int copies) {
  static std::unique_ptr<vkbench::BenchIssue> issue;
  static fs::path dir;
  if (issue != nullptr) return *issue;
  issue = std::make_unique<vkbench::BenchIssue>();
  const vkbench::BenchIssue& demo = vkbench::DemoIssue();
  if (!demo.ok) return *issue;
  const std::string data = ib::ReadWholeFile(demo.dat);
  ib::Issue scaled;
  scaled.key = demo.table.scramble_key;
  std::vector<ib::Entry> plain;
  for (const vk::CompiledRow& r : demo.rows) {
    ib::Entry e{r.name, data.substr(static_cast<size_t>(r.offset), static_cast<size_t>(r.size))};
    if (ib::IsScrambled(e.name))
      for (char& c : e.bytes) c = static_cast<char>(c ^ scaled.key);
    plain.push_back(std::move(e));
  }
  const auto& required = ib::RequiredEntries();
  ib::Entry search = plain.back();  // SEARCH.TXT stays last
  plain.pop_back();
  scaled.entries = plain;
  for (int copy = 1; copy < copies; ++copy) {
    int index = 0;
    for (const ib::Entry& e : plain) {
      if (std::find(required.begin(), required.end(), e.name) != required.end()) continue;
      const std::string number = std::to_string(100000 * copy + index++);  // 6 or 7 digits
      scaled.entries.push_back({"C" + number + "." + ib::ExtensionOf(e.name), e.bytes});
    }
  }
  scaled.entries.push_back(search);
  std::string tmpl = (fs::temp_directory_path() / "vk14-scaled-XXXXXX").string();
  dir = mkdtemp(tmpl.data());
  try {
    ib::BuildIssue(scaled, ib::Outputs{dir, {}}, false);
    vkbench::LoadBenchIssue(dir, *issue);
  } catch (const std::exception&) {
    issue->ok = false;
  }
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir, ec);
  });
  return *issue;
}

// Per exported row: the demo issue (copies = 1) and 30 times its size.
void BM_KimentPerRow(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const vkbench::BenchIssue& issue = copies == 1 ? vkbench::DemoIssue() : ScaledDemoIssue(copies);
  if (!issue.ok) return state.SkipWithError("issue not built");
  RunKiment(state, issue);
  const int rows = ExportedRows(issue);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_KimentPerRow)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
