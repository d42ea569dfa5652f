// The options screen: the knob formulas, the brightness keys and the drag,
// the search field, and the settings that carry the brightness over.
#include <gtest/gtest.h>

#include "graphics/palette.h"
#include "reader/options.h"
#include "support/rig.h"
#include "support/screenshot.h"
#include "support/run.h"

namespace {

using namespace vktest;

TEST(OptionsKnob, FormulasRoundHalvesAwayFromZero) {
  const std::pair<int, int> knob[] = {{180, 428}, {50, 255}, {253, 525}, {245, 514},
                                      {254, 526}, {49, 254}, {182, 431}};
  for (auto [grey, x] : knob) EXPECT_EQ(vk::KnobXForGrey(grey), x) << grey;
  // 403 lies at 101.5 grey steps: the half goes up.
  const std::pair<int, int> grey[] = {{268, 50}, {525, 243}, {403, 152}, {269, 51}, {428, 170}};
  for (auto [x, g] : grey) EXPECT_EQ(vk::GreyForKnobX(x), g) << x;
}

// The settings file of a finished run: TextGrey is byte 1.
int SavedGrey(const std::string& dir) {
  const std::string cfg = ReadWholeFile(dir + "/VK#14.CFG");
  return cfg.size() == 772 ? static_cast<uint8_t>(cfg[1]) : -1;
}

std::string WithGrey(uint8_t grey) {
  std::string cfg(772, '\0');
  cfg[0] = 1;
  cfg[1] = static_cast<char>(grey);
  return cfg;
}

TEST(OptionsKnob, BracketKeysStepByTwoInsideTheirLimits) {
  struct Case {
    uint8_t start;
    const char* keys;
    int saved;
  };
  const Case cases[] = {{243, "key ]\n", 245}, {252, "key ]\n", 254}, {253, "key ]\n", 253},
                        {50, "key [\n", 50},   {51, "key [\n", 49},   {180, "key [\nkey [\nkey ]\n", 178}};
  for (const Case& c : cases) {
    const std::string dir = PrepareDemoRun("options-keys");
    WriteWholeFile(dir + "/VK#14.CFG", WithGrey(c.start));
    const ReaderRun run =
        RunReader({dir,
                   std::string("key Esc\nwait 200\nkey o\nwait 300\n") + c.keys + "key Esc\n",
                   {"NOSOUND", "NOANIM"}});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(SavedGrey(dir), c.saved) << int(c.start) << " " << c.keys;
  }
}

// Pixels of the screen that show the text colour at the given grey.
std::vector<int> GreyPixels(const Image& image, uint8_t grey) {
  std::vector<int> at;
  const uint32_t rgb = DacRgb(grey / 4, grey / 4, grey / 4);
  for (int i = 0; i < image.width * image.height; ++i)
    if (image.pixels[static_cast<size_t>(i)] == rgb) at.push_back(i);
  return at;
}

TEST(OptionsKnob, DraggingChangesTheTextAtOnceAndIsKeptForTheNextRun) {
  const std::string dir = PrepareDemoRun("options-drag");
  // The knob opens at 428; its grab area starts 19 pixels below its top.
  const ReaderRun run =
      RunReader({dir,
                 "key Esc\nwait 200\nkey o\nwait 300\nmove 432 300\nwait 50\nshot before\n"
                 "down left\nwait 50\nmove 350 300\nwait 50\nmove 100 300\nwait 50\nup left\n"
                 "wait 50\nshot after\nkey Esc\nwait 100\nkey o\nwait 300\nshot reopened\nkey Esc\n",
                 {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(SavedGrey(dir), 50);
  Image before, after, reopened;
  ASSERT_TRUE(ReadPng(dir + "/before.png", before));
  ASSERT_TRUE(ReadPng(dir + "/after.png", after));
  ASSERT_TRUE(ReadPng(dir + "/reopened.png", reopened));
  const std::vector<int> text = GreyPixels(before, 180);
  ASSERT_GT(text.size(), 100u);
  int darkened = 0;
  const uint32_t dark = DacRgb(50 / 4, 50 / 4, 50 / 4);
  for (int i : text) darkened += after.pixels[static_cast<size_t>(i)] == dark ? 1 : 0;
  EXPECT_GT(darkened, static_cast<int>(text.size()) * 9 / 10);
  // The knob was dragged to 268 and is drawn at 255 on reopening: a column
  // left of 268 inside the knob changes.
  bool differs = false;
  for (int y = 270; y < 305; ++y) differs = differs || after.at(258, y) != reopened.at(258, y);
  EXPECT_TRUE(differs);

  // The next run starts with the dark text.
  const ReaderRun again = RunReader({dir, "key Esc\nwait 200\nshot menu\nkey Esc\n", {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(again.exit_code, 0);
  Image menu;
  ASSERT_TRUE(ReadPng(dir + "/menu.png", menu));
  EXPECT_GT(GreyPixels(menu, 50).size(), 100u);
  EXPECT_EQ(GreyPixels(menu, 180).size(), 0u);
}

TEST(OptionsField, SearchFromTheFieldAndBackToTheArticle) {
  const std::string dir = PrepareDemoRun("options-field");
  const ReaderRun run =
      RunReader({dir,
                 "key Esc\nwait 200\nmove 600 20\nkey Enter\nwait 200\nshot article\nkey o\nwait 300\n"
                 "move 300 190\nwait 50\ndown left\nwait 50\nup left\nwait 50\ntext alma\nkey Enter\nwait "
                 "300\nmove 600 20\nshot results\n"
                 "key Backspace\nwait 200\nshot back\n"
                 "key o\nwait 300\nkey k\nkey Enter\nwait 300\nshot empty\n"
                 "key Backspace\nwait 200\nkey o\nwait 300\nkey k\ntext x\nkey Esc\nwait 200\nshot esc\n",
                 {"NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0) << run.out;
  Image article, results, back, empty, esc;
  ASSERT_TRUE(ReadPng(dir + "/article.png", article));
  ASSERT_TRUE(ReadPng(dir + "/results.png", results));
  ASSERT_TRUE(ReadPng(dir + "/back.png", back));
  ASSERT_TRUE(ReadPng(dir + "/empty.png", empty));
  ASSERT_TRUE(ReadPng(dir + "/esc.png", esc));
  EXPECT_NE(results.pixels, article.pixels);
  EXPECT_EQ(back.pixels, article.pixels);   // Backspace leads to the article
  EXPECT_NE(empty.pixels, article.pixels);  // the empty term has its results page
  EXPECT_EQ(esc.pixels, article.pixels);    // Esc in the field: no search, back
}

}  // namespace
