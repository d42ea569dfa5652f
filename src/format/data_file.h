// The data file VK#14.DAT and its directory table: entries laid out back to
// back, every entry but an FLI animation XOR-ed with the key, and the
// table text VK#14.TBL ("key 0xNN", then "NAME OFFSET SIZE PAGES" a row).
// The issue builder, the tests, the fuzz targets and the benchmarks all make
// their data files here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct DataEntry {
  std::string name;    // as stored in the directory
  std::string bytes;   // plain content
  uint16_t pages = 0;  // the directory's page count (texts)
};

struct DataRow {
  std::string name;
  int32_t offset = 0;
  int32_t size = 0;
  uint16_t pages = 0;
};

// True for entries stored XOR-ed with the key: every name whose last three
// characters are not "FLI".
bool IsScrambled(std::string_view name);

// The rows of the entries: offsets back to back, sizes and pages as given.
std::vector<DataRow> DataRows(const std::vector<DataEntry>& entries);

// The data file's bytes: the entries back to back, scrambled as IsScrambled
// says.
std::string DataFileBytes(const std::vector<DataEntry>& entries, uint8_t key);

// VK#14.TBL: "key 0xNN", then one "NAME OFFSET SIZE PAGES" line per row.
std::string TableText(const std::vector<DataRow>& rows, uint8_t key);

// Writes DataFileBytes to path; false on an I/O failure.
bool WriteDataFile(const std::string& path, const std::vector<DataEntry>& entries, uint8_t key);

}  // namespace vk
