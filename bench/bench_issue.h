// The issues the benchmarks run on: the full-size issue (the figures of
// issue 14) and the demo issue, as the build leaves them.
#pragma once

#include <filesystem>

#include "archive/issue_table.h"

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
  static const bool loaded = (LoadBenchIssue(std::filesystem::path(VK14_BUILD_DIR) / "fullissue", issue), true);
  (void)loaded;
  return issue;
}

inline const BenchIssue& DemoIssue() {
  static BenchIssue issue;
  static const bool loaded = (LoadBenchIssue(std::filesystem::path(VK14_BUILD_DIR), issue), true);
  (void)loaded;
  return issue;
}

}  // namespace vkbench
