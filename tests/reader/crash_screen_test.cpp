// The imitation error screen behind F10.
#include <gtest/gtest.h>

#include "support/rig.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "reader/crash.h"

namespace {

using namespace vktest;

// Feeds scripted keys to the error screen and then reads the console's text cells back. Alt+Q
// makes the screen return; a script that runs out first ends in QuitSignal, and the same layout
// must be standing either way. Trailing blanks are cut here, so expected rows spell out only their
// leading ones.
std::string RowText(int row) {  // 1-based
  std::string s;
  for (int x = 0; x < pc::kTextColumns; ++x)
    s += static_cast<char>(pc::Console().cells[(row - 1) * pc::kTextColumns + x].ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void ExpectLayout() {
  const auto& cells = pc::Console().cells;
  for (int row = 1; row <= pc::kTextRows; ++row) {
    for (int col = 1; col <= pc::kTextColumns; ++col) {
      const uint8_t attr = cells[(row - 1) * pc::kTextColumns + col - 1].attr;
      // The title bar is nine columns wide: a blank, "Windows" and a closing blank, which RowText
      // trims. Only the background half of each attribute is compared.
      const bool title = row == 5 && col >= 38 && col <= 46;
      ASSERT_EQ(attr >> 4, title ? 7 : 1) << "row " << row << " col " << col;
    }
  }
  EXPECT_EQ(RowText(5), std::string(37, ' ') + " Windows");
  EXPECT_EQ(RowText(6), "");
  EXPECT_EQ(RowText(7), "     Hiba:0E, keletkezett:0028:C103B9E2 MSTCP(01) + 000041AE VxD H\xA1v\xA0s");
  EXPECT_EQ(RowText(11), "         *  Az ESC billenty\xFBvel visszat\x82rhet a Windowshoz.");
  EXPECT_EQ(RowText(21), "                        OK (ENTER) vagy m\x82gsem (ESC): OK");
  EXPECT_EQ(pc::ConsoleWhereY(), 21);
  // Row 21 holds 24 blanks and 32 characters, which puts the cursor at 57.
  EXPECT_EQ(pc::ConsoleWhereX(), 57);  // behind the last "OK"
}

TEST(CrashScreen, IgnoresEveryKeyButAltQ) {
  TempDir dir;
  // Esc and Enter are included although the screen's own text offers them.
  Machine machine("key Esc\nkey Enter\nkey a\nkey F1\nkey F10\nkey Space\n");
  // The script runs out without Alt+Q: the screen is still up, unchanged.
  EXPECT_THROW(vk::ShowCrashScreen(), pc::QuitSignal);
  ExpectLayout();
}

TEST(CrashScreen, AltQEndsIt) {
  TempDir dir;
  Machine machine("key Esc\nkey Alt+Q\nkey x\n");
  vk::ShowCrashScreen();
  ExpectLayout();
}

}  // namespace
