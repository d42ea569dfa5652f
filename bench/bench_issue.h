// The issues the benchmarks run on: the full-size issue (the figures of
// issue 14) and the demo issue, as the build leaves them.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "archive/issue_table.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "shell/shell.h"

namespace vkbench {

struct BenchIssue : vk::LoadedIssueTable {
  bool ok = false;
  std::filesystem::path dat;
};

inline void LoadBenchIssue(const std::filesystem::path& dir, BenchIssue& issue) {
  issue.dat = dir / "VK#14.DAT";
  issue.ok = vk::LoadIssueTable((dir / "VK#14.TBL").string(), issue) && !issue.rows.empty() &&
             std::filesystem::exists(issue.dat);
}

inline const BenchIssue& FullSizeIssue() {
  static BenchIssue issue;
  static const bool loaded =
      (LoadBenchIssue(std::filesystem::path(VK14_BUILD_DIR) / "fullissue", issue), true);
  (void)loaded;
  return issue;
}

inline const BenchIssue& DemoIssue() {
  static BenchIssue issue;
  static const bool loaded = (LoadBenchIssue(std::filesystem::path(VK14_BUILD_DIR), issue), true);
  (void)loaded;
  return issue;
}

// A copy of an issue's data file in a folder of its own that is the current
// directory, with the machine booted on a headless host and the issue bound.
struct IssueWorkspace {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path dir;
  host::HeadlessHost host{host::HeadlessOptions{}};

  explicit IssueWorkspace(const BenchIssue& issue) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vk14-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::copy_file(issue.dat, dir / "VK#14.DAT");
    std::filesystem::current_path(dir);
    pc::BootMachine(host, {});
    pc::Console().mirror_to_stdout = false;
    vk::ResetArchiveState();
    vk::ResetProgram();
    vk::BindIssue(issue.table);
  }
  ~IssueWorkspace() {
    pc::DosCloseAll();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  IssueWorkspace(const IssueWorkspace&) = delete;
  IssueWorkspace& operator=(const IssueWorkspace&) = delete;
};

}  // namespace vkbench
