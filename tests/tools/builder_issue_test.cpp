// The issue builder's rules, the data file it lays out, and a reader run on
// an issue it built from a source folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include <filesystem>
#include <functional>

#include "issue_build.h"
#include "issue_source.h"
#include "placeholder.h"
#include "support/run.h"

namespace {

using namespace vk::issuebuild;
namespace fs = std::filesystem;

// The title becomes the first line and its line break is stored as two bytes, so title "K" adds 3
// bytes to the body: a body of 1104 dots gives 1107 bytes. The size cases below count on this.
std::string TextOf(const std::string& title, const std::string& body) {
  return ConvertText(title + "\n" + body, title);
}

// The smallest issue the builder accepts: every entry the reader opens, an
// NFO file, one module, links of every kind from the main menu.
Issue SmallIssue() {
  Issue issue;
  for (const std::string& name : RequiredEntries()) {
    const std::string ext = ExtensionOf(name);
    std::string bytes;
    if (ext == "PCX") bytes = PlaceholderPcxFor(name);
    if (ext == "FLI") bytes = PlaceholderFli(3);
    if (ext == "TXT") bytes = TextOf(name, "body\n");
    issue.entries.push_back({name, bytes});
  }
  for (Entry& e : issue.entries) {
    if (e.name == "FOMENU.TXT") {
      e.bytes = TextOf("Menu", "∩'help.txt:2'help∩∩ ∩'_OPTIONS'o∩∩ ∩'_EXIT'x∩∩\n"
                               "∩'VK#14_01.MOD'music∩∩ ∩'VK14.NFO'nfo∩∩ ∩\"GOMB1BE.PCX\"\n");
    }
    // Gives 1203 bytes, above both the 1107 and the 1127 the bookmark rule asks for, so that a
    // case changing another text does not trip over this one.
    if (e.name == "BOOKMARK.TXT") e.bytes = TextOf("K", std::string(1200, '.'));
  }
  // SEARCH.TXT goes last, the NFO file before it.
  auto search = std::find_if(issue.entries.begin(), issue.entries.end(),
                             [](const Entry& e) { return e.name == "SEARCH.TXT"; });
  // The copy has to come before the erase, which makes the iterator invalid.
  Entry s = *search;
  issue.entries.erase(search);
  issue.entries.push_back({"VK14.NFO", "plain info\r\n"});
  issue.entries.push_back(s);
  issue.modules.push_back({"VK#14_01.MOD", PlaceholderModule(false)});
  return issue;
}

// Returns a reference into the issue so that a case can change the entry in place. With a repeated
// name the first entry wins; a missing one throws, which fails the test instead of letting a case
// change nothing.
Entry& Find(Issue& issue, const std::string& name) {
  for (Entry& e : issue.entries) {
    if (e.name == name) return e;
  }
  throw std::runtime_error("no " + name);
}

// An empty result means the issue was accepted. Just BuildError counts as a refusal; another
// exception passes through and fails the test.
std::string RefusalOf(const Issue& issue) {
  try {
    CheckIssue(issue);
  } catch (const BuildError& e) {
    return e.what();
  }
  return "";
}

// The baseline for the cases below: if the unchanged issue were refused, their messages could not
// be put down to the one change each makes.
TEST(BuilderChecks, AcceptsTheSmallIssue) { EXPECT_EQ(RefusalOf(SmallIssue()), ""); }

TEST(BuilderChecks, RefusesIssuesThatBreakARule) {
  // One rule to break: rule labels a failure, change edits a fresh small issue, and message is a
  // part of the refusal text that has to appear, so further complaints may stand beside it.
  struct Case {
    const char* rule;
    std::function<void(Issue&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"SEARCH.TXT last", [](Issue& i) { std::swap(i.entries.back(), i.entries.front()); },
       "SEARCH.TXT must be the last entry"},
      {"bookmark room",
       [](Issue& i) { Find(i, "BOOKMARK.TXT").bytes = TextOf("K", std::string(1107 - 4, '.')); },
       "BOOKMARK.TXT has 1106 bytes: it must have room for the largest bookmark page, 1107"},
      {"bookmark room grows with four-digit pages",
       [](Issue& i) {
         // A page holds 18 body lines, so 18 * 999 + 1 = 17983 line breaks just reach page 1000,
         // the first with four digits. That raises the room needed from 1107 to 1127 bytes and
         // still keeps within the search's limit of 1000 pages, which the next case passes by one.
         std::string many;
         for (int k = 0; k < 18 * 999 + 1; ++k) many += "\n";
         Find(i, "HELP.TXT").bytes = TextOf("Long", many);  // 1000 pages
         // 1123 dots and the 3 bytes of the title line make 1126, one byte short.
         Find(i, "BOOKMARK.TXT").bytes = TextOf("K", std::string(1127 - 4, '.'));
       },
       "BOOKMARK.TXT has 1126 bytes: it must have room for the largest bookmark page, 1127"},
      {"the search's page counters",
       [](Issue& i) { Find(i, "HELP.TXT").bytes = TextOf("Long", std::string(18 * 1000 + 1, '\n')); },
       "HELP.TXT has 1001 pages: the search counts hits on at most 1000 pages"},
      {"upper case", [](Issue& i) { i.entries.front().name = "Fomenu.txt"; },
       "'Fomenu.txt' is not a DOS 8.3 name in upper case"},
      {"eight and three", [](Issue& i) { Find(i, "VK14.NFO").name = "VK14INFO.NFO1"; },
       "'VK14INFO.NFO1' is not a DOS 8.3 name"},
      {"no blanks", [](Issue& i) { Find(i, "VK14.NFO").name = "VK 14.NFO"; }, "'VK 14.NFO' is not a DOS 8.3"},
      {"the data file", [](Issue& i) { Find(i, "VK14.NFO").name = "VK#14.DAT"; },
       "'VK#14.DAT' is the name of a file beside the data file"},
      {"the sound settings", [](Issue& i) { Find(i, "VK14.NFO").name = "SOUND.CFG"; },
       "'SOUND.CFG' is the name of a file beside the data file"},
      {"a module", [](Issue& i) { Find(i, "VK14.NFO").name = "VK#14_01.MOD"; },
       "'VK#14_01.MOD' is the name of a file beside the data file"},
      {"module names",
       [](Issue& i) {
         // Module names are checked like entry names, so a path is refused here too.
         i.modules.push_back({"../X.MOD", "M"});
       },
       "module name '../X.MOD' is not a DOS 8.3 name"},
      {"unique", [](Issue& i) { Find(i, "VK14.NFO").name = "HELP.TXT"; },
       "'HELP.TXT' is listed twice: names are unique"},
      {"required entries",
       [](Issue& i) { std::erase_if(i.entries, [](const Entry& e) { return e.name == "GOMB8KI.PCX"; }); },
       "GOMB8KI.PCX is missing: the reader opens it itself"},
      {"link targets", [](Issue& i) { Find(i, "HELP.TXT").bytes = TextOf("H", "x\n∩'NINCS.TXT'?∩∩"); },
       "HELP.TXT line 3: link to 'NINCS.TXT', which is not in the issue"},
      {"picture names", [](Issue& i) { Find(i, "HELP.TXT").bytes = TextOf("H", "∩\"hiány.pcx\""); },
       "HELP.TXT line 2: picture 'HIÁNY.PCX' is not in the issue"},
      {"pictures are PCX", [](Issue& i) { Find(i, "HELP.TXT").bytes = TextOf("H", "∩\"VK14.NFO\""); },
       "picture 'VK14.NFO' is not a PCX entry"},
      {"shipped modules", [](Issue& i) { i.modules.clear(); },
       "link to module 'VK#14_01.MOD', which the issue does not ship"},
      {"PCX bytes", [](Issue& i) { Find(i, "OPTIO.PCX").bytes = std::string(2000, 'x'); },
       "OPTIO.PCX is not an 8-bit PCX picture"},
      {"FLI bytes", [](Issue& i) { Find(i, "URHAJO2.FLI").bytes.resize(100); },
       "URHAJO2.FLI is not an FLI animation"},
      {"impressum in one window",
       [](Issue& i) { Find(i, "IMPRESUM.TXT").bytes = TextOf("I", std::string(30000, 'i')); },
       "IMPRESUM.TXT has 30003 bytes"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no change leaks into the next one.
    Issue issue = SmallIssue();
    c.change(issue);
    const std::string refusal = RefusalOf(issue);
    EXPECT_NE(refusal.find(c.message), std::string::npos) << c.rule << ": " << refusal;
  }
  // Every broken rule is named, not just the first.
  Issue issue = SmallIssue();
  // One rename breaks two rules: the lower-case name is no DOS name, and the required FOMENU.TXT
  // is gone. Both have to turn up in the same refusal.
  issue.entries.front().name = "fomenu.txt";
  issue.modules.clear();
  const std::string refusal = RefusalOf(issue);
  EXPECT_NE(refusal.find("FOMENU.TXT is missing"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("'fomenu.txt' is not a DOS 8.3 name"), std::string::npos) << refusal;
}

// Names that would be paths when an entry is saved: never an entry name.
TEST(BuilderChecks, EntryNamesArePlainDosNames) {
  // After the paths come a second dot, an empty base or extension, nine letters before the dot,
  // four after it, and characters DOS keeps for itself.
  for (const char* name : {"..\\E1.TXT", "..\\..\\E2.TXT", "C:\\..\\E3.TXT", "C:..\\E4.TXT", "\\..\\E5.TXT",
                           "../E6.TXT",  "A.B.TXT",        ".TXT",           "A.",           "ABCDEFGHI.TXT",
                           "A.TEXT",     "A*.TXT",         "A?.TXT",         "A+B.TXT",      "A;B.TXT",
                           "A=B.TXT",    "A[B].TXT",       "A|B.TXT",        "A<B>.TXT",     "A,B.TXT",
                           "A\"B.TXT"}) {
    EXPECT_FALSE(ValidEntryName(name)) << name;
  }
  // The accepted side of the same limits: no extension at all, full eight and three places, and
  // the punctuation DOS allows.
  for (const char* name :
       {"FOMENU.TXT", "14-12-16.TXT", "VK#14_01.MOD", "A", "!#$%&'().@^_", "{}~`.TXT", "110.TXT"}) {
    EXPECT_TRUE(ValidEntryName(name)) << name;
  }
}

TEST(BuilderFigures, CountsEachSectionsTextsAndWhatTheyShow) {
  Issue issue = SmallIssue();
  // Two sections: 03 listed by section page 2.TXT and, further on in the
  // data file, by 1.TXT; 05 by no page. A picture shown twice counts once; the reader's own
  // pictures and the pages outside the searchable ones count nowhere.
  const std::vector<Entry> texts = {
      {"2.TXT", TextOf("Második rovat", "∩'14-03-01.TXT'a∩∩ ∩'14-03-02.TXT'b∩∩\n")},
      {"1.TXT", TextOf("Első rovat", "∩'14-03-01.TXT'a∩∩\n")},
      {"14-03-01.TXT", TextOf("A", "∩\"KEP.PCX\"\n" + std::string(20, '\n') + "∩'KEP.PCX'ujra∩∩\n")},
      {"14-03-02.TXT", TextOf("B", "∩'ANIM.FLI'film∩∩ ∩\"GOMB1BE.PCX\"\n")},
      {"14-05-01.TXT", TextOf("C", "semmi\n")},
      {"KEP.PCX", PlaceholderPcxFor("KEP.PCX")},
      {"ANIM.FLI", PlaceholderFli(3)}};
  // Inserted at the front so that SEARCH.TXT stays last. The order inside the list matters as
  // well: 2.TXT comes before 1.TXT, and the section title is taken from whichever page comes
  // first.
  issue.entries.insert(issue.entries.begin(), texts.begin(), texts.end());
  const IssueFigures f = CountFigures(issue);
  ASSERT_EQ(f.sections.size(), 2u);
  EXPECT_EQ(f.sections[0].number, "03");
  EXPECT_EQ(f.sections[0].title, "Második rovat");  // the first page in data-file order
  EXPECT_EQ(f.sections[0].figures.texts, 2);
  EXPECT_EQ(f.sections[0].figures.pages, 3);  // 22 body lines: two pages, and one
  // KEP.PCX is both shown and linked in one text, and GOMB1BE.PCX is the reader's own, so a single
  // picture is left.
  EXPECT_EQ(f.sections[0].figures.pictures, 1);
  EXPECT_EQ(f.sections[0].figures.animations, 1);
  EXPECT_EQ(f.sections[1].number, "05");
  EXPECT_EQ(f.sections[1].title, "");
  EXPECT_EQ(f.sections[1].figures.texts, 1);
  // The bytes are those of the two texts alone; the picture and the animation they show are not
  // added.
  EXPECT_EQ(f.sections[0].figures.bytes,
            static_cast<int64_t>(texts[2].bytes.size() + texts[3].bytes.size()));
  // Searchable: the three articles, the two section pages and the reader's
  // menu, help and music pages; not IMPRESUM, BOOKMARK or SEARCH.
  EXPECT_EQ(f.other.texts, 5);
  // The three articles, in two sections, plus the five other texts.
  EXPECT_EQ(f.total.texts, 8);
  EXPECT_EQ(f.total.pages, f.sections[0].figures.pages + f.sections[1].figures.pages + f.other.pages);
  EXPECT_EQ(f.total.pictures, 1);
  EXPECT_EQ(f.total.animations, 1 + 2);  // ANIM.FLI and the two opening and closing animations
  const std::string report = FiguresReport(f);
  EXPECT_NE(report.find("03 Második rovat"), std::string::npos) << report;
  EXPECT_NE(report.find("   8 texts"), std::string::npos) << report;
}

// Rebuilds the layout independently: a running offset gives the place where each row has to start,
// and the bytes cut out there, once unscrambled, have to equal the entry's own.
TEST(BuilderLayout, StoresEntriesBackToBackScrambledExceptAnimations) {
  Issue issue = SmallIssue();
  issue.key = 0xA5;
  const std::vector<Row> rows = LayOut(issue);
  const std::string data = DataFileBytes(issue);
  ASSERT_EQ(rows.size(), issue.entries.size());
  int64_t offset = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Entry& e = issue.entries[i];
    ASSERT_EQ(rows[i].offset, offset) << e.name;
    ASSERT_EQ(rows[i].size, static_cast<int32_t>(e.bytes.size())) << e.name;
    const std::string stored = data.substr(offset, e.bytes.size());
    std::string plain = stored;
    if (ExtensionOf(e.name) != "FLI") {
      // XOR with the same key undoes itself, so the test needs no call into the builder to
      // unscramble.
      for (char& ch : plain) ch = static_cast<char>(ch ^ 0xA5);
      EXPECT_NE(stored, e.bytes) << e.name << " is stored scrambled";
    }
    EXPECT_EQ(plain, e.bytes) << e.name;
    // Pages are counted for texts; other kinds of entry carry 0 in that column.
    EXPECT_EQ(rows[i].pages, ExtensionOf(e.name) == "TXT" ? CountPages(e.bytes) : 0) << e.name;
    offset += e.bytes.size();
  }
  EXPECT_EQ(static_cast<int64_t>(data.size()), offset) << "no header, padding or trailer";

  const std::string table = TableText(rows, issue.key);
  // The table opens with the key, and each following line holds name, offset, size and pages. The
  // reader's test helper LoadRows parses the same layout.
  EXPECT_EQ(table.substr(0, table.find('\n')), "key 0xA5");
  // The menu is the first entry, so its offset is 0, and its two body lines fit on one page. The
  // leading line break in the pattern ties the match to the start of a line.
  EXPECT_NE(table.find("\nFOMENU.TXT 0 " + std::to_string(rows[0].size) + " 1\n"), std::string::npos);
  const std::string source = TableSource(rows, issue.key);
  EXPECT_EQ(source.find("VK#14_01.MOD"), std::string::npos) << "modules are not entries";
  // VK14.NFO stands just before SEARCH.TXT, hence the second row from the end.
  EXPECT_NE(source.find("{\"VK14.NFO\", " + std::to_string(rows[rows.size() - 2].offset)), std::string::npos);
  EXPECT_NE(source.find("kCompiledIssue{kRows, " + std::to_string(rows.size()) + ", 0xA5}"),
            std::string::npos);
}

// Creates the parent folders first, so that text/ and files/ appear with the first file put in
// them.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  WriteWholeFile(path, bytes);
}

TEST(BuilderSource, ReadsTheSourceFolderAndNamesWhatIsMissing) {
  const fs::path src = vktest::MakeTempDir("builder-source");
  // The list mixes comment lines, blank lines and comments after a name, all of which the builder
  // has to skip.
  std::string list = "# entries\n\n";
  for (const std::string& name : RequiredEntries()) {
    // SEARCH.TXT is held back and added after VK14.NFO, since it must be the last entry.
    if (name != "SEARCH.TXT") list += name + "   # required\n";
    if (ExtensionOf(name) == "TXT") Write(src / "text" / name, "Cím: " + name + "\nszöveg\n");
  }
  list += "VK14.NFO\nSEARCH.TXT\n";
  Write(src / "ENTRIES", list);
  Write(src / "files" / "VK14.NFO", "info\n");
  Write(src / "text" / "FOMENU.TXT", "Főmenü\n∩'ZENEINK.TXT'zene∩∩ ∩'VK#14_03.S3M'S3M∩∩\n");
  // The two-line text written by the loop would be too short for the bookmark room rule, and
  // CheckIssue below would refuse the issue.
  Write(src / "text" / "BOOKMARK.TXT", "Könyvjelzők\n" + std::string(1300, '-') + "\n");

  SourceOptions options{src, {}, {}, true};
  const Issue issue = ReadIssueSource(options);
  // The one entry beyond the required ones is VK14.NFO.
  ASSERT_EQ(issue.entries.size(), RequiredEntries().size() + 1);
  EXPECT_EQ(issue.entries.back().name, "SEARCH.TXT");
  // Shows the conversion byte by byte: ő becomes 0x93, ü 0x81, the link mark ∩ 0xEF, and each line
  // break a carriage return and a line feed.
  EXPECT_EQ(issue.entries.front().bytes,
            "F\x93men\x81\r\n\xEF'ZENEINK.TXT'zene\xEF\xEF \xEF'VK#14_03.S3M'S3M\xEF\xEF\r\n");
  // Find wants an issue it may change; the cast is for reading here, and the line feed without a
  // carriage return shows that no text conversion took place.
  EXPECT_EQ(Find(const_cast<Issue&>(issue), "VK14.NFO").bytes, "info\n") << "files/ is stored as it is";
  std::vector<std::string> modules;
  for (const Entry& m : issue.modules) modules.push_back(m.name);
  EXPECT_EQ(modules, (std::vector<std::string>{"VK#14_01.MOD", "VK#14_03.S3M"}))
      << "stand-ins for the start-up module and every linked one";
  EXPECT_NO_THROW(CheckIssue(issue));

  struct Case {
    std::function<void()> change;
    std::string message;
  };
  // The cases run in order on one folder, and each starts from what the one before left behind, so
  // moving or dropping one can change what the later ones meet. The line expected for A..TXT is
  // the number of lines in the list plus 3: a blank line, a comment, then the name.
  const Case cases[] = {
      {[&] { fs::remove(src / "text" / "HELP.TXT"); }, "HELP.TXT: no text file"},
      {[&] { Write(src / "text" / "HELP.TXT", "Súgó\nkét – gondolat\n"); }, "text/HELP.TXT:2:"},
      {[&] { Write(src / "ENTRIES", list + "A.TXT B.TXT\n"); }, "ENTRIES:"},
      // Refused before it is looked for: no file above the source is read.
      {[&] {
         // Puts back a convertible text, as an earlier case left one with a dash that is refused.
         Write(src / "text" / "HELP.TXT", "Súgó\n");
         Write(src / "ENTRIES", list + "..\\..\\E2.TXT\n");
       },
       "..\\..\\E2.TXT: not a DOS 8.3 name"},
      {[&] { Write(src / "ENTRIES", list + "../E6.PCX\n"); }, "../E6.PCX: not a DOS 8.3 name"},
      // The line of a refused name is given.
      {[&] { Write(src / "ENTRIES", list + "\n# x\nA..TXT\n"); },
       "ENTRIES:" + std::to_string(std::count(list.begin(), list.end(), '\n') + 3) + ": A..TXT"},
      // Links in the sources are refused: a link packs any file of the machine.
      {[&] {
         Write(src / "ENTRIES", list);
         // The plain file has to go first: create_symlink fails when the path already exists.
         fs::remove(src / "text" / "HELP.TXT");
         fs::create_symlink("/etc/hostname", src / "text" / "HELP.TXT");
       },
       "HELP.TXT is a link; the issue is built only from plain files"},
      {[&] {
         // Removing takes away the link itself. Writing without this step would follow it to the
         // file it points to.
         fs::remove(src / "text" / "HELP.TXT");
         Write(src / "text" / "HELP.TXT", "Súgó\n");
         fs::remove(src / "files" / "VK14.NFO");
         fs::create_symlink("/etc/hostname", src / "files" / "VK14.NFO");
       },
       "VK14.NFO is a link; the issue is built only from plain files"},
      // More rows than the reader's directory holds (the reader refused such
      // an issue with error 1): the line of the first one too many.
      {[&] {
         // Replaces the link of the case before with a plain file, so that the row count is the
         // one thing left to refuse.
         fs::remove(src / "files" / "VK14.NFO");
         Write(src / "files" / "VK14.NFO", "info\n");
         std::string many = list;
         // The list names 31 entries, and 31 + 65720 = 65751. Even R65719.BIN keeps to eight and
         // three, so the names pass and the limit is what stops the build, at entry 65536.
         for (int i = 0; i < 65720; ++i) many += "R" + std::to_string(i) + ".BIN\n";
         Write(src / "ENTRIES", many);
       },
       "entry 65536 of 65751: the reader's directory holds at most 65535 entries"},
  };
  for (const Case& c : cases) {
    c.change();
    try {
      ReadIssueSource(options);
      // Reached when nothing was thrown; the failure is noted and the remaining cases still run.
      ADD_FAILURE() << c.message;
    } catch (const BuildError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  options.placeholders = false;
  Write(src / "ENTRIES", list);
  try {
    ReadIssueSource(options);
    ADD_FAILURE() << "pictures without stand-ins";
  } catch (const BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("MENUKEP.PCX: not in files/ nor in the asset folders"),
              std::string::npos)
        << e.what();
  }
}

// Before: the builder wrote through a link placed at OUT/VK#14.TBL.new, used
// that fixed temporary name, and on a full disk left a new VK#14.DAT beside
// the old VK#14.TBL and a 0-byte .new. Now the pair in OUT is the old one or
// the new one after a failure, a kill after the pair was noted is finished
// by the next build, and temporary files of dead builds go.
TEST(BuilderOutput, ThePairIsTheOldOneOrTheNewOne) {
  const fs::path dir = vktest::MakeTempDir("builder-pair");
  // Joins both files into one string, so that a comparison also catches a new data file beside an
  // old table.
  const auto pair = [&] {
    return vktest::ReadWholeFile((dir / "VK#14.DAT").string()) + "|" +
           vktest::ReadWholeFile((dir / "VK#14.TBL").string());
  };
  Issue first = SmallIssue();
  first.key = 0x11;
  BuildIssue(first, {dir, ""});
  const std::string old_pair = pair();
  Issue second = SmallIssue();
  // Another key changes the data and the table's first line, and the 6 bytes added below move each
  // later row's offset by 6. A mixed pair therefore cannot pass for either build.
  second.key = 0x22;
  second.entries.front().bytes += "more\r\n";

  vktest::WriteWholeFile((dir / "victim.txt").string(), "keep me");
  // Were a build to write through one of these links, the text in victim.txt would change; this is
  // looked at after all the builds.
  for (const char* name : {"VK#14.DAT.new", "VK#14.TBL.new"}) fs::create_symlink(dir / "victim.txt", dir / name);
  const fs::path dead = dir / ".vk14-new-999999999-abcdef";  // no such process
  // Carries this test's own process number, so its owner is running and the cleaning has to leave
  // it alone. It is the one temporary file expected to remain after each step.
  const fs::path live = dir / (".vk14-new-" + std::to_string(::getpid()) + "-abcdef");
  vktest::WriteWholeFile(dead.string(), "left by a killed build");
  vktest::WriteWholeFile(live.string(), "being written");
  // Collects what a build may leave behind: files with the temporary prefix and the note
  // VK#14.NEW. The two .new links are left out on purpose, since they are to stay.
  const auto temporaries = [&] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(".vk14-new-", 0) == 0 || name == "VK#14.NEW") names.insert(name);
    }
    return names;
  };

  {
    SCOPED_TRACE("a full medium");
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Going over the file size limit raises SIGXFSZ, which would end the test process. With the
    // signal ignored, the write fails with an error instead, much as on a full disk, so this has
    // to be set before the limit.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers the soft limit alone, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(BuildIssue(second, {dir, ""}), BuildError);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of the
    // files.
    EXPECT_TRUE(pair() == old_pair) << "the pair changed";
    // The failed build cleared its own files and also the one left by the dead process.
    EXPECT_EQ(temporaries(), (std::set<std::string>{live.filename().string()}));
  }
  {
    SCOPED_TRACE("killed after noting the pair");
    // Lays out by hand what a build killed at that moment leaves: both new files complete, and a
    // note naming the data file first and the table second.
    const std::string data = DataFileBytes(second);
    const std::string table = TableText(LayOut(second), second.key);
    vktest::WriteWholeFile((dir / ".vk14-new-1-datxxx").string(), data);
    vktest::WriteWholeFile((dir / ".vk14-new-1-tblxxx").string(), table);
    vktest::WriteWholeFile((dir / "VK#14.NEW").string(), ".vk14-new-1-datxxx\n.vk14-new-1-tblxxx\n");
    Issue broken = SmallIssue();
    // Without SEARCH.TXT this issue is refused, which shows that the noted pair is finished even
    // when the build that finds it fails.
    broken.entries.pop_back();
    EXPECT_THROW(BuildIssue(broken, {dir, ""}), BuildError);
    EXPECT_TRUE(pair() == data + "|" + table) << "the noted pair was not finished";
    EXPECT_EQ(temporaries(), (std::set<std::string>{live.filename().string()}));
  }
  // Building the first issue again has to give the very same bytes, so the output depends on
  // nothing but the issue.
  BuildIssue(first, {dir, ""});
  EXPECT_TRUE(pair() == old_pair);
  EXPECT_EQ(vktest::ReadWholeFile((dir / "victim.txt").string()), "keep me");
  for (const char* name : {"VK#14.DAT.new", "VK#14.TBL.new"}) EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
  fs::remove_all(dir);
}

TEST(BuilderRun, TheReaderRunsOnAnIssueTheBuilderMade) {
  const fs::path dir = vktest::MakeTempDir("builder-run");
  Issue issue = SmallIssue();
  issue.key = 0x3C;
  // The returned rows serve the size check at the end; the table written beside the data file is
  // what carries the offsets and the key to the reader.
  const std::vector<Row> rows = BuildIssue(issue, {dir, dir / "directory.cpp"});
  ASSERT_TRUE(fs::exists(dir / "VK#14.DAT"));
  ASSERT_TRUE(fs::exists(dir / "VK#14_01.MOD"));
  // Gives the reader a drive C inside the test's own folder.
  fs::create_directories(dir / "cdrive");

  vktest::ReaderOptions run;
  // No binary is named, so the default vk14 runs; the table option makes it use the rows built
  // here.
  run.cwd = dir.string();
  run.args = {"--issue-table", "VK#14.TBL", "--drive-c", "cdrive", "--audio",
              "off",           "NOSOUND",   "NOANIM",    "NOXMS"};
  run.script = "wait 15000\nkey Esc\n";
  // Read before the run, so that the comparison afterwards shows whether the reader wrote to the
  // data file.
  const std::string built = vktest::ReadWholeFile((dir / "VK#14.DAT").string());
  const vktest::ReaderRun result = vktest::RunReader(run);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  // The issue the builder made is the same after a disk-mode run.
  EXPECT_TRUE(vktest::ReadWholeFile((dir / "VK#14.DAT").string()) == built);
  // The last row's offset plus its size is the file's full length, so nothing follows the last
  // entry.
  EXPECT_EQ(fs::file_size(dir / "VK#14.DAT"), static_cast<uintmax_t>(rows.back().offset + rows.back().size));
}

}  // namespace
