#include "archive/issue_table.h"

#include <fstream>

namespace vk {

bool LoadIssueTable(const std::string& path, LoadedIssueTable& loaded) {
  loaded.names.clear();
  loaded.rows.clear();
  std::ifstream in(path);
  std::string word;
  unsigned key = 0;
  if (!(in >> word) || word != "key" || !(in >> std::hex >> key >> std::dec) || key > 255) return false;
  std::string name;
  long long offset = 0, size = 0, pages = 0;
  while (in >> name >> offset >> size >> pages) {
    if (offset < 0 || size < 0 || pages < 0 || pages > 65535 || offset + size > INT32_MAX) return false;
    loaded.names.push_back(name);
    loaded.rows.push_back(
        {nullptr, static_cast<int32_t>(offset), static_cast<int32_t>(size), static_cast<uint16_t>(pages)});
  }
  for (size_t i = 0; i < loaded.rows.size(); ++i) loaded.rows[i].name = loaded.names[i].c_str();
  loaded.table = IssueTable{loaded.rows.data(), loaded.rows.size(), static_cast<uint8_t>(key)};
  return in.eof();
}

void TableOfRows(const std::vector<DataRow>& rows, uint8_t key, LoadedIssueTable& loaded) {
  loaded.names.clear();
  loaded.rows.clear();
  for (const DataRow& r : rows) {
    loaded.names.push_back(r.name);
    loaded.rows.push_back({nullptr, r.offset, r.size, r.pages});
  }
  for (size_t i = 0; i < loaded.rows.size(); ++i) loaded.rows[i].name = loaded.names[i].c_str();
  loaded.table = IssueTable{loaded.rows.data(), loaded.rows.size(), key};
}

}  // namespace vk
