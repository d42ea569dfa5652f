// Small text issues for the search, bookmark, options and export tests: a
// fixture data file in a temporary folder, bound and opened in process.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive_fixture.h"
#include "reader/page.h"
#include "reader/search.h"
#include "shell/history.h"
#include "shell/settings.h"

namespace vktest {

struct TextEntry {
  std::string name;
  std::string bytes;
  uint16_t pages = 1;
};

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
inline std::string Sp(size_t n) { return std::string(n, ' '); }

// Binds the entries as an issue (back to back, scrambled) and opens it.
class TextIssue {
 public:
  explicit TextIssue(const std::vector<TextEntry>& entries) : issue_(Fixture(entries)) {
    vk::ResetArchiveState();
    vk::ResetViewerState();
    vk::ResetSearchState();
    vk::ResetHistoryState();
    vk::ResetSettingsState();
    vk::BindIssue(issue_.table());
    for (size_t i = 0; i < entries.size(); ++i)
      vk::Row(static_cast<uint16_t>(i + 1)).Pages = entries[i].pages;
    opened_ = vk::OpenDataFile();
  }
  ~TextIssue() {
    if (vk::Archive().DataFileOpen) vk::CloseDataFile();
  }
  bool opened() const { return opened_; }
  const FixtureIssue& issue() const { return issue_; }

 private:
  static FixtureIssue Fixture(const std::vector<TextEntry>& entries) {
    std::vector<FixtureEntry> f;
    for (const auto& e : entries) f.push_back({e.name, Bytes(e.bytes)});
    return FixtureIssue(std::move(f));
  }
  FixtureIssue issue_;
  bool opened_ = false;
};

// The plain bytes of an entry as the directory now describes it.
inline std::string EntryBytes(const std::string& name) {
  const uint16_t r = vk::FindEntry(name);
  if (r == 0) return "<missing>";
  const vk::DirectoryEntry& row = vk::Row(r);
  std::string out(static_cast<size_t>(row.Size), '\0');
  for (int32_t done = 0; done < row.Size;) {
    const int32_t n = std::min<int32_t>(row.Size - done, vk::WindowSize);
    vk::ReadArchive(row.Offset + done, out.data() + done, n);
    done += n;
  }
  return out;
}

// A directory table as the issue builder writes it (VK#14.TBL).
struct LoadedTable : vk::LoadedIssueTable {
  bool ok = false;
};
inline void LoadTable(const std::string& path, LoadedTable& t) {
  t.ok = vk::LoadIssueTable(path, t) && !t.rows.empty();
}

}  // namespace vktest
