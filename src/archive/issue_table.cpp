#include "archive/issue_table.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <istream>

namespace vk {

namespace {

// One whitespace-separated word of the table.
bool NextWord(std::istream& in, std::string& word) { return static_cast<bool>(in >> word); }

enum class Number { kOk, kOutOfRange, kNotANumber };

// A decimal integer, optionally negative; values beyond 64 bits are out of
// range rather than a damaged table.
Number ParseNumber(const std::string& word, int64_t& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (end != last || word.empty()) return Number::kNotANumber;
  return error == std::errc() ? Number::kOk : Number::kOutOfRange;
}

}  // namespace

bool LoadIssueTable(const std::string& path, LoadedIssueTable& loaded) {
  loaded.names.clear();
  loaded.rows.clear();
  std::ifstream in(path);
  std::string word;
  unsigned key = 0;
  if (!(in >> word) || word != "key" || !(in >> std::hex >> key >> std::dec) || key > 255) return false;
  std::string name;
  while (NextWord(in, name)) {
    int64_t value[3] = {};
    bool in_range = true;
    for (int64_t& v : value) {
      std::string number;
      if (!NextWord(in, number)) return false;
      const Number n = ParseNumber(number, v);
      if (n == Number::kNotANumber) return false;
      in_range = in_range && n == Number::kOk;
    }
    const auto [offset, size, pages] = value;
    // A row whose numbers do not fit the directory (negative, past 32 bits,
    // an end past 2 GiB, more pages than 16 bits hold) is kept with a
    // negative offset: the start-up check refuses it with the data-file
    // error. Every sum is checked before it is made.
    in_range = in_range && offset >= 0 && size >= 0 && pages >= 0 && pages <= 65535 && offset <= INT32_MAX &&
               size <= INT32_MAX - offset;
    loaded.names.push_back(name);
    loaded.rows.push_back({nullptr, in_range ? static_cast<int32_t>(offset) : -1,
                           in_range ? static_cast<int32_t>(size) : 0,
                           in_range ? static_cast<uint16_t>(pages) : uint16_t{0}});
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
