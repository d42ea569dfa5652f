// Article pages: the byte format, the renderer's tables and what it draws.
#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

using namespace vktest;
using vk::Viewer;

// The escape byte is kept in a string of its own because a hex escape in a C++ literal takes in
// every hex digit after it: a code such as '2' followed by 'b' written directly behind it would
// become part of the number.
const std::string kEsc = "\xEF";

// The screen is first filled with colour 7, so a row that Open does not erase would still show it.
// The empty body counts as one empty line, which leaves RowCounter at 2.
TEST(ReaderPage, EmptyBodyErasesEveryRow) {
  Rig rig("", false);
  rig.AddText("A.TXT", "Title\r\n");
  rig.Bind();
  Rig::FillScreen(7);
  Rig::Open("A.TXT");
  EXPECT_EQ(Viewer().LinkCount, 0);
  EXPECT_EQ(Viewer().RowCounter, 2);
  for (int r = 1; r <= 18; ++r) EXPECT_TRUE(Rig::RowErased(r)) << r;
}

// RowCounter ends one past the last line read and stops at 19. Five unterminated lines give 6. A
// closing CR LF opens an empty sixth line and gives 7. Eighteen lines already fill the page, so
// the nineteenth changes nothing.
TEST(ReaderPage, RowCounterAfterShortAndFullPages) {
  struct Case {
    const char* what;
    std::string body;
    int row_counter;
  };
  const Case cases[] = {
      {"five lines, no final CR LF", Lines(4) + "line 5", 6},
      {"five lines and CR LF", Lines(5), 7},
      {"eighteen lines and CR LF", Lines(18), 19},
      {"nineteen lines", Lines(19), 19},
  };
  for (const Case& c : cases) {
    Rig rig("", false);
    rig.AddText("A.TXT", "T\r\n" + c.body);
    rig.Bind();
    Rig::FillScreen(7);
    Rig::Open("A.TXT");
    EXPECT_EQ(Viewer().RowCounter, c.row_counter) << c.what;
    // Counters 6 and 7 both belong to five visible lines, so blank rows start at 6. For a full
    // page the start is 19 and the loop below does not run.
    const int first_blank = c.row_counter <= 7 ? 6 : 19;
    for (int r = first_blank; r <= 18; ++r) EXPECT_TRUE(Rig::RowErased(r)) << c.what << " row " << r;
    // Row 5 holds the last text line of the short pages. Its ink shows that erasing the rest of
    // the page does not begin one row too early.
    if (first_blank == 6) {
      EXPECT_FALSE(Rig::Ink(5, 0).empty()) << c.what;
    }
    EXPECT_FALSE(Rig::Ink(1, 0).empty()) << c.what;
  }
}

TEST(ReaderPage, EighteenLinesAndCrLfLeaveNothingForASecondPage) {
  Rig rig;
  rig.AddText("A.TXT", "T\r\n" + Lines(18));
  rig.Bind();
  Rig::Open("A.TXT");
  // The viewer's next-page test: a byte must follow the CR LF.
  EXPECT_FALSE(Viewer().EntryPos + 1 < vk::EntrySize());
}

TEST(ReaderPage, MarkupColoursAndUnknownCodes) {
  Rig rig;
  // Row 1: 'a' in 100, 'b' in 104, 'x' (after an unknown code) still in 104,
  // a 0x1A that takes no cell, 'c' in 107, then 0xEF before CR ends the line.
  rig.AddText("A.TXT", "T\r\na" + kEsc + "2b" + kEsc + "x\x1A" + kEsc + "5c" + kEsc + "\r\nd" + kEsc + "0e");
  rig.Bind();
  Rig::Open("A.TXT");
  // Comparing with a one-element set also rules out ink of a second colour in the cell. The
  // columns prove the widths too: 'c' is found in column 3 only if neither the codes nor 0x1A took
  // a cell.
  EXPECT_EQ(Rig::Ink(1, 0), std::set<uint8_t>{100});
  EXPECT_EQ(Rig::Ink(1, 1), std::set<uint8_t>{104});
  EXPECT_EQ(Rig::Ink(1, 2), std::set<uint8_t>{104});
  EXPECT_EQ(Rig::Ink(1, 3), std::set<uint8_t>{107});
  EXPECT_TRUE(Rig::Ink(1, 4).empty());
  // The colour carries over the line end.
  EXPECT_EQ(Rig::Ink(2, 0), std::set<uint8_t>{107});
  EXPECT_EQ(Rig::Ink(2, 1), std::set<uint8_t>{100});
}

TEST(ReaderPage, LinksAndTheirFields) {
  Rig rig;
  // On row 1 two blanks fill columns 0 and 1, "one" takes 2 to 4, a blank takes 5 and "two" starts
  // at 6. The first page field is padded with blanks, the second is no number, and the third link
  // has no page field at all.
  rig.AddText("A.TXT", "T\r\n  " + kEsc + "'abc.txt:  7'one" + kEsc + kEsc + " " + kEsc +
                           "'b.txt:7a'two\r\nlines" + kEsc + kEsc + "!" + kEsc + "'_exit'x" + kEsc + kEsc);
  rig.Bind();
  Rig::Open("A.TXT");
  const vk::ViewerState& v = Viewer();
  ASSERT_EQ(v.LinkCount, 3);
  // PageLinks is filled from index 1, so LinkCount is also the index of the last link.
  // PagePictures, in contrast, starts at 0.
  const vk::LinkEntry& a = v.PageLinks[1];
  EXPECT_EQ(a.target, "ABC.TXT");
  EXPECT_EQ(a.page, 7);
  EXPECT_EQ(a.text, "one");
  // The end column is exclusive: "one" covers columns 2 to 4 and ends at 5. Names are stored in
  // capitals whatever the case in the text.
  EXPECT_EQ(std::tie(a.startRow, a.startColumn, a.endRow, a.endColumn),
            std::make_tuple(uint8_t{1}, uint8_t{2}, uint8_t{1}, uint8_t{5}));
  const vk::LinkEntry& b = v.PageLinks[2];
  EXPECT_EQ(b.target, "B.TXT");
  EXPECT_EQ(b.page, 0);
  EXPECT_EQ(b.text, "twolines");  // collected across the line end
  // The end position lies on the row where the end mark stands: "lines" covers columns 0 to 4 of
  // row 2, so the link ends at column 5 there.
  EXPECT_EQ(std::tie(b.startRow, b.startColumn, b.endRow, b.endColumn),
            std::make_tuple(uint8_t{1}, uint8_t{6}, uint8_t{2}, uint8_t{5}));
  EXPECT_EQ(v.PageLinks[3].target, "_EXIT");
  EXPECT_EQ(Rig::Ink(1, 2), std::set<uint8_t>{101});
  EXPECT_EQ(Rig::Ink(2, 4), std::set<uint8_t>{101});
  EXPECT_EQ(Rig::Ink(2, 5), std::set<uint8_t>{100});  // '!' after the end mark
}

TEST(ReaderPage, PageFieldNumbers) {
  // Leading blanks and a sign are accepted, and '$' introduces hex digits of either case. Any
  // other character, even a trailing blank, turns the whole field into 0. Values wrap to 16 bits:
  // 70000 - 65536 = 4464, and -1 becomes 65535.
  const std::pair<const char*, uint16_t> cases[] = {
      {"7", 7},  {"  7", 7}, {"+12", 12}, {"-1", 65535}, {"$1F", 31}, {"$ff", 255}, {"70000", 4464},
      {"7a", 0}, {"", 0},    {" ", 0},    {"$", 0},      {"$1G", 0},  {"7 ", 0},    {"-", 0},
  };
  for (const auto& [field, page] : cases) EXPECT_EQ(vk::PageFieldNumber(field), page) << '"' << field << '"';
}

TEST(ReaderPage, TableLimitsAndUnterminatedCodes) {
  std::string body;
  // Both tables are overrun by two entries: 152 links for 150 slots here, 22 pictures for 20 slots
  // below. Each link shows one character, so link number i, counted from 0, covers column i.
  for (int i = 0; i < 152; ++i) body += kEsc + "'L" + std::to_string(i) + ".TXT'" + "k" + kEsc + kEsc;
  body += "\r\n";
  for (int i = 0; i < 22; ++i) body += kEsc + "\"P" + std::to_string(i) + ".PCX\"";
  body += "\r\nz" + kEsc + "'NEVER.TXT:3";  // runs to the end of the text
  Rig rig;
  rig.AddText("A.TXT", "T\r\n" + body);
  rig.Bind();
  Rig::Open("A.TXT");
  const vk::ViewerState& v = Viewer();
  EXPECT_EQ(v.LinkCount, 150);
  // The names count from 0 and the slots from 1, so slot 150 holds L149.
  EXPECT_EQ(v.PageLinks[150].target, "L149.TXT");
  // The last recorded link covers column 149 and ends at 150. The end marks of the two links after
  // it must not write into its slot.
  EXPECT_EQ(v.PageLinks[150].endColumn, 150);  // not moved by the unrecorded ones
  EXPECT_EQ(v.PictureCount, 20);
  EXPECT_EQ(v.PagePictures[19].name, "P19.PCX");
  EXPECT_EQ(v.PagePictures[0].x, 12);
  EXPECT_EQ(v.PagePictures[0].y, 132);
  EXPECT_EQ(Rig::Ink(3, 0), std::set<uint8_t>{100});
  // The link field has no closing quote, so only the end of the entry stops the scan. The position
  // ends up beyond the entry size.
  EXPECT_GT(v.EntryPos, vk::EntrySize());
}

TEST(ReaderPage, LongNamesAndLinkTextsAreCut) {
  Rig rig;
  // The name is cut to 12 characters, the length of an 8.3 file name, so here the extension is
  // lost. The text of 90 letters is cut to 80.
  rig.AddText("A.TXT", "T\r\n" + kEsc + "'abcdefghijklmnop.txt'" + std::string(90, 'w') + kEsc + kEsc);
  rig.Bind();
  Rig::Open("A.TXT");
  EXPECT_EQ(Viewer().PageLinks[1].target, "ABCDEFGHIJKL");
  EXPECT_EQ(Viewer().PageLinks[1].text, std::string(80, 'w'));
}

TEST(ReaderPage, HitsAreMarkedInNormalTextOnly) {
  Rig rig;
  rig.AddText("A.TXT", "T\r\nxALMAx " + kEsc + "'B.TXT'Alma" + kEsc + kEsc + " " + kEsc + "1red alma");
  rig.Bind();
  // The term has to be set before Open, because the hits are coloured while the page is drawn.
  Viewer().HighlightTerm = "alma";
  Rig::Open("A.TXT");
  EXPECT_EQ(Rig::Ink(1, 0), std::set<uint8_t>{100});
  // The hit is found inside a longer word and in another case than the term. "Alma" in columns 7
  // to 10 matches as well but keeps the link colour 101.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(Rig::Ink(1, c), std::set<uint8_t>{103}) << c;
  EXPECT_EQ(Rig::Ink(1, 5), std::set<uint8_t>{100});
  for (int c = 7; c <= 10; ++c) EXPECT_EQ(Rig::Ink(1, c), std::set<uint8_t>{101}) << c;
  // Code '1' text shows in 100 away from a hit, and the hit inside it in 103.
  EXPECT_EQ(Rig::Ink(1, 12), std::set<uint8_t>{100});
  EXPECT_EQ(Rig::Ink(1, 16), std::set<uint8_t>{103});
}

TEST(ReaderPage, LongLinesStayOnTheirRowAndOffTheScreen) {
  Rig rig;
  rig.AddText("A.TXT", "T\r\n" + std::string(100, 'X') + "\r\nnext");
  rig.Bind();
  Rig::FillScreen(7);
  Rig::Open("A.TXT");
  EXPECT_EQ(Viewer().RowCounter, 3);
  EXPECT_EQ(Rig::Ink(2, 0), std::set<uint8_t>{100});
  // "next" ends in column 3, so column 5 of row 2 must be blank. Characters of the long line that
  // wrapped would leave ink there.
  EXPECT_TRUE(Rig::Ink(2, 1).count(7) == 0 && Rig::Ink(2, 5).empty());
  // Column 78 shows its first five pixels; nothing lands on the left margin
  // of the following pixel rows.
  bool column78_ink = false;
  // Columns are 8 pixels wide and start at x = 11, so column 78 starts at 11 + 78 * 8 = 635 and
  // only five pixels fit. The margin must keep the fill colour 7: a write past x = 639 would land
  // at the start of the next pixel row.
  for (int y = 115; y < 131; ++y) {
    for (int x = 635; x < 640; ++x) column78_ink |= Rig::Pixel(x, y) == 100;
    for (int x = 0; x < 11; ++x) EXPECT_EQ(Rig::Pixel(x, y), 7) << x << "," << y;
  }
  EXPECT_TRUE(column78_ink);
}

TEST(ReaderPage, TitleCentringAndCutting) {
  struct Case {
    std::string in, bar;
  };
  const std::string s59(59, 'a'), s70 = std::string(69, 'b') + "Z";
  // The bar has 60 cells and the odd blank goes to the right: "abc" leaves 57 blanks, 28 before
  // and 29 behind. A longer title keeps its first 59 characters and its very last one, hence the
  // 'Z' of the 70-character case.
  const Case cases[] = {
      {"", std::string(60, ' ')},
      {s59, s59 + " "},
      {"abcd", std::string(28, ' ') + "abcd" + std::string(28, ' ')},
      {"abc", std::string(28, ' ') + "abc" + std::string(29, ' ')},
      {s70, std::string(59, 'b') + "Z"},
  };
  Rig rig;
  for (const Case& c : cases) {
    vk::ShowTitle(c.in, false);
    EXPECT_EQ(Viewer().TitleBar, c.bar) << c.in.size();
  }
}

TEST(ReaderPage, PageNumberAndGeneratedLines) {
  Rig rig;
  // The field is seven cells: longer numbers lose their leading zeros, then
  // the count; every text covers all seven cells.
  struct Field {
    int page, count;
    const char* text;
  };
  for (const Field& f :
       {Field{4, 12, "004/012"}, Field{4, 1234, "4/1234 "}, Field{12, 1234, "12/1234"},
        Field{999, 1000, "999    "}, Field{1000, 1234, "1000   "}, Field{65535, 65535, "65535  "}}) {
    EXPECT_EQ(vk::PageFieldText(f.page, f.count), f.text);
  }
  // The seven-character "12/1234" is drawn first and the shorter "1000" over it, so the second
  // call has to wipe the remaining cells with its trailing blanks.
  Viewer().CurrentPage = 12;
  Viewer().PageCount = 1234;
  vk::ShowPageNumber();
  Viewer().CurrentPage = 1000;
  vk::ShowPageNumber();
  // No '4' of "12/1234" left in the seventh cell, nothing right of it.
  bool ink = false, beyond = false;
  for (int y = 70; y < 88; ++y) {
    for (int x = 545 + 48; x < 545 + 56; ++x) ink |= Rig::Pixel(x, y) == 106;
    for (int x = 545 + 56; x < 640; ++x) beyond |= Rig::Pixel(x, y) == 106;
  }
  EXPECT_FALSE(ink);
  EXPECT_FALSE(beyond);

  // GeneratedSize adds up over the calls and is therefore reset first. Each line is extended in
  // place by CR LF: 5 bytes for "abc" and 2 for the empty line make 7.
  Viewer().GeneratedSize = 0;
  vk::PString a = "abc", b;
  vk::AppendPageLine(a);
  vk::AppendPageLine(b);
  EXPECT_EQ(a, "abc\r\n");
  EXPECT_EQ(b, "\r\n");
  EXPECT_EQ(Viewer().GeneratedSize, 7);
}

}  // namespace
