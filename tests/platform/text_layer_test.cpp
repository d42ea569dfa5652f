// The screen's text layer: what the drawing code records beside the pixels,
// how covering pixels take text away, and the views hosts read from it.
#include <gtest/gtest.h>

#include "format/codepage.h"
#include "format/font.h"
#include "graphics/pcx.h"
#include "graphics/pcx_fixture.h"
#include "graphics/text.h"
#include "platform/host.h"
#include "platform/text_layer.h"
#include "support/rig.h"

namespace {

using namespace vktest;

const std::string kEsc = "\xEF";
constexpr int kFirstPageRow = 7;  // layer row of page row 1

// Every drawn cell's pixels on screen are its glyph in its colours.
void ExpectCellsMatchPixels(const pc::TextScreen& s) {
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      const pc::ScreenCell& cell = s.at(r, c);
      if (!cell.drawn) continue;
      int code = 0;
      while (code < 256 && vk::kMagazineToUnicode[code] != cell.ch) ++code;
      ASSERT_LT(code, 256) << r << "," << c;
      const uint8_t* glyph = vk::kFontTable + vk::kFontSlotBytes * code;
      for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 8; ++i) {
          const int x = cell.x - 1 + i, y = cell.y - 1 + j;
          if (x < 0 || x >= 640 || y < 0 || y >= 480) continue;
          const bool ink = cell.foreground != cell.background && (glyph[j] & (0x80 >> i));
          ASSERT_EQ(Rig::Pixel(x, y), ink ? cell.foreground : cell.background)
              << "row " << r << " column " << c << " pixel " << i << "," << j;
        }
      }
    }
  }
}

TEST(TextLayer, PageTextFieldsLinksAndPictures) {
  Rig rig("", false);
  PcxSpec picture;
  picture.width = 24;
  picture.height = 20;
  AppendRun(picture.stream, 24 * 20, 0x77);
  rig.Add("KEP.PCX", MakePcx(picture));
  // Magazine bytes 93h and A7h are the font's o" and O": on the layer they
  // are U+0151 and U+0150 (A1h is i'). A link runs over a line end; a line goes past the
  // right edge; a picture stands at row 3, column 2.
  rig.AddText("A.TXT", "C\xA1m\r\n"
                       "Els\x93 " + kEsc + "'b.txt:3'link" + kEsc + kEsc + " \xA7r\r\n"
                       "  " + kEsc + "'C.TXT'two\r\nrows" + kEsc + kEsc + ".\r\n"
                       "  " + kEsc + "\"kep.pcx\"x\r\n" + std::string(85, 'w') + "\r\n" + kEsc + "2zold");
  rig.Bind();
  vk::Viewer().CurrentPage = 1;
  vk::Viewer().PageCount = 2;
  Rig::Open("A.TXT");
  vk::ShowTitle("C\xA1m", true);

  const pc::TextScreen s = pc::SnapshotTextLayer();
  ASSERT_FALSE(s.text_mode);
  const std::vector<std::string> lines = pc::ScreenLines(s);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[kFirstPageRow], "Első link Őr");
  EXPECT_EQ(lines[kFirstPageRow + 1], "  two");
  EXPECT_EQ(lines[kFirstPageRow + 2], "rows.");
  // The picture covers the cells it touches (x 28..51, y 164..183): the "x"
  // after the reference at column 2 and columns 2..5 of the next row.
  // Columns up to 78 show at least a pixel; 79 and beyond do not.
  const std::string ws = "ww    " + std::string(73, 'w');
  EXPECT_EQ(lines[kFirstPageRow + 3], "");
  EXPECT_EQ(lines[kFirstPageRow + 4], ws);
  EXPECT_EQ(s.at(kFirstPageRow + 5, 0).foreground, 104);
  for (int r = kFirstPageRow + 6; r < kFirstPageRow + 18; ++r) EXPECT_EQ(lines[r], "") << r;

  ASSERT_NE(s.field("title"), nullptr);
  EXPECT_EQ(s.field("title")->row, 4);
  EXPECT_EQ(s.field("title")->text, std::string(28, ' ') + "Cím" + std::string(29, ' '));
  ASSERT_NE(s.field("page"), nullptr);
  EXPECT_EQ(s.field("page")->text, "001/002");
  EXPECT_EQ(s.page, 1);
  EXPECT_EQ(s.page_count, 2);

  ASSERT_EQ(s.links.size(), 2u);
  EXPECT_EQ(s.links[0].target, "B.TXT");
  EXPECT_EQ(s.links[0].page, 3);
  EXPECT_EQ(s.links[0].text, "link");
  EXPECT_EQ(s.links[0].start_row, kFirstPageRow);
  EXPECT_EQ(s.links[0].start_column, 5);
  EXPECT_EQ(s.links[0].end_column, 9);
  EXPECT_EQ(s.links[1].target, "C.TXT");
  EXPECT_EQ(s.links[1].text, "tworows");
  EXPECT_EQ(s.links[1].end_row, kFirstPageRow + 2);
  EXPECT_EQ(s.at(kFirstPageRow, 5).foreground, 101);

  ASSERT_EQ(s.pictures.size(), 1u);
  EXPECT_EQ(s.pictures[0].name, "KEP.PCX");
  EXPECT_EQ(s.pictures[0].x, 28);
  EXPECT_EQ(s.pictures[0].y, 164);
  EXPECT_EQ(s.pictures[0].width, 24);

  ExpectCellsMatchPixels(s);
  EXPECT_EQ(pc::PageAnnouncement(s), "Cím, 1. oldal a 2-ből");
  EXPECT_EQ(pc::PageText(s).rfind("Cím\n\nElső link Őr\n  two\nrows.\n\n" + ws + "\nzold\n"), 0u)
      << pc::PageText(s);
}

TEST(TextLayer, SelectionAndTheNextPage) {
  Rig rig("", false);
  rig.AddText("A.TXT", "T\r\n" + kEsc + "'X.TXT'one" + kEsc + kEsc + " " + kEsc + "'Y.TXT'two" + kEsc + kEsc);
  rig.Bind();
  Rig::Open("A.TXT");
  EXPECT_EQ(pc::SnapshotTextLayer().selected_link, 0);  // a page shows every link plain
  vk::DrawLink(2, true);
  const pc::TextScreen s = pc::SnapshotTextLayer();
  EXPECT_EQ(s.selected_link, 2);
  EXPECT_EQ(s.at(kFirstPageRow, 4).background, 102);
  ExpectCellsMatchPixels(s);
  pc::LayerEndPage();
  EXPECT_TRUE(pc::SnapshotTextLayer().links.empty());
  EXPECT_EQ(pc::ScreenLines(pc::SnapshotTextLayer())[kFirstPageRow], "one two");
}

TEST(TextLayer, CoveringPixelsTakeTheTextAway) {
  Rig rig("", false);
  PcxSpec full;
  full.width = 640;
  full.height = 480;
  AppendRun(full.stream, 640 * 480, 3);
  rig.Add("FULL.PCX", MakePcx(full));
  rig.Bind();
  vk::DrawText(100, 116, 100, 0, "abcdef");
  // A fill that touches only the last pixel column of 'b' takes 'b' away.
  vk::FillRect(114, 200, 114, 200, 0);
  EXPECT_EQ(pc::ScreenLines(pc::SnapshotTextLayer())[7], "           abcdef");
  vk::FillRect(114, 120, 114, 120, 0);
  EXPECT_EQ(pc::ScreenLines(pc::SnapshotTextLayer())[7], "           a cdef");
  // A glyph in its own background colour is a blank cell.
  vk::DrawText(124, 116, 5, 5, "X");
  EXPECT_EQ(pc::ScreenLines(pc::SnapshotTextLayer())[7], "           a c ef");

  vk::ShowScreenPicture("FULL.PCX");
  pc::TextScreen s = pc::SnapshotTextLayer();
  for (const std::string& line : pc::ScreenLines(s)) EXPECT_EQ(line, "");
  EXPECT_EQ(s.screen_name, "FULL.PCX");
  EXPECT_EQ(pc::PageText(s), "FULL.PCX (kép)\n");
  pc::LayerScreen("URHAJO1.FLI", pc::ScreenKind::kAnimation);
  EXPECT_EQ(pc::SpokenText(pc::SnapshotTextLayer()), "URHAJO1.FLI (animáció)\n");

  // Text mode: the text screen is the text, in code page 852 (A0h á, 8Bh ő).
  vk::SetTextMode();
  pc::ConsoleWrite("K\xA0r \x8B");
  s = pc::SnapshotTextLayer();
  EXPECT_TRUE(s.text_mode);
  EXPECT_EQ(s.rows, 25);
  EXPECT_EQ(pc::ScreenLines(s)[0], "Kár ő");
  EXPECT_EQ(s.screen_name, "");
  EXPECT_EQ(pc::PageText(s), "Kár ő\n");
}

TEST(TextLayer, HungarianCounts) {
  const std::pair<unsigned, const char*> cases[] = {
      {1, "az 1-ből"},     {2, "a 2-ből"},     {3, "a 3-ból"},      {5, "az 5-ből"},   {6, "a 6-ból"},
      {8, "a 8-ból"},      {10, "a 10-ből"},   {11, "a 11-ből"},    {20, "a 20-ból"},  {30, "a 30-ból"},
      {40, "a 40-ből"},    {50, "az 50-ből"},  {56, "az 56-ból"},   {80, "a 80-ból"},  {100, "a 100-ból"},
      {500, "az 500-ból"}, {1000, "az 1000-ből"}, {1500, "az 1500-ból"}, {5000, "az 5000-ből"},
      {12000, "a 12000-ből"},
  };
  for (const auto& [count, words] : cases) EXPECT_EQ(pc::HungarianOfCount(count), words) << count;
}

}  // namespace
