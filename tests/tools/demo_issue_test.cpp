// The demo issue as its reader meets it: the start-up's XMS line with its
// bracket whole, every page and picture reachable from the main menu, and
// pages whose lines, links and inline pictures stay inside the text grid.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "issue_build.h"
#include "issue_source.h"
#include "format/le.h"
#include "support/run.h"

namespace {

using namespace vk::issuebuild;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(VK14_BUILD_DIR) / "issue" / "assets";

// The issue as the build reads it from issue/, with the pictures the
// picture tool drew (stand-ins where a tool has not run).
const Issue& DemoIssue() {
  static const Issue issue = [] {
    SourceOptions options;
    options.source = fs::path(VK14_SOURCE_DIR) / "issue";
    options.asset_dirs = {kAssets / "pcxgen", kAssets / "fligen"};
    options.module_dirs = {kAssets / "modgen"};
    options.placeholders = true;
    return ReadIssueSource(options);
  }();
  return issue;
}

// The issue's figures hold for the pictures the tool draws, not for the
// builder's stand-ins of a quick build without art.
bool DrawnPictures() { return fs::exists(kAssets / "pcxgen.stamp"); }

// The dots the upload writes for the built data file: it moves 30000-byte
// pieces and writes one whenever the rounded share of 25 of the block's
// need (the sum of every row's whole kilobytes) changes.
int UploadDots(const vktest::IssueRows& table, uint64_t file_bytes) {
  int64_t need_kb = 0;
  for (const vktest::IssueRow& r : table.rows) need_kb += r.size / 1024;
  int dots = 0, last = 0;
  for (uint64_t done = 0; done < file_bytes;) {
    done = std::min<uint64_t>(done + 30000, file_bytes);
    const int now = static_cast<int>(std::lround(static_cast<double>(done / 1024) / need_kb * 25));
    if (now != last) ++dots, last = now;
  }
  return dots;
}

// The console line after the bracket's opening: 27 blanks and the closing
// mark, the dots written over them from the left, then "Kész! " three
// columns on from the last dot.
std::string BracketAfterUpload(int dots) {
  std::vector<std::string> cells(27, " ");
  cells.push_back("]");
  const auto put = [&](size_t column, const std::string& ch) {
    if (column >= cells.size()) cells.resize(column + 1, " ");
    cells[column] = ch;
  };
  for (int i = 0; i < dots; ++i) put(i, ".");
  size_t column = dots + 3;
  for (const char* ch : {"K", "é", "s", "z", "!", " "}) put(column++, ch);
  std::string line;
  for (const std::string& c : cells) line += c;
  return line;
}

TEST(DemoIssue, TheXmsLineFillsItsBracket) {
  const std::string dir = vktest::PrepareDemoRun("demo-xms");
  const vktest::ReaderRun run =
      vktest::RunReader({dir, "wait 100\n", {"--audio", "off", "NOSOUND", "NOANIM"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string head = "Az adatok feltöltése az XMS memóriába: [";
  const size_t at = run.out.find(head);
  ASSERT_NE(at, std::string::npos) << run.out;
  const uint64_t bytes = vktest::FileSize(vktest::BuildPath("VK#14.DAT"));
  const int dots = UploadDots(vktest::DemoRows(), bytes);
  // One dot for each whole share of 25, and the one the rounding adds at the
  // end when the rows' lost fractions of a kilobyte sum up: never more than
  // the 27 columns of the bracket.
  EXPECT_GE(dots, 25);
  EXPECT_LE(dots, 27);
  EXPECT_EQ(run.out.substr(at, run.out.find('\n', at) - at), head + BracketAfterUpload(dots))
      << "data file of " << bytes << " bytes";
}

TEST(DemoIssue, EveryPageAndPictureIsReachableFromTheMainMenu) {
  std::map<std::string, const Entry*> by_name;
  for (const Entry& e : DemoIssue().entries) by_name[e.name] = &e;
  std::set<std::string> pages{"FOMENU.TXT"}, shown;
  std::deque<std::string> open{"FOMENU.TXT"};
  while (!open.empty()) {
    const Entry* page = by_name.at(open.front());
    open.pop_front();
    for (const Reference& r : FindReferences(page->bytes)) {
      shown.insert(r.target);
      if (ExtensionOf(r.target) == "TXT" && by_name.count(r.target) && pages.insert(r.target).second)
        open.push_back(r.target);
    }
  }
  const std::vector<std::string>& own = RequiredEntries();
  for (const Entry& e : DemoIssue().entries) {
    const std::string ext = ExtensionOf(e.name);
    if (ext == "TXT" && e.name != "SEARCH.TXT") {
      EXPECT_TRUE(pages.count(e.name)) << e.name << " is linked from no page the main menu leads to";
    }
    if (ext == "PCX" && std::find(own.begin(), own.end(), e.name) == own.end()) {
      EXPECT_TRUE(shown.count(e.name)) << e.name << " is shown by no page the main menu leads to";
    }
  }
}

// One page of an entry as the renderer lays it out: the characters of each
// row, and the inline pictures with the cell their reference stands in.
struct PictureAt {
  std::string name;
  int row, column;  // row 0..17 of the page
};
struct LaidOutPage {
  std::vector<std::string> rows;
  std::vector<PictureAt> pictures;
};

// Lays out the body; a link whose visible text runs over a line end is
// reported in `split_links` (its hit rectangle would be empty to the mouse).
std::vector<LaidOutPage> LayOutPages(const std::string& text, std::vector<int>& split_links) {
  std::vector<LaidOutPage> pages;
  size_t i = text.find('\r');
  if (i == std::string::npos) return pages;
  i += 2;
  int line = 0, link_line = -1;
  std::string row;
  std::vector<PictureAt> pending;
  const auto end_row = [&] {
    if (line % 18 == 0) pages.emplace_back();
    for (PictureAt& p : pending) pages.back().pictures.push_back(p);
    pages.back().rows.push_back(row);
    pending.clear();
    row.clear();
    ++line;
  };
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == '\r') {
      end_row();
      i += 2;
      continue;
    }
    if (b == 0xEF && i + 1 < text.size()) {
      const char k = text[i + 1];
      if (k >= '0' && k <= '5') {
        i += 2;
        continue;
      }
      if (k == '\xEF') {
        if (link_line >= 0 && link_line != line) split_links.push_back(link_line + 2);
        link_line = -1;
        i += 2;
        continue;
      }
      if (k == '"' || k == '\'') {
        const size_t close = text.find(k, i + 2);
        if (close == std::string::npos) break;
        if (k == '"')
          pending.push_back({text.substr(i + 2, close - i - 2), line % 18, static_cast<int>(row.size())});
        if (k == '\'') link_line = line;
        i = close + 1;
        continue;
      }
      ++i;  // the escape is dropped, the next byte is text
      continue;
    }
    if (b != 0x1A) row.push_back(static_cast<char>(b));
    ++i;
  }
  if (!row.empty() || !pending.empty()) end_row();
  return pages;
}

TEST(DemoIssue, LinesLinksAndPicturesStayInsideTheTextGrid) {
  if (!DrawnPictures()) GTEST_SKIP() << "the issue was built with stand-in pictures";
  std::map<std::string, const Entry*> by_name;
  for (const Entry& e : DemoIssue().entries) by_name[e.name] = &e;
  for (const Entry& e : DemoIssue().entries) {
    if (ExtensionOf(e.name) != "TXT") continue;
    std::vector<int> split_links;
    const std::vector<LaidOutPage> pages = LayOutPages(e.bytes, split_links);
    for (int line : split_links)
      ADD_FAILURE() << e.name << " line " << line << ": a link runs over the line end";
    for (size_t p = 0; p < pages.size(); ++p) {
      const LaidOutPage& page = pages[p];
      const std::string where = e.name + " page " + std::to_string(p + 1);
      for (size_t r = 0; r < page.rows.size(); ++r) {
        const std::string& text = page.rows[r];
        // Columns 78 and 79 reach past the screen's right edge.
        EXPECT_LE(text.find_last_not_of(' ') + 1, 78u) << where << " row " << r + 1 << " is clipped";
      }
      for (const PictureAt& pic : page.pictures) {
        ASSERT_TRUE(by_name.count(pic.name)) << where << ": " << pic.name;
        const std::string& pcx = by_name.at(pic.name)->bytes;
        const int w = vk::Get16(pcx, 8) - vk::Get16(pcx, 4) + 1,
                  h = vk::Get16(pcx, 10) - vk::Get16(pcx, 6) + 1;
        const int x = 12 + 8 * pic.column, y = 116 + 16 * pic.row;
        // The grid's last row ends at y 402; the screen at x 639.
        EXPECT_LE(y + h - 1, 402) << where << ": " << pic.name << " runs into the button bar";
        EXPECT_LE(x + w - 1, 639) << where << ": " << pic.name << " runs past the screen";
        // Pictures are drawn over the text: the cells they cover, down to
        // the one their last pixel column touches, must hold only blanks.
        std::string covered;
        for (int dr = 0; dr * 16 < h && covered.empty(); ++dr)
          for (int dc = 0; dc * 8 <= w && covered.empty(); ++dc) {
            const size_t r = pic.row + dr, c = pic.column + dc;
            if (r < page.rows.size() && c < page.rows[r].size() && page.rows[r][c] != ' ')
              covered = "row " + std::to_string(r + 1) + " column " + std::to_string(c);
          }
        EXPECT_EQ(covered, "") << where << ": text lies under " << pic.name;
      }
    }
  }
}

}  // namespace
