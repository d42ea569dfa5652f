// The search through the whole program: the prompt, the results page, a
// result followed with its hits marked, and back; and the prompt in process.
#include <gtest/gtest.h>

#include "graphics/screen.h"
#include "graphics/text.h"
#include "support/rig.h"
#include "support/screenshot.h"
#include "support/run.h"

namespace {

using namespace vktest;

// The colour components are divided by 4 because the VGA palette holds 6 bits each: 250 / 4 gives
// 62 of at most 63.
const uint32_t kHitRgb = DacRgb(250 / 4, 0, 0);

// Counting starts at pixel row 100, below the title bar, so only the page's text area is looked
// at.
int CountInTextGrid(const Image& image, uint32_t rgb) {
  int n = 0;
  for (int y = 100; y < 405; ++y)
    for (int x = 0; x < 640; ++x) n += image.at(x, y) == rgb ? 1 : 0;
  return n;
}

TEST(SearchRun, PromptResultsHitAndBack) {
  const std::string dir = PrepareDemoRun("search-run");
  const ReaderRun run =
      RunReader({dir,
                 "key Esc\nwait 300\nshot menu\n"
                 "key k\ntext k\xC3\xA9zzel\nshot typed\nkey Enter\nwait 300\nshot results\n"
                 "key Enter\nwait 300\nshot hit\nkey Backspace\nwait 300\nshot back\n",
                 {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const Image menu = Shot(dir, "menu"), results = Shot(dir, "results");
  const Image hit = Shot(dir, "hit"), back = Shot(dir, "back");
  // The count below reads fixed coordinates, so it needs a loaded image.
  ASSERT_FALSE(hit.pixels.empty());
  EXPECT_EQ(CountInTextGrid(menu, kHitRgb), 0);
  EXPECT_GT(CountInTextGrid(hit, kHitRgb), 20);  // the term drawn in the hit colour
  EXPECT_EQ(back.pixels, results.pixels);
  EXPECT_NE(results.pixels, menu.pixels);
}

TEST(SearchRun, PromptShowsKeresemAndPushesTheHistory) {
  TempDir dir;
  // Backspace turns "alma" into "alm", Left adds nothing, and the typed 'a' completes the term
  // again before Enter.
  Machine machine("text alma\nkey Backspace\nkey Left\nkey a\nkey Enter\n");
  TextIssue issue({{"A.TXT", "Cim\r\nalma\r\n"}, {"SEARCH.TXT", "Keres\x82s\r\n"}});
  ASSERT_TRUE(issue.opened());
  vk::SetGraphicsMode();
  vk::Viewer().Name = "A.TXT";
  vk::Viewer().CurrentPage = 1;
  // The link number is set to a value that can be recognised in the history entry the prompt
  // pushes.
  vk::Viewer().SelectedLink = 2;
  ASSERT_TRUE(vk::SearchPrompt());
  EXPECT_EQ(vk::Viewer().LastSearchTerm, "alma");  // the extended key was ignored
  ASSERT_EQ(vk::History().Count, 1);
  EXPECT_EQ(vk::History().Entries[0].Link, 2);

  auto grab = [](uint16_t x0, uint16_t y0, uint16_t w) {
    std::vector<uint8_t> out;
    for (uint16_t y = y0 - 1; y < y0 + 15; ++y)
      for (uint16_t x = x0 - 1; x < x0 - 1 + w; ++x) out.push_back(vk::GetPixel(x, y));
    return out;
  };
  // Both areas are grabbed before the expected texts are drawn over them. Equal pixels afterwards
  // mean the same texts were already there. The widths are 10 and 60 cells of 8 pixels.
  const auto keresem = grab(270, 220, 80), title = grab(30, 71, 480);
  vk::DrawText(270, 220, 100, 0, "Keresem...");
  vk::ShowTitle("Keres\x82s: alma", true);
  EXPECT_EQ(keresem, grab(270, 220, 80));
  EXPECT_EQ(title, grab(30, 71, 480));
}

TEST(SearchRun, EscapeInThePromptRestoresTheTitle) {
  TempDir dir;
  Machine machine("text abc\nkey Esc\n");
  TextIssue issue({{"A.TXT", "Cim\r\nalma\r\n"}, {"SEARCH.TXT", "Keres\x82s\r\n"}});
  ASSERT_TRUE(issue.opened());
  vk::SetGraphicsMode();
  vk::ShowTitle("Cim", false);
  const std::string saved = vk::Viewer().TitleBar;
  EXPECT_FALSE(vk::SearchPrompt());
  EXPECT_EQ(vk::Viewer().TitleBar, saved);
  EXPECT_EQ(vk::History().Count, 0);
  // The 9 bytes are the placeholder title of 7 characters and its CR LF; a results page would have
  // changed the size.
  EXPECT_EQ(vk::Row(2).Size, 9);  // no search ran
}

}  // namespace
