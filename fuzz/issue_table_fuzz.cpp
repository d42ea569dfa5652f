// The issue table loader and the start-up check of the data file against
// the directory. The input is a table text (VK#14.TBL's form), a zero byte
// and the data file's bytes. A table that passes the check is read entry by
// entry, a few entries are saved under their names (which the DOS layer
// keeps inside the scratch folder) and the data file is put back.
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "archive/issue_table.h"
#include "fuzz_rig.h"
#include "platform/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("", false);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string_view table = input.substr(0, zero);
  const std::string_view dat = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  fuzzrig::WriteFile("FUZZ.TBL", table);
  fuzzrig::WriteFile(vk::kDataFileName, dat);
  vk::LoadedIssueTable loaded;
  if (!vk::LoadIssueTable("FUZZ.TBL", loaded)) return 0;
  vk::BindIssue(loaded.table);
  fuzzrig::Guarded([&] {
    if (!vk::OpenDataFile()) std::abort();
    if (!vk::DataFileMatchesDirectory()) return;
    // What the check promises: every entry but the generated search page
    // lies inside the file, and the rows fit their 16-bit numbers.
    const auto& rows = vk::BoundIssue().Directory;
    if (rows.size() > 65535) std::abort();
    const uint16_t search = vk::FindEntry("SEARCH.TXT");
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i + 1 == search) continue;
      if (rows[i].Offset < 0 || rows[i].Size < 0 ||
          int64_t{rows[i].Offset} + rows[i].Size > int64_t(dat.size())) {
        std::abort();
      }
    }
    vk::Archive().BuffersAllocated = true;
    const uint16_t count = vk::RowCount();
    for (uint16_t r = 1; r <= count && r <= 64; ++r) {
      vk::Archive().CurrentEntry = r;
      vk::LoadTextWindow();
    }
    for (uint16_t r = 1; r <= count && r <= 4; ++r) {
      const vk::PString name = vk::Row(r).Name;
      fuzzrig::Guarded([&] { vk::ExtractEntry(name); });
      if (!vk::ReservedFileName(name) && name != "FUZZ.TBL") pc::DosDelete(vk::UpcaseHu(name));
    }
    vk::CloseDataFile();
  });
  vk::ReleaseDataFile();
  return 0;
}
