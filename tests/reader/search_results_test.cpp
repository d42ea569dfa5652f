// The search: the results page byte for byte, the matching rules, page
// counting, and where the page is written (data file or XMS copy).
#include <gtest/gtest.h>

#include <regex>

#include "archive/xms_cache.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "platform/xms.h"
#include "support/rig.h"

namespace {

using namespace vktest;

const std::string kResultsPlaceholder = "Keres\x82s\r\n" + std::string(106, 'x');

// Builds body text of equal lines, each closed by CR LF. Calls with 17 lines fill up a page,
// because an article page holds 18 lines below the title line.
std::string Body(int lines, const std::string& line = "x") {
  std::string s;
  for (int i = 0; i < lines; ++i) s += line + "\r\n";
  return s;
}

// The totals start at -1, a value no test expects, so a page without a readable summary line fails
// instead of passing as a search with zero hits.
struct Summary {
  long hits = -1, pages = -1, articles = -1;
  int result_lines = 0;
};

// Reads the results page back from the archive and takes the three totals from its closing line.
// The result lines are counted separately by their links, so a test can check the two against each
// other.
Summary ReadSummary() {
  const std::string page = EntryBytes("SEARCH.TXT");
  Summary s;
  std::smatch m;
  // The literals are split after \xEF because a hex escape takes in every hex digit that follows;
  // a 4 or 0 written directly behind it would become part of the escape.
  static const std::regex summary("\xEF"
                                  "4([0-9]+)\xEF"
                                  "0 tal\xA0lat, \xEF"
                                  "4([0-9]+)\xEF"
                                  "0 oldalon, \xEF"
                                  "4([0-9]+)\xEF"
                                  "0");
  if (std::regex_search(page, m, summary)) {
    s.hits = std::stol(m[1]);
    s.pages = std::stol(m[2]);
    s.articles = std::stol(m[3]);
  }
  // Only the opening of a link is \xEF followed by a quote; its end is \xEF\xEF. Each result line
  // therefore counts once.
  for (size_t at = page.find("\xEF'"); at != std::string::npos; at = page.find("\xEF'", at + 1))
    ++s.result_lines;
  return s;
}

// Members are built in order and destroyed in reverse, so the temporary directory exists before
// the machine and outlives it.
class SearchResults : public ::testing::Test {
 protected:
  TempDir dir_;
  Machine machine_;
};

TEST_F(SearchResults, ResultsPageIsByteExact) {
  // The title gives one hit, the first body line two. That line and 17 fillers make up the 18
  // lines of page 1, so "almafa" falls on page 2: 1 + 2 + 1 = 4 hits on 2 pages.
  const std::string a = "Alma fa\r\nalma es ALMA\r\n" + Body(17) + "almafa\r\n" + Body(3);
  // IMPRESUM.TXT and C.PCX contain the term too, yet the expected totals count only A.TXT.
  // SEARCH.TXT is the fifth entry, hence Row(5) below.
  TextIssue issue({{"A.TXT", a, 2},
                   {"IMPRESUM.TXT", "alma\r\nalma"},
                   {"B.TXT", "Cim\r\nnincs\r\n"},
                   {"C.PCX", "ALMA ALMA"},
                   {"SEARCH.TXT", kResultsPlaceholder}});
  ASSERT_TRUE(issue.opened());
  vk::RunSearch("Alma");

  // Titles appear in capitals, centred in 52 columns: 22 + 7 + 23. The heading is centred in 60 in
  // the same way, 23 + 13 + 24, and the odd space goes to the right.
  const std::string title52 = Sp(22) + "ALMA FA" + Sp(23);
  const std::string expected = "Keres\x82s: Alma\r\n" + Sp(11) +
                               "\xEF"
                               "4" +
                               Sp(23) + "Keres\x82s: Alma" + Sp(24) +
                               "\xEF"
                               "0\r\n\r\n"
                               "\xEF'A.TXT:1'" +
                               title52 +
                               "  1.OLDAL\xEF\xEF: 2 tal\xA0lat\r\n"
                               "\xEF'A.TXT:2'" +
                               title52 +
                               "  2.OLDAL\xEF\xEF: 1 tal\xA0lat\r\n"
                               "\r\n       \x99sszesen \xEF"
                               "44\xEF"
                               "0 tal\xA0lat, \xEF"
                               "42\xEF"
                               "0 oldalon, \xEF"
                               "41\xEF"
                               "0"
                               " k\x81l\x94nb\x94z\x93 cikkben.\r\n";
  EXPECT_EQ(EntryBytes("SEARCH.TXT"), expected);
  EXPECT_EQ(vk::Row(5).Size, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(vk::Row(5).Pages, 1);
  // The term is kept as it was typed, although matching ignores case.
  EXPECT_EQ(vk::Viewer().HighlightTerm, "Alma");
  EXPECT_EQ(vk::Viewer().LastSearchTerm, "Alma");
  EXPECT_EQ(vk::Archive().CurrentEntry, 5);
}

TEST_F(SearchResults, LongTitlesAndHeadingsAreCut) {
  const std::string long_title(70, 'T');
  const std::string term = "x" + std::string(55, 'y') + "z";  // heading text of 66 characters
  TextIssue issue({{"A.TXT", long_title + "\r\n" + term + "\r\n"}, {"SEARCH.TXT", kResultsPlaceholder}});
  ASSERT_TRUE(issue.opened());
  vk::RunSearch(term);
  const std::string page = EntryBytes("SEARCH.TXT");
  const std::string heading = "Keres\x82s: " + term;
  // A heading over 60 characters keeps its first 59 and then its last one. The 66 characters here
  // end in z, which shows that the last character survives the cut.
  EXPECT_NE(page.find(Sp(11) +
                      "\xEF"
                      "4" +
                      heading.substr(0, 59) +
                      "z\xEF"
                      "0\r\n\r\n"),
            std::string::npos);
  // Of the 70 characters of the title 52 remain, and the page number follows without further
  // padding.
  EXPECT_NE(page.find("'" + std::string(52, 'T') + "  1.OLDAL"), std::string::npos);
}

TEST_F(SearchResults, MatchingRules) {
  struct Case {
    const char* what;
    std::string title, body, term;
    long hits, pages;
  };
  // A byte that breaks a partial match is not tried as a new start: in AAAB the third A ends the
  // attempt at AAB, and the B left over matches nothing. After a full match the scan begins
  // afresh, so AAA holds AA once.
  const Case cases[] = {
      {"lower", "t", "alma ALMA Alma aLmA", "alma", 4, 1},
      {"upper", "t", "alma ALMA Alma aLmA", "ALMA", 4, 1},
      {"mixed", "t", "alma ALMA Alma aLmA", "Alma", 4, 1},
      {"accent folds, plain differs", "t", "\x82 \x90 e E", "\x82", 2, 1},
      {"no overlap 3", "t", "AAA", "AA", 1, 1},
      {"no overlap 4", "t", "AAAA", "aa", 2, 1},
      {"breaking byte not retested", "t", "AAAB", "AAB", 0, 0},
      {"repeat after break", "t", "AABAAB", "AAB", 2, 1},
      {"title only", "alma", "semmi", "alma", 1, 0},
      {"picture name", "t", "\xEF\"kep.pcx\"", "KEP.PCX", 1, 1},
      {"link target", "t", "\xEF'b.txt:2'ide\xEF\xEF", "B.TXT:2", 1, 1},
      {"colour code breaks a word", "t",
       "al\xEF"
       "1ma",
       "alma", 0, 0},
      {"empty term", "t", "alma", "", 0, 0},
      {"last byte of the entry", "t", "x alma", "alma", 1, 1},
  };
  for (const Case& c : cases) {
    TextIssue issue({{"A.TXT", c.title + "\r\n" + c.body}, {"SEARCH.TXT", kResultsPlaceholder}});
    ASSERT_TRUE(issue.opened());
    vk::RunSearch(c.term);
    const Summary s = ReadSummary();
    EXPECT_EQ(s.hits, c.hits) << c.what;
    EXPECT_EQ(s.pages, c.pages) << c.what;
    // A hit in the title alone adds to the hit total but gives no page, no article and no result
    // line.
    EXPECT_EQ(s.articles, c.pages > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(s.result_lines, c.pages) << c.what;
  }
}

TEST_F(SearchResults, EmptyResultIsACompletePage) {
  TextIssue issue({{"A.TXT", "t\r\nsemmi"}, {"SEARCH.TXT", kResultsPlaceholder}});
  ASSERT_TRUE(issue.opened());
  vk::RunSearch("zzz");
  const std::string page = EntryBytes("SEARCH.TXT");
  // With no result lines the blank line under the heading and the one above the totals meet, which
  // makes three CR LF in a row.
  EXPECT_NE(page.find("\xEF"
                      "0\r\n\r\n\r\n       \x99sszesen \xEF"
                      "40\xEF"),
            std::string::npos);
  EXPECT_EQ(vk::Row(2).Pages, 1);
}

TEST_F(SearchResults, ResultPagesCountFourteenAndFifteenLines) {
  // One hit on each of 15 pages; the term of the first 14 pages differs.
  std::string body;
  // One term line and 17 fillers make exactly 18 lines, so each round of the loop starts a new
  // page.
  for (int p = 1; p <= 15; ++p) body += Body(1, p <= 14 ? "alma" : "kalap") + Body(17);
  // Below its title line the results page has a heading, a blank line, the results, another blank
  // line and the totals. With 14 results that is 18 lines, one full page; the fifteenth opens a
  // second. The term "a" matches both alma and kalap.
  for (auto [term, lines, pages] : {std::tuple{"alma", 14, 1}, std::tuple{"a", 15, 2}}) {
    TextIssue issue({{"A.TXT", "t\r\n" + body, 15}, {"SEARCH.TXT", kResultsPlaceholder}});
    ASSERT_TRUE(issue.opened());
    vk::RunSearch(term);
    EXPECT_EQ(ReadSummary().result_lines, lines) << term;
    EXPECT_EQ(vk::Row(2).Pages, pages) << term;
  }
}

TEST_F(SearchResults, MatchesAcrossWindowsAndPagesPastTheCounters) {
  // A 1001-page article: the hit of page 1001 counts in the total only; the
  // hit that straddles the first window boundary is found.
  std::string body = "t\r\n";
  // The three bytes of the title line are already in the body, so the filler ends at byte 29998
  // and the 30000-byte window boundary falls in the middle of the word.
  body += std::string(29998 - body.size(), 'x') + "alma";  // bytes 29999..30002
  body += "\r\n";
  int lines = 1;
  while (lines < 1000 * 18) body += "\r\n", ++lines;
  body += "alma\r\n";
  TextIssue issue({{"A.TXT", body, 1001}, {"SEARCH.TXT", kResultsPlaceholder}});
  ASSERT_TRUE(issue.opened());
  vk::RunSearch("ALMA");
  const Summary s = ReadSummary();
  EXPECT_EQ(s.hits, 2);
  EXPECT_EQ(s.pages, 1);
  EXPECT_EQ(s.result_lines, 1);
}

// The results page lives in the XMS copy or in memory; the data file ends
// the run with the bytes it was built with, in both storage modes.
TEST_F(SearchResults, BothModesLeaveTheDataFileAsBuilt) {
  for (const bool xms : {false, true}) {
    SCOPED_TRACE(xms ? "XMS" : "disk");
    TextIssue issue({{"A.TXT", "t\r\nalma\r\n"}, {"SEARCH.TXT", kResultsPlaceholder}});
    ASSERT_TRUE(issue.opened());
    ASSERT_TRUE(vk::DataFileMatchesDirectory());
    const auto before = ReadBytes(FixtureIssue::kDat);
    vk::UploadToXms(xms);
    ASSERT_EQ(vk::Archive().XmsMode, xms);
    vk::RunSearch("alma");
    EXPECT_EQ(ReadSummary().hits, 1);
    // The page has outgrown the placeholder, so this run covers a results page that does not fit
    // into the room the data file has for it.
    EXPECT_GT(EntryBytes("SEARCH.TXT").size(), kResultsPlaceholder.size());
    vk::CloseDataFile();
    vk::ReleaseXms();
    // The file is compared only after closing, so that anything written up to then is included.
    EXPECT_EQ(ReadBytes(FixtureIssue::kDat), before);
  }
}

TEST_F(SearchResults, FullSizeIssueEndsAt223Of223) {
  const std::string dir = std::string(VK14_BUILD_DIR) + "/fullissue/";
  LoadedTable table;
  LoadTable(dir + "VK#14.TBL", table);
  if (!table.ok) GTEST_SKIP() << "no full-size issue in " << dir;
  // The search works on a copy, and the built issue stays untouched for other tests.
  fs::copy_file(dir + "VK#14.DAT", "VK#14.DAT");
  ASSERT_TRUE(OpenIssue(table.table));
  vk::SetGraphicsMode();
  vk::RunSearch("a");
  std::vector<uint8_t> shown, expected;
  auto grab = [](std::vector<uint8_t>& out) {
    out.clear();
    for (uint16_t y = 70; y < 86; ++y)
      for (uint16_t x = 544; x < 600; ++x) out.push_back(vk::GetPixel(x, y));
  };
  // The counter left by the search must be grabbed first, because the expected text is drawn over
  // the same spot. Both grabs cover 56 by 16 pixels.
  grab(shown);
  vk::DrawText(545, 71, 106, 0, "223/223");
  grab(expected);
  EXPECT_EQ(shown, expected);
  const Summary s = ReadSummary();
  EXPECT_GT(s.articles, 200);
  vk::CloseDataFile();
}

}  // namespace
