// The directory and key of an issue as the issue builder writes them into a
// generated source. main binds the compiled-in table; tests bind fixtures.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace vk
