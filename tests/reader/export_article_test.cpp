// Article export: the impressum first, markup stripped, pictures beside the
// text, the 30000-byte buffer, unclosed markup, failures, and KIMENT.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "platform/dos.h"
#include "platform/exit.h"
#include "reader/export.h"
#include "support/rig.h"

namespace {

using namespace vktest;

// Exports articles from made-up issues into the current directory and compares the files byte for
// byte. An exported article is the impressum entry exactly as stored, with its title line and
// colour codes, followed by the article's body without its title line and markup; pictures it
// names are written as files of their own. ExportArticle handles one article and either reports a
// failure or ends the run, while ExportAllArticles goes through the issue and finishes by throwing
// ProgramExit. The literals are split after \xEF because a following digit or letter a to f would
// be read as part of the hex escape.
const std::string kImpressum = "Impresszum\r\n\xEF"
                               "4VORNIKAL\xEF"
                               "0 #14\r\n";

std::string ReadFileText(const std::string& name) {
  const auto bytes = ReadBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

class Export : public ::testing::Test {
 protected:
  // Declared before the machine so that it is built first and destroyed last; the tests use bare
  // file names, and their issues live shorter than both members.
  TempDir dir_;
  Machine machine_;
};

TEST_F(Export, MarkupIsStrippedAfterTheImpressum) {
  struct Case {
    const char* what;
    std::string body, text;
  };
  // The codes that vanish are 0 to 5. With any other character, as K or 6 here, just the escape
  // byte is dropped, so x, escape, K, y, escape, 6 becomes xKy6. A quoted name left open swallows
  // everything up to the end of the text.
  const Case cases[] = {
      {"link keeps its visible text", "l\xEF'B.TXT:3'ide\xEF\xEF vege\r\n", "lide vege\r\n"},
      {"colour codes 0..5 vanish",
       "\xEF"
       "0a\xEF"
       "1b\xEF"
       "2c\xEF"
       "3d\xEF"
       "4e\xEF"
       "5f",
       "abcdef"},
      {"escape and a letter keep the letter",
       "x\xEFKy\xEF"
       "6",
       "xKy6"},
      {"0x1A and control bytes stay", "a\x1A\t\nb", "a\x1A\t\nb"},
      {"unclosed picture name", "a\xEF\"KEP.PCX", "a"},
      {"unclosed link target", "a\xEF'B.TXT:3", "a"},
      {"escape as the last byte", "ab\xEF", "ab"},
  };
  for (const Case& c : cases) {
    // Each round builds a new issue but exports to the same A.TXT, so the comparison also fails if
    // bytes of the previous round's longer file remain.
    TextIssue issue({{"IMPRESUM.TXT", kImpressum}, {"A.TXT", "Cim\r\n" + c.body}});
    ASSERT_TRUE(issue.opened());
    vk::ExportArticle("A.TXT");
    EXPECT_EQ(ReadFileText("A.TXT"), kImpressum + c.text) << c.what;
    EXPECT_EQ(vk::Viewer().PictureCount, 0) << c.what;
  }
}

TEST_F(Export, TitleWithoutLineEndGivesOnlyTheImpressum) {
  // Without a line end the whole entry counts as title and the body is empty; the file is still
  // created.
  TextIssue issue({{"IMPRESUM.TXT", kImpressum}, {"A.TXT", "Csak cim"}});
  ASSERT_TRUE(issue.opened());
  vk::ExportArticle("A.TXT");
  EXPECT_EQ(ReadFileText("A.TXT"), kImpressum);
}

TEST_F(Export, PicturesAreExtractedBeside) {
  const std::string picture = "PCX-bytes\x00\x01\x02";
  // The lower-case reference finds KEP.PCX and the file gets the upper-case name. The second
  // reference names no entry of the issue: its markup is removed all the same and the export
  // carries on.
  TextIssue issue({{"IMPRESUM.TXT", kImpressum},
                   {"A.TXT", "Cim\r\nkep: \xEF\"kep.pcx\"\xEF\"nincs.pcx\"vege"},
                   {"KEP.PCX", picture}});
  ASSERT_TRUE(issue.opened());
  const auto dat = ReadBytes(FixtureIssue::kDat);
  vk::ExportArticle("A.TXT");
  EXPECT_EQ(ReadFileText("A.TXT"), kImpressum + "kep: vege");
  EXPECT_EQ(ReadFileText("KEP.PCX"), picture);
  EXPECT_FALSE(fs::exists("NINCS.PCX"));
  EXPECT_EQ(ReadBytes(FixtureIssue::kDat), dat);  // an export never changes the issue
}

TEST_F(Export, LongTextIsWrittenInPiecesWithTheSameBytes) {
  // A stripped text of 75,000 bytes with markup on both sides of the
  // buffer's 30000-byte boundaries and the window's.
  std::string body, text;
  // A fixed seed with wrapping 32-bit arithmetic gives the same body on each run. Of seven kinds,
  // one adds a colour code (2 bytes, none visible), one a link (14 bytes, 2 visible) and five a
  // letter, so the body averages about 3 source bytes per visible byte, some 225,000 in all.
  uint32_t x = 7;
  while (text.size() < 75000) {
    x = x * 1103515245u + 12345u;
    const int kind = (x >> 16) % 7;
    if (kind == 0) {
      body += "\xEF"
              "3";
    } else if (kind == 1) {
      body += "\xEF'X.TXT:2'ln\xEF\xEF";
      text += "ln";
    } else {
      const char c = static_cast<char>('a' + (x >> 20) % 26);
      body += c;
      text += c;
    }
  }
  TextIssue issue({{"IMPRESUM.TXT", kImpressum}, {"A.TXT", "Cim\r\n" + body}});
  ASSERT_TRUE(issue.opened());
  vk::ExportArticle("A.TXT");
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print both long texts.
  EXPECT_TRUE(ReadFileText("A.TXT") == kImpressum + text);
}

// F2's outcome is also the window's notice: the file's name when it was
// written, the failure's line when not.
TEST_F(Export, TheViewersExportSaysItsOutcomeInTheWindow) {
  TextIssue issue({{"IMPRESUM.TXT", kImpressum}, {"A.TXT", "Cim\r\nx"}, {"B.TXT", "Cim\r\ny"}});
  ASSERT_TRUE(issue.opened());
  EXPECT_TRUE(vk::ExportArticle("A.TXT", vk::ExportFailure::kReport));
  // A directory with the file's name makes the create fail. With kReport the call returns false
  // instead of throwing.
  fs::create_directory("B.TXT");
  EXPECT_FALSE(vk::ExportArticle("B.TXT", vk::ExportFailure::kReport));
  const std::vector<std::string> notices = machine_.host().notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "Kimentve: A.TXT");
  EXPECT_EQ(notices[1].rfind("Ment\u00e9s sikertelen: ", 0), 0u) << notices[1];
  EXPECT_NE(notices[1].find("B.TXT"), std::string::npos) << notices[1];
  EXPECT_NE(machine_.console().find(notices[1]), std::string::npos) << "the terminal line stays";
}

TEST_F(Export, AFailedCreateEndsTheRunNamingTheFile) {
  TextIssue issue({{"IMPRESUM.TXT", kImpressum}, {"A.TXT", "Cim\r\nx"}});
  ASSERT_TRUE(issue.opened());
  fs::create_directory("A.TXT");  // a folder in the way of the file
  // Starts at 0 so that the check below also fails when nothing is thrown.
  int code = 0;
  try {
    vk::ExportArticle("A.TXT");
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_NE(code, 0);
  const std::string console = machine_.console();
  EXPECT_NE(console.find("A.TXT"), std::string::npos) << console;
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
}

TEST_F(Export, AllArticlesWithPercentageAndExitZero) {
  TextIssue issue({{"FOMENU.TXT", "Menu\r\nm"},
                   {"IMPRESUM.TXT", kImpressum},
                   {"A.TXT", "Cim\r\na\xEF\"GOMB1KI.PCX\""},
                   {"KEP.PCX", "kep"},
                   {"GOMB1KI.PCX", "gomb"},
                   {"ANIM.FLI", "fli"},
                   {"BOOKMARK.TXT", "b\r\n"},
                   {"SEARCH.TXT", "s\r\n"}});
  ASSERT_TRUE(issue.opened());
  // Starts at -1, since 0 is the expected code and a missing ProgramExit must not pass for it.
  int code = -1;
  try {
    vk::ExportAllArticles();
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileText("FOMENU.TXT"), kImpressum + "m");
  EXPECT_EQ(ReadFileText("A.TXT"), kImpressum + "a");
  // No article refers to this picture, so it is written by the pass over the pictures and not as
  // part of an article.
  EXPECT_EQ(ReadFileText("KEP.PCX"), "kep");
  EXPECT_EQ(ReadFileText("GOMB1KI.PCX"), "gomb");  // referenced by an article
  for (const char* absent : {"IMPRESUM.TXT", "ANIM.FLI", "BOOKMARK.TXT", "SEARCH.TXT"}) {
    EXPECT_FALSE(fs::exists(absent)) << absent;
  }
  EXPECT_FALSE(fs::exists("VK#14.CFG"));
  // The percentage is written over itself at column 35.
  const std::string console = machine_.console();
  // The text before the number is 34 characters long, which puts the number at column 35. The
  // earlier percentages must not show up in the console text, just the last one.
  EXPECT_EQ(console, "A cikkek kiment\u00e9se folyamatban... 100%\n");
}

// Each file of the run is created once, however many articles show a
// picture and although the pass over the pictures reaches it again; a file
// already there from an earlier export is replaced whole (a new file takes
// its name), the others are simply created.
TEST_F(Export, AllArticlesWriteEachFileOnce) {
  TextIssue issue({{"IMPRESUM.TXT", kImpressum},
                   {"A.TXT", "Cim\r\na\xEF\"KEP.PCX\"\xEF\"KEP.PCX\""},
                   {"B.TXT", "Cim\r\nb\xEF\"kep.pcx\""},
                   {"KEP.PCX", "kep"},
                   {"MAS.PCX", "mas"}});
  ASSERT_TRUE(issue.opened());
  WriteBytes("MAS.PCX", Bytes("old picture"));
  struct stat before {};
  ASSERT_EQ(::stat("MAS.PCX", &before), 0);
  std::map<std::string, int> creates;
  // Counts creates by bare file name and returns 0 so that the operation goes ahead. Comparing
  // whole maps also catches creates of unexpected names, such as a temporary file or IMPRESUM.TXT.
  pc::Dos().fault = [&](pc::DosOp op, std::string_view path) {
    if (op == pc::DosOp::kCreate) ++creates[fs::path(path).filename().string()];
    return 0;
  };
  try {
    vk::ExportAllArticles();
  } catch (const pc::ProgramExit&) {
  }
  // The hook holds a reference to the local map, so it has to be removed before the map goes out
  // of scope.
  pc::Dos().fault = nullptr;
  const std::map<std::string, int> once{{"A.TXT", 1}, {"B.TXT", 1}, {"KEP.PCX", 1}, {"MAS.PCX", 1}};
  EXPECT_EQ(creates, once);
  EXPECT_EQ(ReadFileText("KEP.PCX"), "kep");
  EXPECT_EQ(ReadFileText("MAS.PCX"), "mas");
  struct stat after {};
  ASSERT_EQ(::stat("MAS.PCX", &after), 0);
  // A different inode shows that a new file took over the name; truncating and rewriting the old
  // one would keep the number.
  EXPECT_NE(after.st_ino, before.st_ino);
  // The temporary files behind such a replacement must not be left in the directory.
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().rfind(".vk14-new", 0), std::string::npos) << entry.path();
  }
}

}  // namespace
