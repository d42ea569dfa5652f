/*
 * Builds the data file and its table text from one list of entries. DataRows and DataFileBytes
 * each walk that list in order, so they must get the same entries in the same order for the
 * offsets to fit the bytes.
 */
#include "format/data_file.h"

#include <cstdio>
#include <fstream>

#include "format/issue_names.h"
#include "format/scramble.h"

namespace vk {

bool IsScrambled(std::string_view name) { return KindOfEntry(name) != EntryKind::kAnimation; }

std::vector<DataRow> DataRows(const std::vector<DataEntry>& entries) {
  std::vector<DataRow> rows;
  rows.reserve(entries.size());
  int64_t offset = 0;
  for (const DataEntry& e : entries) {
    // The offset is the sum of the sizes before this entry: sizes 5 and 3 give offsets 0 and 5.
    rows.push_back({e.name, static_cast<int32_t>(offset), static_cast<int32_t>(e.bytes.size()), e.pages});
    offset += static_cast<int64_t>(e.bytes.size());
  }
  return rows;
}

std::string DataFileBytes(const std::vector<DataEntry>& entries, uint8_t key) {
  std::string data;
  size_t total = 0;
  for (const DataEntry& e : entries) total += e.bytes.size();
  data.reserve(total);
  for (const DataEntry& e : entries) {
    const size_t start = data.size();
    data += e.bytes;
    // XOR keeps the length, so the offsets hold for scrambled and plain entries alike.
    if (IsScrambled(e.name)) XorInPlace(reinterpret_cast<uint8_t*>(data.data()) + start, e.bytes.size(), key);
  }
  return data;
}

std::string TableText(const std::vector<DataRow>& rows, uint8_t key) {
  char head[16];
  std::snprintf(head, sizeof head, "key 0x%02X\n", key);
  std::string out = head;
  for (const DataRow& r : rows) {
    out += r.name + ' ' + std::to_string(r.offset) + ' ' + std::to_string(r.size) + ' ' +
           std::to_string(r.pages) + '\n';
  }
  return out;
}

bool WriteDataFile(const std::string& path, const std::vector<DataEntry>& entries, uint8_t key) {
  const std::string bytes = DataFileBytes(entries, key);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still shows in the state tested below; a
  // failed open shows there too.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace vk
