// Bookmarks through the whole program: Alt+3 on a page, the digit from
// elsewhere, the digit of the page on screen, and a restart.
#include <gtest/gtest.h>

#include "support/screenshot.h"
#include "support/run.h"

namespace {

using namespace vktest;

std::vector<uint32_t> Pixels(const std::string& dir, const std::string& name) {
  return Shot(dir, name).pixels;
}

// The title field and the text grid, without the bottom bar's buttons.
std::vector<uint32_t> Page(const std::string& dir, const std::string& name) {
  const Image image = Shot(dir, name);
  std::vector<uint32_t> out;
  for (int y = 60; y < 405 && image.height > 0; ++y)
    for (int x = 0; x < 640; ++x) out.push_back(image.at(x, y));
  return out;
}

TEST(BookmarkRun, SetJumpAndKeepOverARestart) {
  const std::string dir = PrepareDemoRun("bookmark-run");
  const std::string start = "key Esc\nwait 200\nmove 600 20\nwait 50\n";
  const ReaderRun first =
      RunReader({dir,
                 start + "shot menu\nkey Enter\nwait 200\nkey Down\nwait 50\nshot page\n"
                         "key Alt+3\nkey f\nwait 200\nkey 3\nwait 200\nshot jumped\n"
                         "key 3\nwait 100\nkey Backspace\nwait 200\nshot back\nkey Esc\nkey i\n",
                 {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(first.exit_code, 0) << first.out;
  const auto page = Pixels(dir, "page");
  EXPECT_NE(page, Pixels(dir, "menu"));
  EXPECT_EQ(Pixels(dir, "jumped"), page);  // same page, the second link selected
  // The second 3 pushed nothing: one Backspace leads to the menu.
  EXPECT_EQ(Page(dir, "back"), Page(dir, "menu"));  // the back button differs

  const std::string cfg = ReadWholeFile(dir + "/VK#14.CFG");
  ASSERT_EQ(cfg.size(), 772u);
  const size_t slot3 = 2 + 3 * 77;
  EXPECT_GT(cfg[slot3], 0);
  EXPECT_EQ(cfg[slot3 + 13 + 61 + 2], 2);  // the selected link

  const ReaderRun second = RunReader(
      {dir, start + "key 3\nwait 200\nshot restarted\nkey `\nwait 200\nshot list\n", {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(second.exit_code, 0) << second.out;
  EXPECT_EQ(Pixels(dir, "restarted"), page);
  EXPECT_NE(Pixels(dir, "list"), page);
}

}  // namespace
