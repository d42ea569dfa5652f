// The start-up check of the data file against the directory, and the pages
// a read-only data file keeps in memory.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "platform/dos.h"
#include "support/rig.h"

namespace {

using namespace vktest;

vk::DirectoryEntry Entry(const char* name, int32_t offset, int32_t size) {
  vk::DirectoryEntry e;
  e.Name = name;
  e.Offset = offset;
  e.Size = size;
  return e;
}

TEST(DataFileCheck, TheFileMustHoldEveryEntryAndSearchLast) {
  const std::vector<vk::DirectoryEntry> issue = {Entry("A.TXT", 0, 100), Entry("B.PCX", 100, 50),
                                                 Entry("SEARCH.TXT", 150, 87)};
  const std::string page = "Keres\x82s: ada\r\n";
  struct Case {
    const char* what;
    int64_t length;
    std::string head;
    bool fits;
  };
  const Case cases[] = {
      {"as built", 237, "", true},
      {"cut back by a disk-mode run", 152, "", true},
      {"one byte of SEARCH.TXT", 151, "", false},
      {"B.PCX cut short", 149, "", false},
      {"empty", 0, "", false},
      {"longer, another issue's bytes", 2694195, "Kerxyz", false},
      {"longer, a search page left behind", 5000, page, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vk::DirectoryFitsDataFile(issue, c.length, c.head), c.fits) << c.what;
  }

  auto changed = [&](auto change) {
    std::vector<vk::DirectoryEntry> rows = issue;
    change(rows);
    return rows;
  };
  EXPECT_FALSE(vk::DirectoryFitsDataFile(changed([](auto& r) { r[1].Size = -1; }), 237, ""));
  EXPECT_FALSE(vk::DirectoryFitsDataFile(changed([](auto& r) { r[0].Offset = -5; }), 237, ""));
  EXPECT_FALSE(vk::DirectoryFitsDataFile(changed([](auto& r) { r[1].Size = 1999662389; }), 237, ""));
  EXPECT_FALSE(vk::DirectoryFitsDataFile(changed([](auto& r) { r[2].Offset = 0; }), 237, "")) << "not last";
  // A SEARCH.TXT built empty; an issue without one is never cut.
  EXPECT_TRUE(vk::DirectoryFitsDataFile(changed([](auto& r) { r[2].Size = 0; }), 150, ""));
  EXPECT_TRUE(vk::DirectoryFitsDataFile(changed([](auto& r) { r.pop_back(); }), 5000, ""));
  // Row numbers are 16-bit.
  std::vector<vk::DirectoryEntry> many(65535, Entry("X.BIN", 0, 0));
  EXPECT_TRUE(vk::DirectoryFitsDataFile(many, 0, ""));
  many.push_back(Entry("X.BIN", 0, 0));
  EXPECT_FALSE(vk::DirectoryFitsDataFile(many, 0, ""));
}

// Pages generated while the data file is read-only read back as if they had
// been written into it, past its end too, and the file stays as it was.
TEST(ReadOnlyDataFile, GeneratedPagesStayInMemory) {
  TempDir dir;
  Machine machine;
  FixtureIssue issue({{"A.TXT", Pattern(5000, 1)}, {"SEARCH.TXT", Pattern(100, 2)}});
  fs::rename(FixtureIssue::kDat, "real.dat");
  fs::create_symlink("real.dat", FixtureIssue::kDat);
  const std::vector<uint8_t> before = ReadBytes("real.dat");
  vk::DataFileOpening how{};
  ASSERT_TRUE(OpenIssue(issue.table(), &how));
  ASSERT_EQ(how, vk::DataFileOpening::kReadOnly);

  // What the file would hold: the plain bytes, then each write.
  std::vector<uint8_t> model = issue.plain(0);
  model.insert(model.end(), issue.plain(1).begin(), issue.plain(1).end());
  struct Write {
    int32_t offset, count;
  };
  const Write writes[] = {{5000, 40}, {5040, 70}, {5110, 3000}, {100, 10},
                          {95, 20},   {200, 5},   {90, 200},    {5000, 8}};
  uint8_t fill = 0x30;
  for (const Write& w : writes) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(w.count), fill++);
    vk::WriteArchive(w.offset, bytes.data(), w.count);
    if (model.size() < static_cast<size_t>(w.offset + w.count))
      model.resize(static_cast<size_t>(w.offset + w.count));
    std::copy(bytes.begin(), bytes.end(), model.begin() + w.offset);
    for (const int32_t at : {0, 80, 4990, 5100, 7000}) {
      std::vector<uint8_t> got(600, 0xEE);
      const int32_t n = vk::ReadArchive(at, got.data(), 600);
      const int32_t want = std::clamp<int32_t>(static_cast<int32_t>(model.size()) - at, 0, 600);
      ASSERT_EQ(n, want) << at;
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, model.begin() + at)) << at;
    }
  }
  EXPECT_LE(vk::Archive().MemoryPages.size(), 3u);
  vk::CloseDataFile();
  EXPECT_EQ(ReadBytes("real.dat"), before);
}

}  // namespace
