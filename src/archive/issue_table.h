// The directory and key of an issue as the issue builder writes them into a
// generated source. main binds the compiled-in table; tests bind fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/data_file.h"

namespace vk {

struct CompiledRow {
  const char* name;  // upper case, at most 12 characters
  int32_t offset;
  int32_t size;
  uint16_t pages;
};

struct IssueTable {
  const CompiledRow* rows;
  size_t count;
  uint8_t scramble_key;
};

// Defined by the generated source of the demo issue (target vk14_issue_data).
extern const IssueTable kCompiledIssue;

// A directory table read from the text the issue builder writes beside the
// data file (VK#14.TBL: "key 0xNN", then "NAME OFFSET SIZE PAGES" a row).
// The rows point into `names`, so the object stays where it was loaded.
struct LoadedIssueTable {
  std::vector<std::string> names;
  std::vector<CompiledRow> rows;
  IssueTable table{nullptr, 0, 0};

  LoadedIssueTable() = default;
  LoadedIssueTable(const LoadedIssueTable&) = delete;
  LoadedIssueTable& operator=(const LoadedIssueTable&) = delete;
};

// False when the file cannot be read, has no key line, or a row is damaged.
bool LoadIssueTable(const std::string& path, LoadedIssueTable& loaded);

// The table of rows laid out by the data file writer.
void TableOfRows(const std::vector<DataRow>& rows, uint8_t key, LoadedIssueTable& loaded);

}  // namespace vk
