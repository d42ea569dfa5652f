// The screen's text through the whole program: --text-shots beside the
// screenshots of one session (menu, an article, help, bookmarks, options,
// search results, the crash screen). What each screen must say is worked
// out here from the issue's source texts and the reader's rules for its
// generated pages, never from the program's output; and every cell the
// text claims is checked against the screenshot's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "format/codepage.h"
#include "format/font.h"
#include "support/json.h"
#include "support/run.h"
#include "support/screenshot.h"

namespace {

using namespace vktest;

constexpr char32_t kEscape = U'\u2229';  // the markup byte EFh as the sources write it
constexpr int kFirstPageRow = 7;         // layer row of page row 1
// The session opens this article from the menu, shoots its first two pages and expects bookmark
// slot 1 to name it, so the menu's source must link to it.
constexpr const char* kArticle = "14-12-01.TXT";

// Gives one element per code point, so an index into the result is a column on the screen;
// DecodeUtf8 moves pos past what it read.
std::u32string U32(const std::string& utf8) {
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.size()) out.push_back(vk::DecodeUtf8(utf8, pos));
  return out;
}

std::string U8(const std::u32string& s) {
  std::string out;
  for (const char32_t c : s) vk::AppendUtf8(out, c);
  return out;
}

// Drops spaces only. Expected rows go through this because the shots' lines are compared without
// their trailing blanks.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Folds a to z by the fixed distance of 32 and the nine accented letters by their index, so the
// two strings must keep the same length and order. Anything else comes back unchanged.
char32_t Upcase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  static const std::u32string lower = U"áéíóöőúüű", upper = U"ÁÉÍÓÖŐÚÜŰ";
  const size_t i = lower.find(c);
  return i == std::u32string::npos ? c : upper[i];
}

// The title bar's centring of a text in 60 columns.
std::string Centred(const std::string& utf8, size_t width = 60) {
  std::u32string s = U32(utf8);
  // A text too long keeps its first width - 1 characters and its own last one: of 70 characters in
  // 60 columns, characters 1 to 59 and character 70 stay.
  if (s.size() > width) s = s.substr(0, width - 1) + s.back();
  const size_t left = (width - s.size()) / 2;
  // The odd blank goes to the right: 15 characters in 60 columns get 22 blanks before and 23
  // after. The sum is right only for an even width, as 60 and 52 are.
  return std::string(left, ' ') + U8(s) + std::string(left + s.size() % 2, ' ');
}

std::string Three(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// The page stays 0 when the link's markup names none, and the text may run over several rows.
struct ExpectedLink {
  std::string target;
  int page = 0;
  std::string text;
  int row = 0, column = 0;  // layer cell of its first character
};

struct ExpectedPage {
  std::string title;
  int pages = 1;
  std::vector<std::string> rows;  // page rows 1..18 as they show
  std::vector<ExpectedLink> links;
};

// The lines of an article in its source: the title, then the body.
std::vector<std::u32string> SourceLines(const std::string& name) {
  std::string text = ReadWholeFile(std::string(VK14_SOURCE_DIR) + "/issue/text/" + name);
  // With the carriage returns gone, CRLF and LF sources split into the same lines.
  std::erase(text, '\r');
  std::vector<std::u32string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(U32(text.substr(start, end - start)));
  // A last line without a newline still counts, while a closing newline adds no empty line: "a\nb"
  // and "a\nb\n" both give two lines, which keeps the page counts right.
  if (start < text.size()) lines.push_back(U32(text.substr(start)));
  return lines;
}

// A body of lines laid out as the article format lays out page `page`:
// markup takes no cell, links collect the text drawn while they are open,
// and only columns 0..78 show any pixel.
ExpectedPage Layout(const std::u32string& title, const std::vector<std::u32string>& body, int page) {
  ExpectedPage out;
  out.title = U8(title);
  // Rounds up to pages of 18 lines, with at least one: 0 and 18 lines make 1 page, 19 lines make
  // 2.
  out.pages = std::max<int>(1, (static_cast<int>(body.size()) + 17) / 18);
  // Kept outside the row loop, because a link not closed on its row goes on collecting text from
  // the rows below.
  bool in_link = false;
  for (int r = 1; r <= 18; ++r) {
    const size_t index = static_cast<size_t>(18 * (page - 1) + r - 1);
    const std::u32string line = index < body.size() ? body[index] : U"";
    std::u32string shown;
    for (size_t i = 0; i < line.size(); ++i) {
      const char32_t c = line[i];
      if (c != kEscape) {
        shown.push_back(c);
        if (in_link) out.links.back().text += U8(std::u32string(1, c));
        continue;
      }
      // An escape that ends the line, or stands before a character with no meaning here, is
      // dropped alone: it takes no cell, and the character after it shows as plain text.
      const char32_t k = i + 1 < line.size() ? line[i + 1] : U'\0';
      // A digit 0 to 5 is skipped along with its escape and leaves an open link open; only a
      // doubled escape closes one.
      if (k == kEscape || (k >= U'0' && k <= U'5')) {
        if (k == kEscape) in_link = false;
        ++i;
      } else if (k == U'\'' || k == U'"') {
        const size_t close = line.find(k, i + 2);
        EXPECT_NE(k, U'"') << "a picture on the page: its cells would be covered";
        std::u32string field = line.substr(i + 2, close - (i + 2));
        // The field is TARGET or TARGET:PAGE. From "14-12-01.TXT:  2" come the target 14-12-01.TXT
        // and page 2, since atoi passes over the leading blanks.
        std::u32string target = field.substr(0, field.find(U':'));
        int link_page = 0;
        if (field.find(U':') != std::u32string::npos) link_page = std::atoi(U8(field.substr(field.find(U':') + 1)).c_str());
        for (char32_t& t : target) t = Upcase(t);
        // The column is the number of cells shown so far, so markup earlier in the row does not
        // shift it. Page row 1 becomes layer row 7 + 1 - 1 = 7.
        out.links.push_back({U8(target), link_page, "", kFirstPageRow + r - 1, static_cast<int>(shown.size())});
        in_link = true;
        i = close;
      }
    }
    // The cut at 79 cells comes before the trim, so blanks it uncovers at the end go too. Link
    // text was collected above and is not cut.
    out.rows.push_back(RightTrimmed(U8(shown.substr(0, 79))));
  }
  return out;
}

ExpectedPage SourcePage(const std::string& name, int page) {
  const std::vector<std::u32string> lines = SourceLines(name);
  return Layout(lines[0], {lines.begin() + 1, lines.end()}, page);
}

// The search results for an ASCII term, by the rules of the results page:
// the folded text of every searchable article, hits counted per page of 18
// lines (line 0 is the title), one linked line per page with hits.
ExpectedPage SearchResults(const std::string& term) {
  std::u32string folded_term;
  for (const char32_t c : U32(term)) folded_term.push_back(Upcase(c));
  std::vector<std::u32string> body;
  const std::u32string heading = U32(Centred("Keresés: " + term));
  body.push_back(U"           " + std::u32string(1, kEscape) + U"4" + heading + std::u32string(1, kEscape) + U"0");
  body.push_back(U"");
  int total = 0, pages_with_hits = 0, articles = 0;
  for (const IssueRow& row : DemoRows().rows) {
    const std::string& name = row.name;
    // Searchable are the rows whose name ends in TXT, except the four named below.
    if (name.size() < 3 || name.substr(name.size() - 3) != "TXT") continue;
    if (name == "SEARCH.TXT" || name == "BOOKMARK.TXT" || name == "IMPRESUM.TXT" || name == "KILEP.TXT") continue;
    const std::vector<std::u32string> lines = SourceLines(name);
    const int pages = std::max<int>(1, (static_cast<int>(lines.size()) - 1 + 17) / 18);
    std::map<int, int> hits;
    size_t k = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
      // The added newline matches nothing in the term, so it resets k and no hit can span two
      // lines.
      for (const char32_t raw : lines[line] + U"\n") {
        const char32_t c = Upcase(raw);
        if (!folded_term.empty() && c == folded_term[k]) {
          if (++k == folded_term.size()) {
            ++hits[static_cast<int>((line + 17) / 18)];
            ++total;
            k = 0;
          }
        } else {
          // The mismatching character is not tried again as the start of the term: "kkazamata"
          // gives no hit, because the second k only resets the match.
          k = 0;
        }
      }
    }
    std::u32string title;
    for (const char32_t c : lines[0]) title.push_back(Upcase(c));
    // A title over 52 characters keeps its first 52, unlike Centred, which would keep the last
    // character as well; hence the length test before the call.
    const std::u32string fitted = title.size() > 52 ? title.substr(0, 52) : U32(Centred(U8(title), 52));
    bool any = false;
    for (const auto& [page, count] : hits) {
      // Title hits sit under page 0 and get no line of their own, yet they are already in the
      // total. An article with hits in its title alone is not counted among the articles either.
      if (page < 1 || page > pages) continue;
      any = true;
      ++pages_with_hits;
      // The doubled escape closes the link before the hit count, so the link's expected text ends
      // with OLDAL and the count is plain text.
      body.push_back(std::u32string(1, kEscape) + U"'" + U32(name) + U":" + U32(std::to_string(page)) + U"'" +
                     fitted + U"  " + U32(std::to_string(page)) + U".OLDAL" + std::u32string(2, kEscape) +
                     U": " + U32(std::to_string(count)) + U" találat");
    }
    articles += any ? 1 : 0;
  }
  body.push_back(U"");
  body.push_back(U"       Összesen " + U32(std::to_string(total)) + U" találat, " +
                 U32(std::to_string(pages_with_hits)) + U" oldalon, " + U32(std::to_string(articles)) +
                 U" különböző cikkben.");
  // Only page 1 is laid out; result lines beyond its 18 rows show up just in the page count.
  return Layout(U32("Keresés: " + term), body, 1);
}

// --- what the shots say ------------------------------------------------------

struct TextShot {
  std::vector<std::string> lines;
  Json json;
};

TextShot ReadShot(const std::string& dir, const std::string& name) {
  TextShot shot;
  const std::string text = ReadWholeFile(dir + "/" + name + ".txt");
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    shot.lines.push_back(text.substr(start, end - start));
  EXPECT_TRUE(ParseJson(ReadWholeFile(dir + "/" + name + ".json"), shot.json)) << name;
  return shot;
}

// A missing field is reported as a failure by name and gives an empty string, so the caller's
// comparison still runs.
std::string Field(const TextShot& shot, const std::string& name) {
  for (const Json& f : shot.json["fields"].array)
    if (f["name"].string == name) return f["text"].string;
  ADD_FAILURE() << "no field " << name;
  return {};
}

// The line and link counts are asserted before anything is indexed. A failed assertion leaves only
// this function, and the calling test goes on to its next page.
void ExpectPage(const TextShot& shot, const ExpectedPage& page, int number, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(shot.lines.size(), 30u);
  for (int r = 0; r < 18; ++r) EXPECT_EQ(shot.lines[kFirstPageRow + r], page.rows[r]) << "page row " << r + 1;
  EXPECT_EQ(Field(shot, "title"), Centred(page.title));
  EXPECT_EQ(Field(shot, "page"), Three(number) + "/" + Three(page.pages));
  const Json& links = shot.json["links"];
  ASSERT_EQ(links.size(), page.links.size());
  for (size_t i = 0; i < page.links.size(); ++i) {
    EXPECT_EQ(links[i]["target"].string, page.links[i].target) << i;
    EXPECT_EQ(links[i]["page"].Int(), page.links[i].page) << i;
    EXPECT_EQ(links[i]["text"].string, page.links[i].text) << i;
    EXPECT_EQ(links[i]["start_row"].Int(), page.links[i].row) << i;
    EXPECT_EQ(links[i]["start_column"].Int(), page.links[i].column) << i;
  }
}

// Every run of cells in the shot's record, drawn with the font, is what the
// screenshot shows there: the glyph's pixels in one colour, the rest in
// another, the same colour for the same palette index all over the screen.
// The pointer's box is left out.
void ExpectTextMatchesPixels(const std::string& dir, const std::string& name) {
  SCOPED_TRACE(name);
  const TextShot shot = ReadShot(dir, name);
  const Image image = Shot(dir, name);
  const bool text_mode = shot.json["mode"].string == "text";
  const Json& pointer = shot.json["pointer"];
  const int px = pointer["x"].Int(), py = pointer["y"].Int();
  const bool pointer_shown = pointer["visible"].boolean;
  std::map<int, uint32_t> colour_of;  // palette index -> RGB
  // The first pixel seen for a palette index sets its colour and later ones must equal it. Which
  // RGB an index has is not checked, nor that two indexes differ.
  auto same_colour = [&](int index, uint32_t rgb) {
    const auto [it, fresh] = colour_of.emplace(index, rgb);
    return fresh || it->second == rgb;
  };
  int cells = 0;
  for (const Json& run : shot.json["runs"].array) {
    const std::u32string text = U32(run["text"].string);
    for (size_t i = 0; i < text.size(); ++i) {
      // Text mode counts in whole cells of 8 by 16. Otherwise the run gives a pixel position one
      // right of and one below the glyph box: with x = 12 the third character's box starts at 12 +
      // 16 - 1 = 27.
      const int x0 = text_mode ? 8 * (run["column"].Int() + static_cast<int>(i))
                               : run["x"].Int() + 8 * static_cast<int>(i) - 1;
      const int y0 = text_mode ? 16 * run["row"].Int() : run["y"].Int() - 1;
      // Skips any cell that overlaps the pointer's 16 by 16 box. With px = 100 those are boxes
      // starting at x 93 to 115; one that merely touches the edge is still compared.
      if (pointer_shown && x0 < px + 16 && x0 + 8 > px && y0 < py + 16 && y0 + 16 > py) continue;
      const char32_t* table = text_mode ? vk::kCp852ToUnicode : vk::kMagazineToUnicode;
      int code = 0;
      while (code < 256 && table[code] != text[i]) ++code;
      // A table without a space of its own falls back to code 32, so blanks are compared like
      // other glyphs.
      if (text[i] == U' ' && code == 256) code = ' ';
      ASSERT_LT(code, 256) << "no glyph for U+" << std::hex << static_cast<unsigned>(text[i]);
      const uint8_t* glyph = text_mode ? &vk::kTextModeFont[code * 16] : &vk::kFontTable[code * vk::kFontSlotBytes];
      const int fg = run["foreground"].Int(), bg = text_mode ? run["background"].Int() & 7 : run["background"].Int();
      for (int j = 0; j < 16; ++j) {
        for (int b = 0; b < 8; ++b) {
          const int x = x0 + b, y = y0 + j;
          // A run at x or y 0 puts its box at -1, and that outer row or column has no pixel to
          // compare.
          if (x < 0 || x >= image.width || y < 0 || y >= image.height) continue;
          const bool ink = fg != bg && (glyph[j] & (0x80 >> b));
          ASSERT_TRUE(same_colour(ink ? fg : bg, image.at(x, y)))
              << "row " << run["row"].Int() << " cell " << run["column"].Int() + static_cast<int>(i) << " pixel "
              << b << "," << j;
        }
      }
      ++cells;
    }
  }
  // Without this, a shot with no runs, or with each cell under the pointer, would pass with
  // nothing compared.
  EXPECT_GT(cells, 0);
}

// --- the session ---------------------------------------------------------------

struct Session {
  std::string dir;
  ReaderRun run;
  ExpectedPage menu = SourcePage("FOMENU.TXT", 1);
};

// The reader runs once, at the first call, and the tests share its shots. Each test asserts the
// exit code itself, so it also holds when run alone or in another order.
const Session& TheSession() {
  static const Session session = [] {
    Session s;
    s.dir = PrepareDemoRun("text_shots");
    // The menu's link to the article, clicked where the source puts it.
    const ExpectedLink* to_article = nullptr;
    for (const ExpectedLink& l : s.menu.links)
      if (l.target == kArticle) to_article = &l;
    EXPECT_NE(to_article, nullptr);
    // Aims a few pixels inside the link's first cell: layer row 7 and column 10 give x = 12 + 80 +
    // 3 = 95 and y = 100 + 16 + 4 = 120.
    const int x = 12 + 8 * to_article->column + 3, y = 100 + 16 * (to_article->row - 6) + 4;
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // The order matters to the tests: Alt+1 comes after PgDn because slot 1 is expected to hold
    // page 2, and the options shot is taken where the menu's text is expected under the dialog.
    const std::string script = "wait 11000\nshot menu\n"
                               "move " + at + "\nwait 50\ndown left\nwait 50\nup left\nwait 300\nshot article1\n"
                               "key PgDn\nwait 300\nshot article2\nkey Alt+1\n"
                               "key F1\nwait 300\nshot help\nkey Backspace\nwait 300\n"
                               "key `\nwait 300\nshot bookmarks\nkey Backspace\nwait 300\n"
                               "key F10\nwait 300\nshot crash\nkey Alt+Q\nwait 500\n"
                               "key f\nwait 300\nkey o\nwait 300\nshot options\nkey Esc\nwait 300\n"
                               "key k\ntext kazamata\nkey Enter\nwait 3000\nshot search\n"
                               "key Esc\nwait 300\nkey i\nwait 3000\n";
    s.run = RunReader({s.dir, script, {"NOSOUND", "NOANIM", "--text-shots"}, "", true});
    return s;
  }();
  return session;
}

TEST(TextShots, MenuAndArticlePagesSayWhatTheSourcesSay) {
  const Session& s = TheSession();
  ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
  const TextShot menu = ReadShot(s.dir, "menu");
  ExpectPage(menu, s.menu, 1, "menu");
  EXPECT_EQ(menu.json["screen"]["name"].string, "MENUKEP.PCX");
  EXPECT_EQ(menu.json["selected_link"].Int(), 1);
  // The announcement is spelled out for a menu of one page, so a longer FOMENU.TXT would need
  // another text here.
  EXPECT_EQ(menu.json["announcement"].string, U8(SourceLines("FOMENU.TXT")[0]) + ", 1. oldal az 1-ből");

  const ExpectedPage page1 = SourcePage(kArticle, 1), page2 = SourcePage(kArticle, 2);
  // With three pages or more, page 2 is a full page from the middle of the article.
  ASSERT_GE(page1.pages, 3);
  ExpectPage(ReadShot(s.dir, "article1"), page1, 1, "article page 1");
  ExpectPage(ReadShot(s.dir, "article2"), page2, 2, "article page 2");
  ExpectPage(ReadShot(s.dir, "help"), SourcePage("HELP.TXT", 1), 1, "help");
}

TEST(TextShots, GeneratedPagesSayWhatTheirRulesWrite) {
  const Session& s = TheSession();
  ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
  // Slot 1 holds page 2 of the article with the title bar's text.
  const std::string title_bar = Centred(U8(SourceLines(kArticle)[0]));
  // Four lines come before the slots, so slot d stands on page row 5 + d and the 14 lines fit one
  // page.
  std::vector<std::u32string> body = {U"                               ∩4Könyvjelzők∩0", U"", U"", U""};
  for (int d = 0; d <= 9; ++d) {
    std::u32string line = U"∩4 #" + U32(std::to_string(d)) + U": ∩0";
    if (d == 1) line += U"∩'" + U32(kArticle) + U":  2'" + U32(title_bar) + U",   2. OLDAL∩∩";
    body.push_back(line);
  }
  ExpectPage(ReadShot(s.dir, "bookmarks"), Layout(U"Könyvjelzők", body, 1), 1, "bookmarks");
  const ExpectedPage results = SearchResults("kazamata");
  // Makes sure the term is found on several pages, so that the comparison covers more than a
  // heading and a sum.
  ASSERT_GE(results.links.size(), 2u);
  ExpectPage(ReadShot(s.dir, "search"), results, 1, "search results");
}

TEST(TextShots, OptionsDialogCoversThePageTextUnderIt) {
  const Session& s = TheSession();
  ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
  const TextShot options = ReadShot(s.dir, "options");
  // OPTIO.PCX at (59, 144) with the extent its header gives.
  const IssueRow& row = DemoRows()["OPTIO.PCX"];
  const std::string dat = ReadWholeFile(s.dir + "/VK#14.DAT");
  // Reads a little-endian 16-bit value from the picture's header inside the DAT file, undoing the
  // XOR with the key byte by byte.
  auto header16 = [&](int at) {
    const auto b = [&](int i) { return static_cast<uint8_t>(dat[static_cast<size_t>(row.offset + i)] ^ DemoRows().key); };
    return b(at) | (b(at + 1) << 8);
  };
  // A PCX header stores the first and last column and row, both inclusive, hence the + 1: bounds 0
  // and 99 make a width of 100.
  const int width = header16(8) - header16(4) + 1, height = header16(10) - header16(6) + 1;
  const Json& pictures = options.json["pictures"];
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]["name"].string, "OPTIO.PCX");
  EXPECT_EQ(pictures[0]["x"].Int(), 59);
  EXPECT_EQ(pictures[0]["y"].Int(), 144);
  EXPECT_EQ(pictures[0]["width"].Int(), width);
  EXPECT_EQ(pictures[0]["height"].Int(), height);
  // The menu's cells that the dialog touches are gone, the rest stay; its
  // links no longer answer.
  for (int r = 0; r < 18; ++r) {
    std::u32string line = U32(s.menu.rows[r]);
    const int y = 100 + 16 * (r + 1);
    for (size_t c = 0; c < line.size(); ++c) {
      const int x = 12 + 8 * static_cast<int>(c);
      // A cell covers x - 1 to x + 6 and y - 1 to y + 14, and one shared pixel blanks it. At the
      // left edge column 5 ends at 58 and stays, column 6 goes; page row 1 ends at 130 and stays,
      // row 2 reaches 146 and is touched.
      if (x + 6 >= 59 && x - 1 < 59 + width && y + 14 >= 144 && y - 1 < 144 + height) line[c] = U' ';
    }
    EXPECT_EQ(options.lines[kFirstPageRow + r], RightTrimmed(U8(line))) << "page row " << r + 1;
  }
  EXPECT_EQ(options.json["links"].size(), 0u);
  EXPECT_EQ(Field(options, "title"), Centred(s.menu.title));
  // Fields keep their blanks, unlike the lines: an empty search field is 34 spaces.
  EXPECT_EQ(Field(options, "search"), std::string(34, ' '));
}

TEST(TextShots, CrashScreenIsTheTextScreen) {
  const Session& s = TheSession();
  ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
  const TextShot crash = ReadShot(s.dir, "crash");
  EXPECT_EQ(crash.json["mode"].string, "text");
  ASSERT_EQ(crash.lines.size(), 25u);
  // The crash screen's rows in the display's code page 852, in which the
  // byte FBh of "billenty?vel" is the letter ű.
  const std::map<int, std::string> rows = {
      {5, std::string(37, ' ') + " Windows"},
      {7, "     Hiba:0E, keletkezett:0028:C103B9E2 MSTCP(01) + 000041AE VxD Hívás"},
      {9, "     Valószínüleg folytathatja."},
      {11, "         *  Az ESC billentyűvel visszatérhet a Windowshoz."},
      {19, "            A folytatáshoz nyomja meg valamelyik billentyűt!"},
      {21, "                        OK (ENTER) vagy mégsem (ESC): OK"},
  };
  // The map's keys count rows from 1, the shot's lines from 0. Rows not listed are not compared.
  for (const auto& [row, text] : rows) EXPECT_EQ(crash.lines[static_cast<size_t>(row - 1)], text) << row;
}

TEST(TextShots, EveryShotsTextAgreesWithItsPixels) {
  const Session& s = TheSession();
  ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
  // These are all the shots the script takes; a new one has to be added here to have its pixels
  // checked.
  for (const char* name : {"menu", "article1", "article2", "help", "bookmarks", "crash", "options", "search"})
    ExpectTextMatchesPixels(s.dir, name);
}

}  // namespace
