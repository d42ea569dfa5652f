// The issue builder's text side: UTF-8 to the magazine's code page, the page
// count of a text, and the references it finds in the markup.
#include <gtest/gtest.h>

#include "issue_build.h"

namespace {

using namespace vk::issuebuild;

TEST(BuilderConvert, MapsLettersMarkupAndLineEnds) {
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  // Some expected strings are split because a hex escape takes in all hex digits after it: "\xEF"
  // followed directly by "4s" would be read as one longer escape. LF, CR and CR LF each become a
  // single CR LF, a leading byte order mark is dropped, and a tab stays.
  const Case cases[] = {
      {"ő ű Á Í Ó Ú Ű Ő", "\x93 \x96 \x8F \x8D \x95 \x97 \x98 \xA7"},
      {"é É ö Ö ü Ü á í ó ú", "\x82 \x90 \x94 \x99 \x81 \x9A \xA0 \xA1 \xA2 \xA3"},
      {"∩4sárga∩0", "\xEF"
                    "4s\xA0rga\xEF"
                    "0"},
      {"∩'14-02-01.TXT:3'tovább∩∩", "\xEF'14-02-01.TXT:3'tov\xA0"
                                    "bb\xEF\xEF"},
      {"a\nb", "a\r\nb"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb", "a\r\nb"},
      {"\n\n", "\r\n\r\n"},
      {"\xEF\xBB\xBFtitle", "title"},
      {"tab\there", "tab\there"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertText(c.utf8, "t"), c.bytes) << c.utf8;
  }
}

TEST(BuilderConvert, RefusesWhatTheCodePageLacksNamingFileAndLine) {
  struct Case {
    const char* utf8;
    const char* where;
    const char* what;
  };
  const Case cases[] = {
      {"Cím\nelső sor\n„idézet”\n", "text/14-01-01.TXT:3:", "U+201E"},
      {"Cím\r\n\r\nköltség – ár\r\n", "text/14-01-01.TXT:3:", "U+2013"},
      {"a\nb\nc\n\xC3(rossz)\n", "text/14-01-01.TXT:4:", "malformed UTF-8"},
      {"ő\xE2\x82", "text/14-01-01.TXT:1:", "malformed UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      ConvertText(c.utf8, "text/14-01-01.TXT");
      ADD_FAILURE() << "accepted " << c.utf8;
    } catch (const BuildError& e) {
      const std::string message = e.what();
      // rfind with position 0 can match only at the start, so the message must begin with file and
      // line.
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
}

// Builds n numbered lines ending in CR LF; with final_line_end false the last one stays open, to
// test text that stops in the middle of a line.
std::string Lines(int n, bool final_line_end = true) {
  std::string body;
  for (int i = 1; i <= n; ++i) {
    body += "line " + std::to_string(i);
    if (i < n || final_line_end) body += "\r\n";
  }
  return body;
}

TEST(BuilderPages, CountsPagesAsTheReaderTurnsThem) {
  struct Case {
    std::string text;
    uint16_t pages;
    const char* what;
  };
  const Case cases[] = {
      {"Title\r\n", 1, "empty body"},
      {"Title only, no line end", 1, "no line end at all"},
      {"Title\r\n" + Lines(5), 1, "five lines"},
      {"Title\r\n" + Lines(18), 1, "exactly 18 lines ending in CR LF"},
      {"Title\r\n" + Lines(18, false), 1, "18 lines, the last without CR LF"},
      {"Title\r\n" + Lines(18) + "x", 2, "a 19th line without CR LF"},
      {"Title\r\n" + Lines(19), 2, "19 lines"},
      {"Title\r\n" + Lines(36), 2, "36 lines"},
      {"Title\r\n" + Lines(37, false), 3, "37 lines"},
      {"Title\r\n" + std::string(38, '\r'), 2, "a CR takes the byte after it along: 19 lines"},
      {"Title\r\nx\ny\nz", 1, "a lone LF is a character, not a line end"},
  };
  for (const Case& c : cases) EXPECT_EQ(CountPages(c.text), c.pages) << c.what;

  std::string empty_lines = "Title\r\n";
  for (int i = 0; i < 19; ++i) empty_lines += "\r\n";
  EXPECT_EQ(CountPages(empty_lines), 2) << "empty lines are lines";
}

TEST(BuilderReferences, ReadsLinksAndPicturesLikeTheRenderer) {
  const std::string text = ConvertText("∩'NOT.TXT'a link in the title is not a link∩∩\n"
                                       "∩'abc.txt:  7'lower case target∩∩ and ∩\"kép.pcx\" inline\n"
                                       "∩xplain ∩4colour∩0 ∩∩ stray end\n"
                                       "∩'_OPTIONS'options∩∩ ∩'VERYLONGNAME.TXT'cut to twelve∩∩\n"
                                       "∩'12.TXT:3'across\n"
                                       "two lines∩∩ ∩'VK#14_02.MOD'music∩∩",
                                       "t");
  const auto refs = FindReferences(text);
  struct Want {
    Reference::Kind kind;
    std::string target;
    // Counted from 0 at the title, so the first body line is 1. The refusals of CheckIssue count
    // from 1 instead.
    int line;
  };
  const Want want[] = {
      {Reference::kLink, "ABC.TXT", 1},  {Reference::kPicture, "K\x90P.PCX", 1},
      {Reference::kLink, "_OPTIONS", 3}, {Reference::kLink, "VERYLONGNAME", 3},
      {Reference::kLink, "12.TXT", 4},   {Reference::kLink, "VK#14_02.MOD", 5},
  };
  // Stops the test on a wrong count, because the loop below indexes want by the size of refs.
  ASSERT_EQ(refs.size(), std::size(want));
  for (size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(refs[i].kind, want[i].kind) << i;
    EXPECT_EQ(refs[i].target, want[i].target) << i;
    EXPECT_EQ(refs[i].line, want[i].line) << i;
  }
  // A reference whose closing quote is missing ends with the text.
  EXPECT_EQ(FindReferences("T\r\n\xEF'OPEN.TXT").size(), 1u);
  // An escape as the last byte has no code byte after it and must yield no reference.
  EXPECT_TRUE(FindReferences("T\r\nends on the escape \xEF").empty());
}

}  // namespace
