// The article viewer driven by keys and the mouse, in process: what it
// returns, where it leaves the History, and the state it keeps.
#include <gtest/gtest.h>

#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "reader/viewer.h"
#include "support/rig.h"
#include "platform/exit.h"
#include "sound/music.h"

namespace {

using namespace vktest;
using vk::Viewer;

const std::string kEsc = "\xEF";

// Four pages; page p has links to PpL1.TXT (line 1) and PpL2.TXT page 7
// (line 2); the last page has five lines and no final CR LF.
std::string FourPages() {
  std::string body;
  for (int p = 1; p <= 4; ++p) {
    const std::string n = std::to_string(p);
    body += "  " + kEsc + "'p" + n + "l1.txt'first" + kEsc + kEsc + "\r\n";
    body += "  " + kEsc + "'p" + n + "l2.txt:7'second" + kEsc + kEsc + "\r\n";
    const int rest = p < 4 ? 16 : 3;
    body += Lines(rest);
  }
  body.resize(body.size() - 2);
  return "Four pages\r\n" + body;
}

void AddIssue(Rig& rig) {
  rig.AddText("FOMENU.TXT", "Menu\r\n" + kEsc + "'a.txt'A" + kEsc + kEsc + "\r\n");
  rig.AddText("A.TXT", FourPages(), 4);
  rig.AddText("BIG.TXT", "Big\r\n" + Lines(30), 200);  // claims 200 pages
  rig.AddText("HELP.TXT", "Help\r\nhelp\r\n");
  rig.AddText("ZENEINK.TXT", "Music\r\nmusic\r\n");
  rig.AddText("SEARCH.TXT", "Hits\r\n" + kEsc + "'a.txt:2'hit" + kEsc + kEsc + "\r\n");
  rig.Bind();
}

struct Outcome {
  std::string result;
  uint16_t page = 0, link = 0;
  vk::Place top;  // the History's top after the call
  int count = 0;
};

Outcome View(const std::string& name, uint16_t page = 0, uint16_t link = 0) {
  Outcome o;
  const vk::Place next = vk::ViewArticle({name, page, link});
  o.result = next.Name;
  o.page = next.Page;
  o.link = next.Link;
  o.count = vk::History().Count;
  if (o.count > 0) o.top = vk::History().Entries[o.count - 1];
  return o;
}

struct ScriptCase {
  const char* script;
  const char* name;
  std::string result;
  uint16_t page, link;          // returned
  uint16_t top_page, top_link;  // History top (when result is _EXIT etc.)
};

void RunCases(const std::vector<ScriptCase>& cases, bool mouse = false) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script, mouse);
    AddIssue(rig);
    Outcome o;
    ASSERT_NO_THROW(o = View(c.name));
    EXPECT_EQ(o.result, c.result) << c.script;
    EXPECT_EQ(o.page, c.page) << c.script;
    EXPECT_EQ(o.link, c.link) << c.script;
    if (c.top_page != 0) {
      ASSERT_GT(o.count, 0) << c.script;
      EXPECT_EQ(o.top.Name, c.name) << c.script;
      EXPECT_EQ(o.top.Page, c.top_page) << c.script;
      EXPECT_EQ(o.top.Link, c.top_link) << c.script;
    }
  }
}

TEST(ViewerCommands, PagingAndLinkSelection) {
  RunCases({
      {"key PgDn\nkey PgDn\nkey PgUp\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 2, 2},
      {"key PgDn\nkey PgUp\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 1, 2},
      {"key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\nkey Right\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 4, 1},
      {"key PgDn\nkey PgDn\nkey PgDn\nkey Left\nkey Left\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 2, 2},
      {"key PgDn\nkey PgDn\nkey Home\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 1, 1},
      {"key Down\nkey Down\nkey Down\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 2, 2},
      {"key Up\nkey Up\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 1, 1},
      {"key PgDn\nkey Up\nkey Esc\n", "A.TXT", "_EXIT", 0, 0, 1, 2},
      {"key End\n", "A.TXT", "A.TXT", 4, 0, 0, 0},
      {"key Down\nkey Enter\n", "A.TXT", "P1L2.TXT", 7, 0, 1, 2},
      {"key Backspace\nkey PgDn\nkey Enter\n", "A.TXT", "P2L1.TXT", 0, 0, 2, 1},
  });
}

TEST(ViewerCommands, EndOnTheLastPageAndThePageBeyond) {
  Rig rig("key End\nkey Esc\n", false);
  AddIssue(rig);
  const Outcome o = View("A.TXT", 9, 200);  // beyond the text and the links
  EXPECT_EQ(o.result, "_EXIT");
  EXPECT_EQ(o.top.Page, 4);
  EXPECT_EQ(o.top.Link, 2);  // limited to the page's last link
  EXPECT_EQ(Viewer().PageLinks[1].target, "P4L1.TXT");
}

TEST(ViewerCommands, PageJumpDialog) {
  RunCases({
      {"key u\nkey 0\nkey 0\nkey 5\nkey Enter\n", "BIG.TXT", "BIG.TXT", 5, 0, 0, 0},
      {"key u\nkey 1\nkey 2\nkey 3\nkey 4\nkey Enter\n", "BIG.TXT", "BIG.TXT", 123, 0, 0, 0},
      {"key u\nkey 2\nkey 9\nkey Backspace\nkey Enter\n", "BIG.TXT", "BIG.TXT", 2, 0, 0, 0},
      // 201 is too large: the field empties; then 3.
      {"key u\nkey 2\nkey 0\nkey 1\nkey Enter\nkey 3\nkey Enter\n", "BIG.TXT", "BIG.TXT", 3, 0, 0, 0},
      {"key u\nkey Enter\n", "BIG.TXT", "BIG.TXT", 0, 0, 0, 0},
      // The page on screen, and Esc, close it without a jump.
      {"key u\nkey 1\nkey Enter\nwait 50\nkey u\nkey 7\nkey Esc\nwait 50\nkey Esc\n", "BIG.TXT", "_EXIT", 0,
       0, 1, 1},
      // One page: no dialog ('5' asks for an empty bookmark slot).
      {"key u\nkey 5\nkey Enter\nkey Esc\n", "HELP.TXT", "_EXIT", 0, 0, 1, 1},
  });
}

TEST(ViewerCommands, SpecialPagesAndLeaving) {
  RunCases({
      {"key f\n", "A.TXT", "FOMENU.TXT", 0, 0, 1, 1},
      {"key f\nkey Esc\n", "FOMENU.TXT", "_EXIT", 0, 0, 1, 1},
      {"key F1\n", "A.TXT", "HELP.TXT", 0, 0, 1, 1},
      {"key ?\n", "A.TXT", "HELP.TXT", 0, 0, 1, 1},
      {"key F1\nkey ?\nkey F4\n", "HELP.TXT", "ZENEINK.TXT", 0, 0, 1, 1},
      {"key F4\nkey o\n", "ZENEINK.TXT", "_OPTIONS", 0, 0, 1, 1},
      {"key Backspace\nkey Enter\nkey Esc\n", "HELP.TXT", "_EXIT", 0, 0, 1, 1},
      // Export reopens the article at the same page and link.
      {"key PgDn\nkey Down\nkey F2\n", "A.TXT", "A.TXT", 2, 2, 0, 0},
  });
  // F1 on the help page pushes nothing.
  Rig rig("key F1\nkey Esc\n", false);
  AddIssue(rig);
  EXPECT_EQ(View("HELP.TXT").count, 1);
}

TEST(ViewerCommands, BackAndHighlightTerm) {
  Rig rig("key Backspace\nkey Enter\nkey Enter\nkey Backspace\n", false);
  AddIssue(rig);
  vk::PushHistory({"FOMENU.TXT", 1, 3});
  Viewer().LastSearchTerm = "hit";
  Outcome o = View("A.TXT", 2, 2);
  EXPECT_EQ(o.result, "FOMENU.TXT");
  EXPECT_EQ(o.page, 1);
  EXPECT_EQ(o.link, 3);
  EXPECT_EQ(o.count, 0);
  // From the results page the term is marked in the target ...
  o = View("SEARCH.TXT");
  EXPECT_EQ(o.result, "A.TXT");
  EXPECT_EQ(o.page, 2);
  EXPECT_EQ(Viewer().HighlightTerm, "hit");
  // ... and any other link clears it; going back keeps it.
  o = View("A.TXT", o.page);
  EXPECT_EQ(o.result, "P2L1.TXT");
  EXPECT_EQ(Viewer().HighlightTerm, "");
  Viewer().HighlightTerm = "kept";
  o = View("P2L1.TXT");  // not in the directory: an empty page
  EXPECT_EQ(o.result, "A.TXT");
  EXPECT_EQ(o.page, 2);
  EXPECT_EQ(Viewer().HighlightTerm, "kept");
}

TEST(ViewerCommands, BrightnessKeys) {
  struct Case {
    const char* keys;
    uint8_t from, to;
  };
  const Case cases[] = {{"[", 50, 50}, {"[", 52, 50}, {"]", 252, 254}, {"]]", 252, 254}, {"[]]", 180, 182}};
  for (const Case& c : cases) {
    std::string script;
    for (const char* k = c.keys; *k; ++k) script += std::string("key ") + *k + "\n";
    Rig rig(script + "key Esc\n", false);
    AddIssue(rig);
    vk::Palette().UiColours[0] = {c.from, c.from, c.from};
    View("A.TXT");
    const vk::Rgb grey = vk::Palette().UiColours[0];
    EXPECT_EQ(grey.r, c.to) << c.keys << " from " << int{c.from};
    EXPECT_EQ(grey.g, c.to);
    EXPECT_EQ(grey.b, c.to);
    EXPECT_EQ(Rig::Dac(100)[0], c.to / 4) << c.keys;
  }
}

TEST(ViewerCommands, VolumeKeys) {
  struct Case {
    bool sound;
    const char* keys;
    uint8_t from, to;
  };
  const Case cases[] = {{true, "+", 63, 64},
                        {true, "++", 63, 64},
                        {true, "-", 0, 0},
                        {true, "--", 10, 8},
                        {false, "+", 10, 10}};
  for (const Case& c : cases) {
    std::string script;
    for (const char* k = c.keys; *k; ++k) script += std::string("key ") + *k + "\n";
    Rig rig(script + "key Esc\n", false);
    AddIssue(rig);
    vk::Music().SoundEnabled = c.sound;
    vk::Music().MusicVolume = c.from;
    View("A.TXT");
    EXPECT_EQ(vk::Music().MusicVolume, c.to) << c.keys;
  }
}

TEST(ViewerCommands, CrashScreenRebuildsTheSamePlace) {
  Rig rig("key PgDn\nkey Down\nkey F10\nkey Esc\nkey Alt+Q\n");
  AddIssue(rig);
  const Outcome o = View("A.TXT");
  EXPECT_EQ(o.result, "A.TXT");
  EXPECT_EQ(o.page, 2);
  EXPECT_EQ(o.link, 2);
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVesa640);
}

// Mouse: (x, y) inside link n of page 1 of A.TXT.
std::string LinkSpot(int n) { return std::to_string(vk::CellX(4)) + " " + std::to_string(vk::CellY(n) + 4); }

// A click held long enough for one pass of the input loop, which redraws
// the pointer after every move.
std::string Click(const std::string& at, const char* button = "left") {
  return "move " + at + "\nwait 50\ndown " + button + "\nwait 50\nup " + button + "\nwait 100\n";
}

TEST(ViewerMouse, ClicksOnLinksButtonsAndEdges) {
  const std::string b1 = "37 444", b2 = "85 445";  // buttons 1 and 2
  const std::string edges = Click("620 200") + Click("620 201") + Click("30 200") + "key Esc\n";
  const std::string keyed =
      "move " + LinkSpot(2) + "\nwait 50\nkey a\nwait 50\n" + Click(LinkSpot(2)) + "key Esc\n";
  const std::string b2b2 = Click(b2) + Click(b2, "right");
  const std::string home = Click(b2) + Click("85 446") + Click(b1, "right") + "key Esc\n";
  const std::string exit = Click("600 445"), help = Click("552 445");
  const std::string jump = Click("560 78") + "key 3\nkey Enter\n";
  const std::string one_page = Click("560 78") + "key Esc\n";
  const std::string link = Click(LinkSpot(2));
  RunCases(
      {
          // A click on a link follows it, but not after a key press without a
          // mouse move.
          {link.c_str(), "A.TXT", "P1L2.TXT", 7, 0, 1, 2},
          {keyed.c_str(), "A.TXT", "_EXIT", 0, 0, 1, 2},
          // Page edges and buttons 1 and 2, left and right.
          {edges.c_str(), "A.TXT", "_EXIT", 0, 0, 2, 2},
          {b2b2.c_str(), "A.TXT", "A.TXT", 4, 0, 0, 0},
          {home.c_str(), "A.TXT", "_EXIT", 0, 0, 1, 1},
          // Button 8 and the exit, button 7 and the help page.
          {exit.c_str(), "A.TXT", "_EXIT", 0, 0, 1, 1},
          {help.c_str(), "A.TXT", "HELP.TXT", 0, 0, 1, 1},
          // The page-number field: the dialog on a long article only.
          {jump.c_str(), "BIG.TXT", "BIG.TXT", 3, 0, 0, 0},
          {one_page.c_str(), "HELP.TXT", "_EXIT", 0, 0, 1, 1},
      },
      true);
}

TEST(ViewerMouse, PressedButtonsIgnoreClicksAndRightClickGoesBack) {
  // On page 1 button 1 is pressed: its left click does nothing, its right
  // click is Back.
  Rig rig(Click("37 444") + Click("37 445", "right"));
  AddIssue(rig);
  vk::PushHistory({"FOMENU.TXT", 1, 1});
  const Outcome o = View("A.TXT");
  EXPECT_EQ(o.result, "FOMENU.TXT");
  EXPECT_EQ(o.count, 0);
}

TEST(ViewerMouse, PointerShapesByZone) {
  struct Case {
    const char* where;
    uint16_t page;
    uint8_t shape;
  };
  const Case cases[] = {
      {"move 40 117", 1, vk::kShapeHand},   {"move 100 75", 1, vk::kShapeText},
      {"move 85 445", 1, vk::kShapeHand},   {"move 37 444", 1, vk::kShapeArrow},  // pressed button
      {"move 10 200", 1, vk::kShapeArrow},  {"move 10 200", 2, vk::kShapeLeft},
      {"move 30 200", 2, vk::kShapeArrow},  {"move 620 200", 1, vk::kShapeRight},
      {"move 620 200", 4, vk::kShapeArrow}, {"move 560 78", 1, vk::kShapeHand},
  };
  for (const Case& c : cases) {
    Rig rig(std::string(c.where) + "\nwait 50\n");
    AddIssue(rig);
    EXPECT_THROW(vk::ViewArticle({"A.TXT", c.page, 0}), pc::QuitSignal);
    EXPECT_EQ(vk::Pointer().PointerShape, c.shape) << c.where << " page " << c.page;
  }
}

}  // namespace

namespace {

TEST(ViewerCommands, BookmarkKeys) {
  Rig rig("key PgDn\nkey Down\nkey Alt+3\nkey Esc\nkey 3\n", false);
  AddIssue(rig);
  EXPECT_EQ(View("A.TXT").result, "_EXIT");
  const Outcome o = View("FOMENU.TXT");
  EXPECT_EQ(o.result, "A.TXT");
  EXPECT_EQ(o.page, 2);
  EXPECT_EQ(o.link, 2);
  EXPECT_EQ(o.top.Name, "FOMENU.TXT");
}

}  // namespace

namespace {

// Fifty pages of about 1100 bytes: the text window (30000 bytes) is
// reloaded forwards and backwards around page 27.
TEST(ViewerCommands, PagingAcrossTheTextWindow) {
  std::string body;
  for (int p = 1; p <= 50; ++p) {
    body += kEsc + "'p" + std::to_string(p) + ".txt'page " + std::to_string(p) + kEsc + kEsc + "\r\n";
    for (int i = 2; i <= 18; ++i) body += std::string(58, static_cast<char>('a' + i)) + "\r\n";
  }
  struct Case {
    const char* keys;
    uint16_t from, to;
  };
  const Case cases[] = {
      {"key PgDn\nkey PgDn\nkey PgUp\nkey PgUp\nkey PgUp\n", 26, 25},
      {"key PgUp\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\n", 30, 24},
      {"key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n", 24, 30},
      {"key End\n", 1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig rig(std::string(c.keys) + "key Esc\n", false);
    rig.AddText("LONG.TXT", "Long\r\n" + body, 50);
    rig.Bind();
    ASSERT_GT(vk::Row(1).Size, 2 * vk::WindowSize - 10000);
    vk::Place next = vk::ViewArticle({"LONG.TXT", c.from, 0});
    if (next.Name == "LONG.TXT") next = vk::ViewArticle(next);
    EXPECT_EQ(next.Name, "_EXIT");
    EXPECT_EQ(Viewer().CurrentPage, c.to);
    ASSERT_EQ(Viewer().LinkCount, 1);
    EXPECT_EQ(Viewer().PageLinks[1].target, "P" + std::to_string(c.to) + ".TXT");
    EXPECT_EQ(Viewer().RowCounter, 19);
  }
}

}  // namespace
