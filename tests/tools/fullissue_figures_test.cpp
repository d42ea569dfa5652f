// The full-size issue has the figures of issue 14, holds real pictures and
// animations, is the same on every run, and the reader runs on it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "format/le.h"
#include "full_issue.h"
#include "issue_build.h"
#include "support/run.h"

namespace {

using namespace vk::issuebuild;
using vk::fullissue::Figures;
namespace fs = std::filesystem;

// The same assets the build hands to vk14_fullissue (stand-ins where a tool
// has not run).
vk::fullissue::Options BuildOptions() {
  const fs::path assets = fs::path(VK14_BUILD_DIR) / "issue" / "assets";
  return {{assets / "pcxgen", assets / "fligen"}, {assets / "modgen"}, true};
}

const Issue& FullIssue() {
  static const Issue issue = vk::fullissue::MakeFullIssue(BuildOptions());
  return issue;
}

bool Searchable(const std::string& name) {
  return ExtensionOf(name) == "TXT" && name != "SEARCH.TXT" && name != "BOOKMARK.TXT" &&
         name != "IMPRESUM.TXT" && name != "KILEP.TXT";
}

TEST(FullIssue, HasTheFiguresOfIssue14) {
  const Issue& issue = FullIssue();
  const std::vector<Row> rows = LayOut(issue);
  ASSERT_EQ(rows.size(), 262u);
  std::map<std::string, int> kinds;
  std::map<std::string, Row> by_name;
  for (const Row& r : rows) {
    ++kinds[ExtensionOf(r.name)];
    by_name[r.name] = r;
  }
  EXPECT_EQ(kinds["TXT"], 226);
  EXPECT_EQ(kinds["PCX"], 34);
  EXPECT_EQ(kinds["FLI"], 2);
  EXPECT_EQ(static_cast<int64_t>(rows.back().offset) + rows.back().size, 2'694'195);

  struct Want {
    const char* name;
    int32_t size;
    int pages;  // -1: any
  };
  const Want fixed[] = {{"SEARCH.TXT", 115, 1},
                        {"HELP.TXT", 2404, 4},
                        {"ZENEINK.TXT", 349, 1},
                        {"IMPRESUM.TXT", 324, -1},
                        {"BOOKMARK.TXT", 3834, -1}};
  for (const Want& w : fixed) {
    ASSERT_TRUE(by_name.count(w.name)) << w.name;
    EXPECT_EQ(by_name[w.name].size, w.size) << w.name;
    if (w.pages >= 0) {
      EXPECT_EQ(by_name[w.name].pages, w.pages) << w.name;
    }
  }
  EXPECT_EQ(rows.back().name, "SEARCH.TXT");
  EXPECT_FALSE(by_name.count("KILEP.TXT"));

  int searchable = 0, pages = 0, most_pages = 0, pictures_exported = 0;
  int64_t text_bytes = 0, largest = 0;
  for (const Row& r : rows) {
    if (ExtensionOf(r.name) == "TXT") largest = std::max<int64_t>(largest, r.size);
    if (ExtensionOf(r.name) == "PCX" && r.name.rfind("GOMB", 0) != 0) ++pictures_exported;
    if (!Searchable(r.name)) continue;
    ++searchable;
    pages += r.pages;
    text_bytes += r.size;
    if (r.name.rfind("14-", 0) == 0) most_pages = std::max<int>(most_pages, r.pages);
  }
  EXPECT_EQ(searchable, 223);
  EXPECT_EQ(pages, 1279);
  EXPECT_NEAR(static_cast<double>(text_bytes), 1.18e6, 5e3) << "about 1.18 MB of searchable text";
  EXPECT_EQ(largest, 42'637);
  EXPECT_EQ(most_pages, 67);
  EXPECT_EQ(pictures_exported, 18) << "pictures a whole-issue export extracts";

  // The builder accepts it: names, required entries, room, every reference.
  EXPECT_NO_THROW(CheckIssue(issue));
}

TEST(FullIssue, TheXmsUploadBarGetsTwentySixDots) {
  const std::vector<Row> rows = LayOut(FullIssue());
  int64_t need_kb = 0, file_bytes = 0;
  for (const Row& r : rows) {
    need_kb += r.size / 1024;
    file_bytes += r.size;
  }
  // The upload moves 30000-byte pieces and writes a dot whenever the rounded
  // share of 25 changes; it must change by one at a time.
  int dots = 0, last = 0;
  for (int64_t offset = 0; offset < file_bytes + 30000; offset += 30000) {
    const int64_t done = std::min(offset + 30000, file_bytes);
    const int now = static_cast<int>(std::lround(static_cast<double>(done / 1024) / static_cast<double>(need_kb) * 25));
    ASSERT_LE(now - last, 1) << "at " << done;
    if (now != last) ++dots, last = now;
    if (done == file_bytes) break;
  }
  EXPECT_EQ(dots, 26) << "block need " << need_kb << " KB";
}

uint16_t Le16(const std::string& s, size_t at) { return vk::Get16(s, at); }

TEST(FullIssue, PicturesAndAnimationsAreWhole) {
  for (const Entry& e : FullIssue().entries) {
    const std::string ext = ExtensionOf(e.name);
    if (ext == "FLI") {
      ASSERT_GE(e.bytes.size(), 128u);
      EXPECT_EQ(Le16(e.bytes, 4), 0xAF11) << e.name;
      EXPECT_GE(Le16(e.bytes, 6), 1) << e.name;
      continue;
    }
    if (ext != "PCX") continue;
    // Decode the run-length stream: exactly width x height pixels (plus the
    // row filler of odd widths), then 0Ch and the palette.
    const std::string& b = e.bytes;
    ASSERT_GE(b.size(), 128u + 769u) << e.name;
    ASSERT_EQ(b[0], 0x0A) << e.name;
    const int width = Le16(b, 8) - Le16(b, 4) + 1;
    const int height = Le16(b, 10) - Le16(b, 6) + 1;
    const int64_t want = static_cast<int64_t>(width + (width & 1)) * height;
    int64_t got = 0;
    size_t p = 128;
    while (got < want && p < b.size() - 769) {
      const auto c = static_cast<uint8_t>(b[p++]);
      if (c > 0xC0) {
        got += c - 0xC0;
        ++p;
      } else {
        ++got;
      }
    }
    EXPECT_EQ(got, want) << e.name;
    EXPECT_EQ(p, b.size() - 769) << e.name << ": stream, 0Ch and palette fill the entry";
    EXPECT_EQ(static_cast<uint8_t>(b[b.size() - 769]), 0x0C) << e.name;
  }
}

TEST(FullIssue, IsTheSameOnEveryRunAndIsWhatTheBuildShips) {
  const Issue again = vk::fullissue::MakeFullIssue(BuildOptions());
  EXPECT_TRUE(DataFileBytes(again) == DataFileBytes(FullIssue()));
  const fs::path table = fs::path(VK14_BUILD_DIR) / "fullissue" / "VK#14.TBL";
  if (!fs::exists(table)) GTEST_SKIP() << "the full-size issue is not built";
  EXPECT_EQ(ReadWholeFile(table), TableText(LayOut(FullIssue()), FullIssue().key));
}

// vk14_full carries the full-size issue's directory compiled in: no table
// is bound here, so the upload bar's figure comes from the generated source.
TEST(FullIssue, ItsReaderRunsOnTheCompiledInDirectory) {
  const fs::path dir = vktest::MakeTempDir("fullissue-run");
  BuildIssue(FullIssue(), {dir, {}});
  vktest::ReaderOptions run;
  run.cwd = dir.string();
  run.binary = VK14_FULL_BINARY;
  fs::remove(dir / "VK#14.TBL");
  run.args = {"--audio", "off", "NOSOUND", "NOANIM"};
  run.script = "wait 15000\nkey Esc\n";
  const vktest::ReaderRun result = vktest::RunReader(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("XMS memóriába: [.......................... ] Kész!"), std::string::npos)
      << result.out;
}

}  // namespace
