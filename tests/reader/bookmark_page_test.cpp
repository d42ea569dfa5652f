// Bookmarks: setting and following slots, and the overview page byte for
// byte.
#include <gtest/gtest.h>

#include "reader/bookmarks.h"
#include "support/rig.h"

namespace {

using namespace vktest;

// Checks the ten bookmark slots, 0 to 9, against a small made-up issue. A test first puts a page
// on screen through Show and then calls SetBookmark, which is given just a slot number and takes
// the rest from the viewer's state. Results are read back as the exact bytes BuildBookmarkPage
// leaves in BOOKMARK.TXT, or as the place BookmarkJump returns together with the history entry it
// pushes.
const std::string kHead = "K\x94nyvjelz\x93k\r\n" + Sp(31) +
                          "\xEF"
                          "4K\x94nyvjelz\x93k\xEF"
                          "0\r\n\r\n\r\n\r\n";

std::string EmptySlot(int d) {
  return "\xEF"
         "4 #" +
         std::to_string(d) +
         ": \xEF"
         "0";
}

class Bookmarks : public ::testing::Test {
 protected:
  Bookmarks()
      : issue_({{"FOMENU.TXT", "Menu\r\nx"},
                {"A.TXT", "Cikk\r\nx", 130},
                {"BOOKMARK.TXT", std::string(3834, 'b')},
                {"SEARCH.TXT", "Keres\x82s\r\n"}}) {}
  // The title has to go through ShowTitle: BOOKMARK.TXT starts as filler bytes, so the title its
  // bookmark is listed with can't come from the entry.
  void Show(const std::string& name, uint16_t page, uint8_t link, const std::string& title) {
    vk::ViewerState& v = vk::Viewer();
    v.Name = name;
    v.CurrentPage = page;
    v.SelectedLink = link;
    vk::ShowTitle(title, false);
  }
  TempDir dir_;
  Machine machine_;
  TextIssue issue_;
};

TEST_F(Bookmarks, FreshInstallationListsTenEmptySlots) {
  ASSERT_TRUE(issue_.opened());
  vk::BuildBookmarkPage();
  std::string expected = kHead;
  for (int d = 0; d <= 9; ++d) expected += EmptySlot(d) + "\r\n";
  EXPECT_EQ(EntryBytes("BOOKMARK.TXT"), expected);
  EXPECT_EQ(vk::Row(3).Pages, 1);
  EXPECT_EQ(vk::Archive().CurrentEntry, 3);

  for (uint8_t d = 0; d <= 9; ++d) EXPECT_FALSE(vk::BookmarkJump(d));
  EXPECT_EQ(vk::History().Count, 0);
}

TEST_F(Bookmarks, SetSlotsAreListedAsLinks) {
  ASSERT_TRUE(issue_.opened());
  Show("A.TXT", 12, 4, "Cikk");
  vk::SetBookmark(0);
  Show("A.TXT", 123, 1, "Cikk");
  vk::SetBookmark(7);
  Show("BOOKMARK.TXT", 1, 2, "K\x94nyvjelz\x93k");
  vk::SetBookmark(9);
  Show("SEARCH.TXT", 1, 1, "Keres\x82s: x");
  vk::SetBookmark(9);  // refused: slot 9 keeps the bookmark page
  // Refused as well, so slot 5 stays empty and falls in the loop over slots 1 to 6 below.
  vk::SetBookmark(5);
  vk::BuildBookmarkPage();

  // Titles are centred in 60 columns, an odd blank going to the right: 11 letters leave 49 blanks,
  // 24 before and 25 after. Page numbers are padded to three places.
  const std::string cikk = Sp(28) + "Cikk" + Sp(28);
  const std::string konyv = Sp(24) + "K\x94nyvjelz\x93k" + Sp(25);
  std::string expected = kHead;
  expected += EmptySlot(0) + "\xEF'A.TXT: 12'" + cikk + ",  12. OLDAL\xEF\xEF\r\n";
  for (int d = 1; d <= 6; ++d) expected += EmptySlot(d) + "\r\n";
  expected += EmptySlot(7) + "\xEF'A.TXT:123'" + cikk + ", 123. OLDAL\xEF\xEF\r\n";
  expected += EmptySlot(8) + "\r\n";
  expected += EmptySlot(9) + "\xEF'BOOKMARK.TXT:  1'" + konyv + ",   1. OLDAL\xEF\xEF\r\n";
  EXPECT_EQ(EntryBytes("BOOKMARK.TXT"), expected);
}

TEST_F(Bookmarks, JumpSkipsThePageOnScreen) {
  ASSERT_TRUE(issue_.opened());
  Show("A.TXT", 3, 2, "Cikk");
  vk::SetBookmark(3);
  EXPECT_FALSE(vk::BookmarkJump(3));
  EXPECT_EQ(vk::History().Count, 0);

  Show("A.TXT", 4, 1, "Cikk");
  // The returned place is the target, page 3; history receives the page being left, page 4.
  const std::optional<vk::Place> jump = vk::BookmarkJump(3);
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->Name, "A.TXT");
  EXPECT_EQ(jump->Page, 3);
  EXPECT_EQ(jump->Link, 2);
  ASSERT_EQ(vk::History().Count, 1);
  EXPECT_EQ(vk::History().Entries[0].Name, "A.TXT");
  EXPECT_EQ(vk::History().Entries[0].Page, 4);
}

}  // namespace
