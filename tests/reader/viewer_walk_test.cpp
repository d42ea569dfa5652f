// The demo issue read as a user reads it, through the whole program: keys
// and the mouse in, screenshots out. Places that are reached twice must
// look the same both times.
#include <gtest/gtest.h>

#include "support/screenshot.h"
#include "support/run.h"

namespace {

using namespace vktest;

// A click held long enough for one pass of the viewer's input loop.
std::string Click(const std::string& at, const char* button = "left") {
  return "move " + at + "\nwait 50\ndown " + button + "\nwait 50\nup " + button + "\nwait 300\n";
}

const std::string kWalk = "wait 11000\nshot 01-menu\n"
                          "key Down\nkey Down\nwait 100\nshot 02-menu-link2\n"
                          "key Enter\nwait 300\nshot 03-section\n"
                          "key Enter\nwait 300\nshot 04-article-p1\n"
                          "key PgDn\nwait 300\nshot 05-article-p2\n"
                          "key PgDn\nwait 300\nshot 06-article-p3\n"
                          "key PgUp\nwait 300\nshot 07-article-p2-last-link\n"
                          "key u\nkey 4\nwait 100\nshot 08-jump-dialog\n"
                          "key Enter\nwait 300\nshot 09-article-p4\n"
                          "key Home\nwait 300\nkey End\nwait 300\nshot 10-end\n"
                          "key Backspace\nwait 300\nkey Backspace\nwait 300\nshot 11-menu-back\n"
                          "key F1\nwait 300\nshot 12-help\n"
                          "key F4\nwait 300\nshot 13-music-list\n"
                          "key Backspace\nwait 300\nkey Backspace\nwait 300\nshot 14-menu-again\n"
                          "move 120 216\nwait 100\nshot 15-hover-link3\n" +
                          Click("120 216") + "shot 16-section3\n" + Click("160 440") +
                          "shot 17-back-button\n" + Click("150 296") + "shot 18-article\n" +
                          Click("620 250") + "shot 19-right-edge\n" + Click("30 250") +
                          "shot 20-left-edge\n"
                          "key Esc\nwait 300\nshot 21-exit-question\n"
                          "key n\nwait 300\nshot 22-declined\n"
                          "key Esc\nwait 300\nkey i\nwait 3000\n";

bool SameImage(const std::string& dir, const char* a, const char* b) {
  Image x, y;
  if (!ReadPng(dir + "/" + a + ".png", x) || !ReadPng(dir + "/" + b + ".png", y)) return false;
  return x.width == y.width && x.height == y.height && x.pixels == y.pixels;
}

TEST(ViewerWalk, ReadsTheIssueAndComesBackToTheSamePlaces) {
  const std::string dir = PrepareDemoRun("viewer_walk");
  const ReaderRun run = RunReader({dir, kWalk, {"NOSOUND", "NOANIM"}, "", true});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* shot : {"01-menu", "09-article-p4", "13-music-list", "22-declined"})
    ASSERT_TRUE(FileExists(dir + "/" + shot + ".png")) << shot;

  EXPECT_FALSE(SameImage(dir, "01-menu", "02-menu-link2"));
  // Backspace twice restores the menu with the link that was chosen.
  EXPECT_TRUE(SameImage(dir, "02-menu-link2", "11-menu-back"));
  // PgUp from page 3 shows page 2 exactly as PgDn did (its only link is
  // both the first and the last).
  EXPECT_TRUE(SameImage(dir, "05-article-p2", "07-article-p2-last-link"));
  // End from page 1 reopens the article at its last page, the jump's page.
  EXPECT_TRUE(SameImage(dir, "09-article-p4", "10-end"));
  // Help, music list and back twice: the menu as it was left.
  EXPECT_TRUE(SameImage(dir, "11-menu-back", "14-menu-again"));
  EXPECT_FALSE(SameImage(dir, "14-menu-again", "15-hover-link3"));
  // The declined exit question brings back the page under it.
  EXPECT_TRUE(SameImage(dir, "20-left-edge", "22-declined"));
  EXPECT_FALSE(SameImage(dir, "18-article", "19-right-edge"));
}

}  // namespace
