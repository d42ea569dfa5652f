// The source tree guards its own structure: the folders of src/ include
// downwards only, and the switch words and the issue's names are spelled in
// their one table each, nowhere else in the program or the tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "session/switches.h"
#include "support/rig.h"
#include "support/source_tree.h"

namespace {

namespace fs = std::filesystem;
using vktest::IncludedPaths;
using vktest::SourceFiles;
using vktest::StringLiterals;

const fs::path kRoot = VK14_SOURCE_DIR;

// The folders of src/ from the top down. A file includes its own folder and
// folders on lower levels only, so two folders on one level include neither
// the other. "" stands for the files in src/ itself (the native main).
const std::vector<std::vector<std::string>> kLevels = {
    {""},
    {"host"},
    {"shell"},
    {"exports"},
    {"reader"},
    {"sound", "anim"},
    {"session"},
    {"graphics"},
    {"archive", "input"},
    {"platform"},
    {"format", "os"},
};

int LevelOf(const std::string& folder) {
  for (size_t i = 0; i < kLevels.size(); ++i) {
    if (std::find(kLevels[i].begin(), kLevels[i].end(), folder) != kLevels[i].end())
      return static_cast<int>(i);
  }
  return -1;
}

// "file includes path" for every include of a folder of src/ that is not
// below the including file's folder (or has no level at all).
std::vector<std::string> UpwardIncludes(const fs::path& src) {
  std::vector<std::string> found;
  for (const fs::path& file : SourceFiles(src)) {
    const fs::path relative = fs::relative(file, src);
    const std::string folder = relative.has_parent_path() ? relative.begin()->string() : "";
    for (const std::string& path : IncludedPaths(file)) {
      const size_t slash = path.find('/');
      if (slash == std::string::npos) continue;
      const std::string target = path.substr(0, slash);
      if (target == folder || !fs::is_directory(src / target)) continue;  // SDL2/, gtest/, ...
      const int from = LevelOf(folder), to = LevelOf(target);
      if (from < 0 || to <= from) found.push_back(relative.string() + " includes " + path);
    }
  }
  return found;
}

TEST(SourceStructure, FoldersIncludeOnlyFoldersBelowThem) {
  const fs::path src = kRoot / "src";
  for (const fs::directory_entry& entry : fs::directory_iterator(src)) {
    if (entry.is_directory()) {
      EXPECT_GE(LevelOf(entry.path().filename().string()), 0)
          << "src/" << entry.path().filename().string() << " has no place in the folder order";
    }
  }
  EXPECT_EQ(UpwardIncludes(src), std::vector<std::string>{});
  EXPECT_GT(SourceFiles(src).size(), 100u);  // the walk read the tree
}

TEST(SourceStructure, TheGuardSeesIncludesUpAndSideways) {
  vktest::TempDir dir;
  const auto write = [](const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  };
  write("src/format/a.h", "#include \"host/b.h\"\n");
  write("src/host/b.h", "#include \"format/a.h\"\n#include <SDL2/SDL.h>\n");
  write("src/sound/c.cpp", "#include \"sound/c.h\"\n  #  include \"anim/d.h\"\n// #include \"shell/x.h\"\n");
  write("src/anim/d.h", "");
  write("src/shell/x.h", "");
  write("src/newfolder/e.h", "#include \"format/a.h\"\n");
  EXPECT_EQ(UpwardIncludes("src"),
            (std::vector<std::string>{"format/a.h includes host/b.h", "newfolder/e.h includes format/a.h",
                                      "sound/c.cpp includes anim/d.h"}));
}

TEST(SourceVocabulary, LiteralsAreReadOutsideCommentsAndCharacters) {
  const std::string code = "int n = 1'000; // \"COMMENT\"\n"
                           "char q = '\"'; /* \"BLOCK\"\n*/ const char* a = \"A\\\"B\";\n"
                           "auto r = R\"x(RAW \"in\")x\"; f(\"LAST\");\n";
  std::vector<std::pair<int, std::string>> got;
  for (const vktest::Literal& l : StringLiterals(code)) got.emplace_back(l.line, l.text);
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{3, "A\\\"B"}, {4, "RAW \"in\""}, {4, "LAST"}}));
}

TEST(SourceVocabulary, SwitchWordsAndIssueNamesAreSpelledInTheirTablesOnly) {
  const fs::path names_header = kRoot / "src/format/issue_names.h";
  const fs::path switch_table = kRoot / "src/session/switches.h";
  std::set<std::string> words;
  for (const vktest::Literal& l : StringLiterals(vktest::ReadText(names_header))) words.insert(l.text);
  for (const vk::SwitchWord& s : vk::kSwitches) words.insert(std::string(s.word));
  // The tables were read (a wrong path would find nothing to look for).
  for (const char* word : {"SEARCH.TXT", "VK#14.DAT", "_EXIT", "NOSOUND", "KIMENT"}) {
    EXPECT_TRUE(words.count(word)) << word;
  }
  for (const char* folder : {"src", "tools"}) {
    for (const fs::path& file : SourceFiles(kRoot / folder)) {
      if (file == names_header || file == switch_table) continue;
      for (const vktest::Literal& l : StringLiterals(vktest::ReadText(file))) {
        EXPECT_FALSE(words.count(l.text)) << fs::relative(file, kRoot).string() << ":" << l.line
                                          << " spells \"" << l.text << "\" outside its table";
      }
    }
  }
}

}  // namespace
