// --open: the reader starts as usual and then shows the page an address
// names, with the main menu behind it. What each page must be is worked
// out from the source texts (18 lines a page after the title line);
// the page reached by --open is the one a reader reaches by keys, pixel for
// pixel, and Backspace leads to the same main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/json.h"
#include "support/run.h"

namespace {

using namespace vktest;

// Past the logo and the opening animation.
constexpr const char* kPastStart = "wait 30000\n";
constexpr const char* kLongArticle = "14-12-01.TXT";

// The source's title line and its page count.
struct SourceArticle {
  std::string title;
  int pages = 1;
};

SourceArticle ReadSource(const std::string& name) {
  std::string text = ReadWholeFile(std::string(VK14_SOURCE_DIR) + "/issue/text/" + name);
  std::erase(text, '\r');
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  return {text.substr(0, text.find('\n')), std::max(1, (lines - 1 + 17) / 18)};
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct Shown {
  std::string title;
  int page = 0, pages = 0;
  std::string console;
};

Shown OpenAndLook(const std::string& address, const std::string& tag) {
  const std::string dir = DemoFolder(tag);
  const ReaderRun run = RunDemo(dir, std::string(kPastStart) + "shot at\nkey Esc\nkey i\n",
                                {"--open", address, "--text-shots", "--shots", dir});
  ExpectCleanEnd(run);
  Json json;
  EXPECT_TRUE(ParseJson(ReadWholeFile(dir + "/at.json"), json)) << address;
  Shown shown{"", json["page"].Int(), json["page_count"].Int(), run.out};
  for (const Json& f : json["fields"].array)
    if (f["name"].string == "title") shown.title = Trimmed(f["text"].string);
  return shown;
}

TEST(OpenAddress, ShowsTheNamedPageOrTheNearestOneWithALineSayingSo) {
  const SourceArticle article = ReadSource(kLongArticle);
  ASSERT_GE(article.pages, 3) << "the test needs an article with a middle page";
  const SourceArticle menu = ReadSource("FOMENU.TXT");
  const std::string last = std::to_string(article.pages);
  struct Case {
    std::string address;
    std::string title;
    int page;
    std::string note;  // a piece of the console line it must print ("" none)
  } cases[] = {
      {std::string(kLongArticle) + ":1", article.title, 1, ""},
      {"14-12-01.txt:2", article.title, 2, ""},  // letters in any case
      {std::string(kLongArticle) + ":" + last, article.title, article.pages, ""},
      {std::string(kLongArticle), article.title, 1, ""},
      {std::string(kLongArticle) + ":" + std::to_string(article.pages + 1), article.title, article.pages,
       std::string(kLongArticle) + " csak " + last + " oldalas"},
      {std::string(kLongArticle) + ":99999999999", article.title, article.pages, "csak " + last + " oldalas"},
      {std::string(kLongArticle) + ":0", article.title, 1, "1-től számozódnak"},
      {"NINCSILY.TXT:2", menu.title, 1, "Nincs ilyen cikk a számban: NINCSILY.TXT"},
      {"MENUKEP.PCX:1", menu.title, 1, "Nincs ilyen cikk a számban: MENUKEP.PCX"},
      {"14-12-01.TXT:két", menu.title, 1, "nem NÉV:OLDAL alakú"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const Shown shown = OpenAndLook(c.address, "open_" + std::to_string(n++));
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.page, c.page);
    if (c.note.empty()) {
      EXPECT_EQ(shown.console.find("nyílik meg"), std::string::npos) << shown.console;
    } else {
      EXPECT_NE(shown.console.find(c.note), std::string::npos) << shown.console;
    }
  }
}

// The second page of the first section, opened by address and reached by
// keys (Enter on the menu's first link, PgDn): the same screen, and
// Backspace from it shows the same main menu.
TEST(OpenAddress, IsThePageReachedByKeysAndBackspaceLeadsToTheMenu) {
  const std::string by_keys = DemoFolder("open_by_keys");
  const std::string by_address = DemoFolder("open_by_address");
  const std::string look = "shot page\nkey Backspace\nwait 500\nshot menu\nkey Esc\nkey i\n";
  ExpectCleanEnd(RunDemo(by_keys, std::string(kPastStart) + "key Enter\nwait 500\nkey PgDn\nwait 500\n" + look,
                         {"--text-shots", "--shots", by_keys}));
  ExpectCleanEnd(RunDemo(by_address, std::string(kPastStart) + look,
                         {"--open", "1.TXT:2", "--text-shots", "--shots", by_address}));
  for (const char* shot : {"page", "menu"}) {
    SCOPED_TRACE(shot);
    const Image a = Shot(by_keys, shot), b = Shot(by_address, shot);
    ASSERT_EQ(a.width, b.width);
    EXPECT_TRUE(a.pixels == b.pixels);
    EXPECT_EQ(ReadWholeFile(by_keys + "/" + shot + ".txt"), ReadWholeFile(by_address + "/" + shot + ".txt"));
  }
  Json page, menu;
  ASSERT_TRUE(ParseJson(ReadWholeFile(by_address + "/page.json"), page));
  ASSERT_TRUE(ParseJson(ReadWholeFile(by_address + "/menu.json"), menu));
  EXPECT_EQ(page["page"].Int(), 2);
  EXPECT_EQ(Trimmed(menu["fields"][0]["text"].string).empty(), false);
  EXPECT_EQ(menu["page"].Int(), 1);
  EXPECT_EQ(menu["page_count"].Int(), ReadSource("FOMENU.TXT").pages);
}

}  // namespace
