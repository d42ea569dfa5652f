// The XMS copy: the free-memory decision, the progress line, the moves with
// odd lengths and the upload's reads.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/xms_cache.h"
#include "support/rig.h"
#include "format/codepage.h"
#include "platform/dos.h"
#include "platform/xms.h"

namespace {

using namespace vktest;

class ArchiveXms : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE returns only from this helper, so the test body would still run on.
  void Open(const FixtureIssue& issue) {
    ASSERT_TRUE(OpenIssue(issue.table()));
  }
  // Constructed before the machine, which takes the current directory as its shots folder.
  TempDir dir_;
  Machine machine_;
};

// Each entry is rounded down to whole KB before summing: 5000 gives 4 and 70000 gives 68, while
// 75000 bytes taken together would give 73.
TEST_F(ArchiveXms, FreeMemoryDecidesAndTheLineSaysSo) {
  FixtureIssue issue({{"A.TXT", Pattern(5000, 1)}, {"B.PCX", Pattern(70000, 2)}, {"SEARCH.TXT", {}}});
  // need = 4 + 68 KB, block = need + 768 KB.
  const std::string refused = "Nincs (elég) XMS! \"Kis-memória\" üzemmód... \n";
  struct Case {
    uint16_t free_kb;
    bool copied;
  };
  // Free memory must exceed the block, not just equal it: 840 is refused, 841 accepted.
  const Case cases[] = {{840, false}, {839, false}, {841, true}, {40000, true}, {65535, true}, {0, false}};
  for (const Case& c : cases) {
    // Hides the fixture's machine so that each case starts with an empty console.
    Machine machine;
    Open(issue);
    EXPECT_EQ(vk::XmsBlockSizeKb(), 840u);
    pc::Xms().largest_free_kb = c.free_kb;
    vk::UploadToXms(true);
    EXPECT_EQ(vk::Archive().XmsMode, c.copied) << c.free_kb;
    const std::string console = machine.console();
    if (c.copied) {
      EXPECT_EQ(console.rfind("Az adatok feltöltése az XMS memóriába: [", 0), 0u) << console;
      EXPECT_EQ(pc::Xms().blocks.size(), 1u);
    } else {
      EXPECT_EQ(console, refused);
      EXPECT_TRUE(pc::Xms().blocks.empty());
    }
    vk::ReleaseXms();
    EXPECT_TRUE(pc::Xms().blocks.empty());
  }
}

TEST_F(ArchiveXms, NotAllowedOrNoDriverIsSilent) {
  FixtureIssue issue({{"A.TXT", Pattern(100, 1)}});
  for (bool driver : {true, false}) {
    Machine machine;
    Open(issue);
    pc::Xms().installed = driver;
    // The flag is the opposite of the driver, so each pass lacks exactly one condition.
    vk::UploadToXms(!driver);
    EXPECT_FALSE(vk::Archive().XmsMode);
    EXPECT_EQ(machine.console(), "");
  }
}

TEST_F(ArchiveXms, OddMovesChangeExactlyTheirBytes) {
  FixtureIssue issue({{"A.TXT", Pattern(64, 1)}});
  Open(issue);
  vk::UploadToXms(true);
  ASSERT_TRUE(vk::Archive().XmsMode);
  const uint16_t h = vk::Archive().XmsHandle;
  const auto& plain = issue.plain(0);

  std::vector<uint8_t> out(8, 0xEE);
  // XMS moves an even number of bytes, so 5 rounded up to 6 would overwrite the 0xEE in out[5].
  EXPECT_EQ(vk::XmsRead(h, out.data(), 5, 3), 1);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 5, plain.begin() + 3));
  EXPECT_EQ(out[5], 0xEE);
  // A one-byte buffer is enough for a one-byte read.
  uint8_t single = 0;
  EXPECT_EQ(vk::XmsRead(h, &single, 1, 10), 1);
  EXPECT_EQ(single, plain[10]);

  const uint8_t patch[3] = {1, 2, 3};
  EXPECT_EQ(vk::XmsWrite(h, patch, 3, 20), 1);
  std::vector<uint8_t> back(6);
  // Covers offsets 19 to 24, so the neighbours of the patch at 20 to 22 are checked too.
  vk::XmsRead(h, back.data(), 6, 19);
  EXPECT_EQ(back, (std::vector<uint8_t>{plain[19], 1, 2, 3, plain[23], plain[24]}));
  EXPECT_EQ(vk::Archive().XmsStatus, 1);
}

TEST_F(ArchiveXms, FileOfWholeWindowsEndsWithAnEmptyRead) {
  FixtureIssue issue({{"A.PCX", Pattern(30000, 1)}, {"B.PCX", Pattern(30000, 2)}});
  Open(issue);
  int reads = 0;
  // Set after Open, so only the upload's reads count; returning 0 injects no error.
  pc::Dos().fault = [&](pc::DosOp op, std::string_view) {
    if (op == pc::DosOp::kRead) ++reads;
    return 0;
  };
  const uint64_t moves = pc::Xms().moves;
  vk::UploadToXms(true);
  // Two reads of 30000 take all 60000 bytes, and only a third, empty one shows the end.
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(pc::Xms().moves - moves, 3u);
  std::vector<uint8_t> out(30000);
  vk::ReadArchive(30000, out.data(), 30000);
  EXPECT_EQ(out, issue.plain(1));
}

TEST(ArchiveXmsDots, RoundToTheNearestTwentyFifth) {
  // The need is in KB and halves round up: 2048 bytes of 100 KB is 0.5, so 1 dot. 106 KB is 26.5,
  // so 27, with no cap at 25.
  const struct {
    uint32_t bytes, need;
    int dots;
  } cases[] = {{0, 100, 0},    {1023, 100, 0},        {2048, 100, 1},
               {1024, 100, 0}, {100 * 1024, 100, 25}, {106 * 1024, 100, 27}};
  for (const auto& c : cases) EXPECT_EQ(vk::XmsDots(c.bytes, c.need), c.dots) << c.bytes;
}

}  // namespace
