// Entry access: lookup, reading through the text window in both storage
// modes, generated pages, extraction and the fatal report of a file error.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/xms_cache.h"
#include "support/rig.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/xms.h"

namespace {

using namespace vktest;

class ArchiveTest : public ::testing::TestWithParam<bool> {
 protected:
  void Open(const FixtureIssue& issue) {
    ASSERT_TRUE(OpenIssue(issue.table()));
    vk::Archive().BuffersAllocated = true;
    if (GetParam()) {
      vk::UploadToXms(true);
      ASSERT_TRUE(vk::Archive().XmsMode);
    }
  }
  void CountReads() {
    pc::Dos().fault = [this](pc::DosOp op, std::string_view) {
      if (op == pc::DosOp::kRead) ++reads_;
      return 0;
    };
    reads_ = 0;
    moves_at_start_ = pc::Xms().moves;
  }
  // Window loads since CountReads: disk reads, or XMS moves in XMS mode.
  uint64_t Loads() const { return GetParam() ? pc::Xms().moves - moves_at_start_ : reads_; }

  // Declared before machine_, so the scratch folder is already current when the machine boots and
  // goes away only after the machine is destroyed.
  TempDir dir_;
  Machine machine_;
  uint64_t reads_ = 0;
  uint64_t moves_at_start_ = 0;
};

TEST(ArchiveLookup, FindsExactNamesOnly) {
  TempDir dir;
  Machine machine;
  FixtureIssue issue({{"FOMENU.TXT", {1}}, {"MENUKEP.PCX", {2}}, {"FOMENU.TXT", {3}}});
  vk::BindIssue(issue.table());
  EXPECT_EQ(vk::FindEntry("FOMENU.TXT"), 1);  // the first of equal names
  EXPECT_EQ(vk::FindEntry("MENUKEP.PCX"), 2);
  EXPECT_EQ(vk::FindEntry("fomenu.txt"), 0);
  EXPECT_EQ(vk::FindEntry("FOMENU.TX"), 0);
  EXPECT_EQ(vk::FindEntry(""), 0);
  EXPECT_EQ(vk::FindEntry(vk::UpcaseHu("fomenu.txt")), 1);

  // Lookups follow the directory bound now, not the one looked up before:
  // the same row count in the same memory, other names.
  FixtureIssue other({{"MENUKEP.PCX", {1}}, {"B.TXT", {2}}, {"FOMENU.TXT", {3}}});
  vk::BindIssue(other.table());
  EXPECT_EQ(vk::FindEntry("FOMENU.TXT"), 3);
  EXPECT_EQ(vk::FindEntry("MENUKEP.PCX"), 1);
  EXPECT_EQ(vk::FindEntry("B.TXT"), 2);
  vk::UnbindIssue();
  EXPECT_EQ(vk::FindEntry("B.TXT"), 0);
}

// Both positions count from 1 and a window holds 30000 bytes. LoadTextWindow makes the first load;
// at entry position 30001 SyncTextWindow makes the second and sets window_pos back to 1, and the
// remaining 12637 bytes need no more.
TEST_P(ArchiveTest, LongEntryReadsThroughTwoWindowsAndStepsBack) {
  FixtureIssue issue({{"A.TXT", Pattern(1234, 1)}, {"LONG.TXT", Pattern(42637, 2)}, {"SEARCH.TXT", {}}});
  Open(issue);
  const auto& plain = issue.plain(1);
  auto& a = vk::Archive();
  a.CurrentEntry = 2;
  CountReads();
  vk::LoadTextWindow();
  int32_t entry_pos = 1, window_pos = 1;
  for (; entry_pos <= 42637; ++entry_pos, ++window_pos) {
    vk::SyncTextWindow(entry_pos, window_pos);
    ASSERT_EQ(a.TextWindow[window_pos - 1], plain[entry_pos - 1]) << "at " << entry_pos;
  }
  EXPECT_EQ(Loads(), 2u);

  // Back from the first byte of the second window.
  entry_pos = 30001;
  window_pos = 1;
  vk::SyncTextWindow(entry_pos, window_pos);
  ASSERT_EQ(a.TextWindow[0], plain[30000]);
  // Entry position 30000 with window position 0 lies just before the loaded window, so the sync
  // has to bring back the previous one and move window_pos to its last byte.
  --entry_pos;
  --window_pos;
  vk::SyncTextWindow(entry_pos, window_pos);
  EXPECT_EQ(window_pos, 30000);
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 30000, a.TextWindow.begin()));
}

TEST_P(ArchiveTest, WrittenPagesReadBackAndLeaveTheDataFileAsBuilt) {
  FixtureIssue issue({{"A.TXT", Pattern(100, 3)}, {"SEARCH.TXT", Pattern(10, 4)}});
  const std::vector<uint8_t> built = ReadBytes(FixtureIssue::kDat);
  Open(issue);
  const std::vector<uint8_t> page = Pattern(777, 5);  // grows past the file's end
  const std::vector<uint8_t> before = page;
  const int32_t at = issue.offset(1);
  vk::WriteArchive(at, page.data(), static_cast<int32_t>(page.size()));
  EXPECT_EQ(page, before);
  std::vector<uint8_t> back(777);
  EXPECT_EQ(vk::ReadArchive(at, back.data(), 777), 777);
  EXPECT_EQ(back, page);
  pc::DosClose(vk::Archive().DataFile);
  vk::Archive().DataFileOpen = false;
  // The XMS copy or the pages in memory take the page; the file is untouched.
  EXPECT_EQ(ReadBytes(FixtureIssue::kDat), built);
}

TEST_P(ArchiveTest, ExtractionWritesWholeChunksAndTheTail) {
  struct Case {
    const char* name;
    size_t size;
    uint64_t loads;  // full chunks, plus one for a non-empty tail
  };
  const Case cases[] = {
      {"EXACT.BIN", 30000, 1}, {"LONG.PCX", 60001, 3}, {"SMALL.ZIP", 17, 1}, {"EMPTY.BIN", 0, 0}};
  std::vector<FixtureEntry> entries;
  for (size_t i = 0; i < std::size(cases); ++i)
    entries.push_back({cases[i].name, Pattern(cases[i].size, static_cast<uint32_t>(10 + i))});
  entries.push_back({"SEARCH.TXT", {}});
  FixtureIssue issue(entries);
  Open(issue);
  for (size_t i = 0; i < std::size(cases); ++i) {
    CountReads();
    vk::ExtractEntry(vk::PString(cases[i].name));
    if (!GetParam()) {
      EXPECT_EQ(Loads(), cases[i].loads) << cases[i].name;
    }
    EXPECT_EQ(ReadBytes(cases[i].name), issue.plain(i)) << cases[i].name;
  }
  // Lower case is upper-cased first; a missing name creates nothing.
  fs::remove("SMALL.ZIP");
  vk::ExtractEntry("small.zip");
  EXPECT_TRUE(fs::exists("SMALL.ZIP"));
  vk::ExtractEntry("NOSUCH.BIN");
  EXPECT_FALSE(fs::exists("NOSUCH.BIN"));
}

INSTANTIATE_TEST_SUITE_P(Storage, ArchiveTest, ::testing::Values(false, true),
                         [](const auto& param_info) { return param_info.param ? "Xms" : "Disk"; });

TEST(ArchiveShortFile, ReadsWhatIsThereAndKeepsTheRest) {
  TempDir dir;
  Machine machine;
  // The directory promises 5000 bytes of B.PCX; the file ends after 1000.
  FixtureIssue issue({{"A.TXT", Pattern(500, 1)}, {"B.PCX", Pattern(5000, 2)}}, 1500);
  ASSERT_TRUE(OpenIssue(issue.table()));
  std::vector<uint8_t> out(5000, 0xEE);
  EXPECT_EQ(vk::ReadArchive(500, out.data(), 5000), 1000);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 1000, issue.plain(1).begin()));
  EXPECT_EQ(out[1000], 0xEE);
  EXPECT_EQ(vk::ReadArchive(99999, out.data(), 10), 0);

  vk::ExtractEntry("B.PCX");
  const auto saved = ReadBytes("B.PCX");
  ASSERT_EQ(saved.size(), 1000u);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), issue.plain(1).begin()));
}

TEST(ArchiveFailure, FileErrorsEndTheRunNamingOperationAndFile) {
  struct Case {
    pc::DosOp op;
    const char* words;  // in the console line (UTF-8)
  };
  const Case cases[] = {
      {pc::DosOp::kRead, "olvasás - VK#14.DAT"},
      {pc::DosOp::kSeek, "pozícionálás - VK#14.DAT"},
      {pc::DosOp::kCreate, "létrehozás - DATA.BIN"},
      {pc::DosOp::kWrite, "írás - DATA.BIN"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Machine machine;
    FixtureIssue issue({{"DATA.BIN", Pattern(100, 1)}});
    ASSERT_TRUE(OpenIssue(issue.table()));
    pc::Dos().fault = [&](pc::DosOp op, std::string_view) { return op == c.op ? 30 : 0; };
    try {
      vk::ExtractEntry("DATA.BIN");
      ADD_FAILURE() << c.words << ": no exit";
    } catch (const pc::ProgramExit& exit) {
      EXPECT_NE(exit.code, 0);
    }
    EXPECT_NE(machine.console().find(c.words), std::string::npos) << machine.console();
  }
}

TEST(ArchiveFailure, FailedCutBackStillPutsTheFileBack) {
  TempDir dir;
  Machine machine;
  // A search page left behind by a killed run is cut away at the end.
  FixtureIssue issue({{"A.TXT", Pattern(100, 1)}, {"SEARCH.TXT", LeftSearchPage(50)}});
  fs::permissions(FixtureIssue::kDat, fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_TRUE(OpenIssue(issue.table()));
  ASSERT_TRUE(vk::DataFileMatchesDirectory());
  pc::Dos().fault = [](pc::DosOp op, std::string_view) { return op == pc::DosOp::kTruncate ? 5 : 0; };
  EXPECT_THROW(vk::CloseDataFile(), pc::ProgramExit);
  EXPECT_NE(machine.console().find("VK#14.DAT"), std::string::npos);
  EXPECT_EQ(fs::status(FixtureIssue::kDat).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(fs::file_size(FixtureIssue::kDat), 150u);
}

}  // namespace
