/*
 * Generates a whole issue whose page count, byte totals and entry sizes meet fixed figures. The
 * fixed pages are built first, because what they use decides how many bytes the articles share;
 * the pictures then take the room left in the file. Next, bytes are traded between articles until
 * the sum of whole KB is right, and only then are the article texts written to their final sizes.
 * Finished texts wait in a map by name and are pushed in file order at the end. One generator runs
 * through everything, so the order of its draws is part of the result.
 */
#include "full_issue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "format/issue_names.h"
#include "full_text.h"
#include "placeholder.h"

namespace vk::fullissue {

namespace fs = std::filesystem;
using issuebuild::BuildError;
using issuebuild::Entry;
using issuebuild::Issue;

namespace {

// The byte that opens every control code in the texts. Digits are appended as separate strings
// because a hex escape swallows the hex digits after it: "\xEF4" would be one oversized character.
const std::string kEsc = "\xEF";

// A link is the escape, a quoted target, the visible text and a doubled escape. A page above 0 is
// added to the target, as in 14-07-01.TXT:3; page 0 leaves it out.
std::string Link(const std::string& target, const std::string& text, int page = 0) {
  return kEsc + "'" + target + (page > 0 ? ":" + std::to_string(page) : "") + "'" + text + kEsc + kEsc;
}

std::string Colour(char code, const std::string& text) { return kEsc + code + text + kEsc + "0"; }

// Counts bytes and never shortens: a longer string comes back whole and pushes the next column to
// the right.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Counts only the fixed part of each line, plus two bytes for the title and for each line. It
// therefore suits pages made wholly of fixed lines, such as the main menu and the section pages.
int64_t NaturalSize(const std::string& title, const std::vector<Line>& lines) {
  int64_t size = static_cast<int64_t>(title.size()) + 2;
  for (const Line& l : lines) size += static_cast<int64_t>(l.fixed.size()) + 2;
  return size;
}

constexpr int kSections = 13;
const char* const kSectionNames[kSections] = {
    "Hírek",   "Számítógép", "Játékok", "Demoscene",   "Zene",        "Film és sorozat", "Sci-fi",
    "Levelek", "Humor",      "Hardver", "Folytatásos", "Programozás", "Vegyes"};

// 12 sections of 16 and one of 12 make 204 articles. ArticleLines() depends on that number for its
// links.
int ArticlesIn(int section) { return section < 12 ? 16 : 12; }

// Sections count from 0 in article names but from 1 in page names: the articles 14-07-xx belong to
// the section page 8.TXT.
std::string ArticleName(int section, int n) { return "14-" + Two(section) + "-" + Two(n) + ".TXT"; }

// The article with 67 pages (a long letters column) and the largest text (the
// serial story).
const std::string kMostPagesArticle = "14-07-01.TXT";
const std::string kLargestArticle = "14-10-01.TXT";
constexpr int kLargestPages = 40;
constexpr int64_t kMostPagesBytes = 42'000;

// Sum of the entries' whole KB: the upload bar of a 2,694,195-byte file
// (2631 KB) then ends on round(2631 / 2531 * 25) = 26 dots.
constexpr int64_t kUploadBlockKb = 2531;

const std::vector<std::string> kModuleNames = {kModuleFileNames[0], kModuleFileNames[1], kModuleFileNames[2]};

// Filled in stages: name and title, then pages, then lines and density, and last the size in
// bytes, which is 0 until then. Density weighs how many bytes a line gets compared with other
// articles.
struct Article {
  std::string name;
  std::string title;
  int pages = 1;
  int lines = 1;
  double density = 1;
  int64_t size = 0;
};

// Folders are searched in order and the first one holding the file wins. A missing file is an
// error unless placeholders are allowed; its name then decides between an animation and a picture.
std::string FindAsset(const Options& options, const std::string& name) {
  for (const fs::path& dir : options.asset_dirs) {
    if (fs::is_regular_file(dir / name)) return issuebuild::ReadWholeFile(dir / name);
  }
  if (!options.placeholders) {
    throw BuildError("full issue: " + name + " is not in the asset folders");
  }
  return KindOfEntry(name) == EntryKind::kAnimation ? issuebuild::PlaceholderFli()
                                                    : issuebuild::PlaceholderPcxFor(name);
}

// Returns exactly a.lines lines: two at the top, the body, and one closing line. The body loop
// stops one short to leave room for the last.
std::vector<Line> ArticleLines(Rng& rng, const Article& a, const std::vector<Article>& all, int index) {
  std::vector<Line> lines;
  lines.push_back(Line::Filler(0.6, kEsc + "4", kEsc + "0"));
  lines.push_back(Line::Fixed(""));
  // Most articles point at another one, some at a picture or a given page.
  int link_at = -1, picture_at = -1;
  if (a.lines > 12 && index % 3 != 2) link_at = rng.Between(3, a.lines - 3);
  // Picture and link places are drawn independently. The picture is tested first, and a link place
  // that falls among the empty lines after it is passed over.
  if (a.lines > 24 && index % 7 == 3) picture_at = rng.Between(3, a.lines - 10);
  int paragraph = rng.Between(7, 12);
  while (static_cast<int>(lines.size()) < a.lines - 1) {
    const int at = static_cast<int>(lines.size());
    if (at == picture_at) {
      // KEP07 to KEP12 are the pictures shown in the text, KEP01 to KEP06 those reached by a link.
      // MakeFullIssue() must create entries under these same names.
      const int pic = 7 + index % 6;
      lines.push_back(Line::Fixed(kEsc + "\"KEP" + Two(pic) + ".PCX\""));
      for (int k = 0; k < 6 && static_cast<int>(lines.size()) < a.lines - 1; ++k) {
        lines.push_back(Line::Fixed(""));
      }
      continue;
    }
    if (at == link_at) {
      if (index % 5 == 0) {
        const int pic = 1 + index % 6;
        lines.push_back(Line::Filler(0.8, Mag("Kép: ") + kEsc + "'KEP" + Two(pic) + ".PCX'", kEsc + kEsc));
      } else {
        // With 204 articles this never picks the article itself: that would need 36 * index + 11
        // to be a multiple of 204, and 11 is not divisible by 12. Article 1 points at number 48.
        const Article& t = all[(index * 37 + 11) % all.size()];
        const int page = t.pages > 1 ? 1 + rng.Between(0, t.pages - 1) : 0;
        lines.push_back(Line::Filler(
            0.8, Mag("Lásd még: ") + kEsc + "'" + t.name + (page ? ":" + std::to_string(page) : "") + "'",
            kEsc + kEsc));
      }
      continue;
    }
    // The counter falls before the test, so a draw of 7 gives six text lines and then the empty
    // one. Link and picture lines do not count.
    if (--paragraph == 0) {
      lines.push_back(Line::Fixed(""));
      paragraph = rng.Between(7, 12);
      continue;
    }
    lines.push_back(Line::Filler(0.85 + 0.3 * rng.Unit()));
  }
  lines.push_back(Line::Filler(0.3, "                    " + kEsc + "2", kEsc + "0"));
  return lines;
}

}  // namespace

Issue MakeFullIssue(const Options& options) {
  // The fixed seed repeats the same issue on each run. An added or removed draw changes all
  // titles, lengths and texts after it.
  Rng rng(14);
  Issue issue;
  std::map<std::string, std::string> texts;  // finished texts by name
  const auto add_text = [&](const std::string& name, std::string bytes) { texts[name] = std::move(bytes); };

  // --- articles: names, titles, pages, lines --------------------------------
  std::vector<Article> articles;
  for (int s = 0; s < kSections; ++s) {
    for (int n = 1; n <= ArticlesIn(s); ++n) {
      Article a;
      a.name = ArticleName(s, n);
      a.title = Title(rng, 44);
      articles.push_back(a);
    }
  }
  // Pages whose number is set in advance. The 16 are the thirteen section pages and the three
  // pages 110 to 112.
  const int fixed_pages = Figures::kHelpPages + 1 /*ZENEINK*/ + 1 /*FOMENU*/ + 16 /*sections*/ +
                          kLargestPages + Figures::kMostPages;
  int pages_left = Figures::kSearchablePages - fixed_pages;
  // These pointers lead into articles, so that vector must not grow or be reordered from here on.
  std::vector<Article*> regular;
  for (Article& a : articles) {
    if (a.name == kLargestArticle) {
      a.pages = kLargestPages;
    } else if (a.name == kMostPagesArticle) {
      a.pages = Figures::kMostPages;
    } else {
      // Many short articles and few long ones: a draw of 0.5 gives floor(2.99) + 1 = 3 pages, a
      // draw of 1 would give 16. The factor 0.97 keeps the logarithm's argument above 0.
      a.pages = 1 + static_cast<int>(std::floor(-std::log(1 - rng.Unit() * 0.97) * 4.5));
      a.pages = std::min(a.pages, 30);
      regular.push_back(&a);
    }
  }
  // Bring the regular articles' pages to the exact total.
  int total = 0;
  for (Article* a : regular) total += a->pages;
  // Adds or takes one page at random until the total fits. With every article held to 1..30 pages,
  // the loop can end only if pages_left lies between the number of regular articles and 30 times
  // that.
  while (total != pages_left) {
    Article* a = regular[rng.Next() % regular.size()];
    if (total < pages_left && a->pages < 30) ++a->pages, ++total;
    if (total > pages_left && a->pages > 1) --a->pages, --total;
  }
  for (Article& a : articles) {
    // A page holds 18 lines. Three pages give 36 full lines plus 15 to 18 on the last page, so the
    // line count always leads back to the chosen page count.
    const int full = 18 * (a.pages - 1);
    a.lines = a.pages == 1 ? rng.Between(14, 18) : full + rng.Between(15, 18);
    a.density = 0.9 + 0.2 * rng.Unit();
  }

  // --- fixed pages ------------------------------------------------------------
  // Main menu: the sections in two columns, then the reader's own pages.
  {
    std::vector<Line> lines;
    lines.push_back(Line::Fixed(""));
    lines.push_back(
        Line::Fixed("                 " + Colour('4', Mag("VORNIKAL #14 * Az igazság odaát van..."))));
    lines.push_back(Line::Fixed(""));
    for (int row = 0; row < 8; ++row) {
      std::string line = "     ";
      for (int col = 0; col < 2; ++col) {
        const int page = row + 8 * col;  // 0..15: the 13 sections, then 110..112
        std::string target, label;
        if (page < kSections) {
          target = std::to_string(page + 1) + ".TXT";
          label = std::to_string(page + 1) + ". " + Mag(kSectionNames[page]);
        } else {
          // Cells 13 to 15 become 110.TXT to 112.TXT, since 97 + 13 = 110.
          target = std::to_string(97 + page) + ".TXT";
          label = Mag(page == 13 ? "Archívum" : page == 14 ? "Régi számaink" : "Pályázatok");
        }
        line += Link(target, Pad(label, 28)) + "      ";
      }
      lines.push_back(Line::Fixed(line));
    }
    lines.push_back(Line::Fixed(""));
    lines.push_back(Line::Fixed(
        "     " + Link(kHelpPage, Mag("Segítség")) + "    " + Link(kMusicListPage, Mag("Zenéink")) + "    " +
        Link(kBookmarkPage, Mag("Könyvjelzők")) + "    " + Link(kImpressumPage, Mag("Impresszum"))));
    lines.push_back(Line::Fixed("     " + Link(kOptionsTarget, Mag("Beállítások")) + "    " +
                                Link(kExitTarget, Mag("Kilépés"))));
    const std::string title = Mag("VORNIKAL #14 - Főmenü");
    add_text(kMainMenuPage, MakeText(rng, title, lines, NaturalSize(title, lines)));
  }
  // Section pages: a heading and one link per article.
  for (int s = 0; s < kSections; ++s) {
    std::vector<Line> lines;
    lines.push_back(Line::Fixed("  " + Colour('4', Mag(kSectionNames[s]))));
    lines.push_back(Line::Fixed(""));
    for (const Article& a : articles) {
      // Characters 3 and 4 of the name are the section: 07 in 14-07-01.TXT.
      if (a.name.substr(3, 2) == Two(s)) lines.push_back(Line::Fixed("    " + Link(a.name, a.title)));
    }
    const std::string title = Mag("Rovat: ") + Mag(kSectionNames[s]);
    add_text(std::to_string(s + 1) + ".TXT", MakeText(rng, title, lines, NaturalSize(title, lines)));
  }
  for (int k = 0; k < 3; ++k) {
    std::vector<Line> lines{Line::Filler(0.5, "  " + kEsc + "4", kEsc + "0"), Line::Fixed("")};
    for (int i = 0; i < 12; ++i) lines.push_back(Line::Filler(1));
    lines.push_back(Line::Fixed(""));
    lines.push_back(Line::Fixed("  " + Link(kMainMenuPage, Mag("Vissza a főmenübe"))));
    add_text(std::to_string(110 + k) + ".TXT", MakeText(rng, Title(rng, 40), lines, 600 + 100 * k));
  }
  // Help: four pages of keys.
  {
    static const char* const kKeys[] = {"PgDn", "PgUp", "Home", "End", "Enter", "Backspace", "Esc",
                                        "F1",   "F2",   "F4",   "F10", "K",     "O",         "+ -"};
    std::vector<Line> lines;
    // 62 lines at 18 to a page make four pages, and every page starts with a heading.
    for (int i = 0; i < 62; ++i) {
      if (i % 18 == 0) {
        lines.push_back(Line::Filler(0.5, "  " + kEsc + "4", kEsc + "0"));
      } else if (i % 18 == 1 || i % 6 == 5) {
        lines.push_back(Line::Fixed(""));
      } else {
        lines.push_back(Line::Filler(1, "  " + Colour('3', Pad(kKeys[i % 14], 10)) + " "));
      }
    }
    add_text(kHelpPage, MakeText(rng, Mag("Segítség"), lines, Figures::kHelpBytes));
  }
  {
    std::vector<Line> lines{Line::Filler(0.4, "  " + kEsc + "4", kEsc + "0"), Line::Fixed("")};
    for (const std::string& m : kModuleNames) {
      lines.push_back(Line::Filler(1, "  " + Link(m, m.substr(0, 8)) + " "));
    }
    lines.push_back(Line::Fixed(""));
    add_text(kMusicListPage, MakeText(rng, Mag("Zenéink"), lines, Figures::kMusicListBytes));
  }
  {
    std::vector<Line> lines{Line::Filler(0.5, "  " + kEsc + "4", kEsc + "0"), Line::Fixed("")};
    for (int i = 0; i < 3; ++i) lines.push_back(Line::Filler(1, "  "));
    add_text(kImpressumPage, MakeText(rng, Mag("Impresszum"), lines, Figures::kImpressumBytes));
  }
  {
    std::vector<Line> lines{Line::Fixed("")};
    for (int i = 0; i < 53; ++i) lines.push_back(Line::Filler(1));
    add_text(kBookmarkPage, MakeText(rng, Mag("Könyvjelzők"), lines, Figures::kBookmarkBytes));
  }
  {
    std::vector<Line> lines{Line::Fixed(""), Line::Filler(1, "  "), Line::Filler(1, "  ")};
    add_text(kSearchPage, MakeText(rng, Mag("Keresés"), lines, Figures::kSearchBytes));
  }

  // --- article sizes: the searchable bytes left, shared by lines ------------
  int64_t searchable_fixed = 0;
  for (const auto& [name, bytes] : texts) {
    // These three pages are left out of the searchable total. Every other text made so far counts,
    // so a new fixed page must be added above this loop to be included.
    if (name != kImpressumPage && name != kBookmarkPage && name != kSearchPage) {
      searchable_fixed += static_cast<int64_t>(bytes.size());
    }
  }
  int64_t bytes_left = Figures::kSearchableBytes - searchable_fixed - Figures::kLargestText - kMostPagesBytes;
  double weight = 0;
  for (Article* a : regular) weight += a->lines * a->density;
  int64_t shared = 0;
  for (Article* a : regular) {
    // Each article's share follows its lines times its density. Rounding down leaves a few bytes
    // over, less than about one per article, and the last regular article takes them so that the
    // total is exact.
    a->size = static_cast<int64_t>(static_cast<double>(bytes_left) * a->lines * a->density / weight);
    shared += a->size;
  }
  regular.back()->size += bytes_left - shared;

  // The two special articles were kept out of the sharing and get their set sizes here.
  for (Article& a : articles) {
    if (a.name == kLargestArticle) a.size = Figures::kLargestText;
    if (a.name == kMostPagesArticle) a.size = kMostPagesBytes;
  }

  // --- the reader's screens and animations ------------------------------------
  std::vector<std::string> interface {
    kBackdropPicture, kLogoPicture, kOptionsPicture, kKnobPicture, kExitQuestionPicture
  };
  for (const char* kind : {"BE", "KI"}) {
    for (int i = 1; i <= 8; ++i)
      interface.push_back(std::string(kButtonPicturePrefix) + std::to_string(i) + kind + ".PCX");
  }
  interface.push_back(kAnimationBackdrop);
  std::vector<Entry> interface_entries, tail;
  for (const std::string& name : interface) interface_entries.push_back({name, FindAsset(options, name)});
  for (const char* name : {kOpeningAnimation, kClosingAnimation})
    tail.push_back({name, FindAsset(options, name)});
  tail.push_back({kBookmarkPage, texts.at(kBookmarkPage)});
  tail.push_back({kSearchPage, texts.at(kSearchPage)});

  // --- sizes of the twelve article pictures, which fill the file --------------
  std::vector<int64_t> sizes;  // every entry but the articles and link pictures
  for (const auto& [name, bytes] : texts) sizes.push_back(static_cast<int64_t>(bytes.size()));
  for (const Entry& e : interface_entries) sizes.push_back(static_cast<int64_t>(e.bytes.size()));
  for (const Entry& e : tail) {
    // The bookmark and search pages in the tail are already counted through texts; adding them
    // again would shrink the pictures.
    if (KindOfEntry(e.name) == EntryKind::kAnimation) sizes.push_back(static_cast<int64_t>(e.bytes.size()));
  }
  struct Size {
    uint16_t w, h;
  };
  const Size inline_sizes[6] = {{160, 96}, {128, 96}, {144, 112}, {200, 128}, {160, 80}, {97, 128}};
  int64_t inline_bytes[6];
  for (int i = 0; i < 6; ++i) {
    const Size s = inline_sizes[i];
    // A 256-colour PCX spends 897 bytes outside its pixel data: a 128-byte header and a 769-byte
    // palette block. Rows are stored with an even length, so width 97 adds one byte per row. The
    // last picture comes to 897 + 128 + 8691 + 65 = 9781 bytes.
    inline_bytes[i] = 897 + (s.w & 1 ? s.h : 0) + static_cast<int64_t>(0.7 * s.w * s.h) + 13 * i;
    sizes.push_back(inline_bytes[i]);
  }
  int64_t used = std::accumulate(sizes.begin(), sizes.end(), int64_t{0});
  for (const Article& a : articles) used += a.size;
  const int64_t room = Figures::kDataBytes - used;
  // Below an average of 20,000 bytes per linked picture the build stops here, instead of asking
  // for pictures too small for their data.
  if (room < 6 * 20000) {
    throw BuildError("full issue: the interface pictures and animations take too much room; " +
                     std::to_string(room) + " bytes are left for the article pictures");
  }
  // The shares add up to 6, so each is divided by 6: the first picture gets 1.3 / 6, about 22% of
  // the room. The last takes whatever remains, which makes the sum exact.
  const double shares[6] = {1.3, 1.0, 0.8, 1.2, 0.9, 0.8};
  int64_t link_bytes[6], given = 0;
  for (int i = 0; i < 6; ++i) {
    link_bytes[i] = i == 5 ? room - given : static_cast<int64_t>(static_cast<double>(room) * shares[i] / 6.0);
    given += link_bytes[i];
    sizes.push_back(link_bytes[i]);
  }

  // --- the XMS copy's block size --------------------------------------------
  // The reader sizes its XMS block as the sum of the entries' whole KB and
  // draws its upload bar from that figure: 26 dots for issue 14. Moving a few
  // bytes between two articles changes the sum by one KB at a time.
  int64_t need = 0;
  // Each entry is rounded down on its own, so 1500 bytes count as 1. That is why the sum can
  // change while the byte total does not.
  for (int64_t v : sizes) need += v / 1024;
  for (const Article& a : articles) need += a.size / 1024;
  // Only regular articles of at least 36 lines trade bytes; the two special ones must keep their
  // sizes.
  std::vector<Article*> movable;
  for (Article* a : regular) {
    if (a->lines >= 36) movable.push_back(a);
  }
  // Keeps an article between 30 and 60 bytes a line on average: 40 lines allow 1200 to 2400 bytes.
  const auto fits = [](const Article& a, int64_t size) {
    return size >= 30 * a.lines && size <= 60 * a.lines;
  };
  // Every round moves bytes from one article to another so that one of them crosses a KB border
  // and the other does not. The sum shifts by 1 and the byte total stays as it was.
  for (int guard = 0; need != kUploadBlockKb && guard < 1000; ++guard) {
    const bool up = need < kUploadBlockKb;
    bool moved = false;
    for (Article* a : movable) {
      const int64_t m = a->size % 1024;
      // An article of 5000 bytes is 904 past a border: going up it gains 120 and reaches 5120,
      // going down it gives 905 and drops to 4095.
      const int64_t delta = up ? 1024 - m : m + 1;  // bytes a gains (up) or gives (down)
      for (Article* b : movable) {
        if (b == a) continue;
        const int64_t mb = b->size % 1024;
        // The partner must not cross a border itself. Going up it needs at least delta bytes above
        // its last border; going down it must stay short of the next one.
        const bool keeps_kb = up ? mb >= delta : mb + delta < 1024;
        const int64_t a_size = a->size + (up ? delta : -delta);
        const int64_t b_size = b->size + (up ? -delta : delta);
        if (keeps_kb && fits(*a, a_size) && fits(*b, b_size)) {
          a->size = a_size;
          b->size = b_size;
          need += up ? 1 : -1;
          moved = true;
          break;
        }
      }
      if (moved) break;
    }
    // No pair fits any more, so further rounds would find nothing; the check below reports the sum
    // that was reached.
    if (!moved) break;
  }
  if (need != kUploadBlockKb) {
    throw BuildError("full issue: the entries' whole KB add up to " + std::to_string(need) + ", not " +
                     std::to_string(kUploadBlockKb));
  }

  // --- the texts and pictures themselves ---------------------------------------
  for (int i = 0; i < static_cast<int>(articles.size()); ++i) {
    Article& a = articles[i];
    try {
      // Sizes are final only now, after the trading, so the texts cannot be made any earlier.
      add_text(a.name, MakeText(rng, a.title, ArticleLines(rng, a, articles, i), a.size, 78));
    } catch (const BuildError& e) {
      // Adds the article's name and line count to the message, since the text builder is given
      // neither as such.
      throw BuildError(a.name + " (" + std::to_string(a.lines) + " lines): " + e.what());
    }
  }
  // The pushes below set the order of the entries in the file. A name that was never added makes
  // at() throw.
  const auto push_text = [&](const std::string& name) { issue.entries.push_back({name, texts.at(name)}); };
  for (const char* name : {kMainMenuPage, kHelpPage, kMusicListPage, kImpressumPage}) push_text(name);
  for (int s = 1; s <= kSections; ++s) push_text(std::to_string(s) + ".TXT");
  for (int k = 110; k <= 112; ++k) push_text(std::to_string(k) + ".TXT");
  for (const Article& a : articles) push_text(a.name);
  // The bytes are moved out here; their sizes were recorded earlier, so interface_entries is not
  // read again.
  for (Entry& e : interface_entries) issue.entries.push_back(std::move(e));

  const Size candidates[] = {{640, 480}, {480, 360}, {400, 300}, {320, 240},
                             {320, 200}, {256, 192}, {200, 150}, {160, 120}};
  for (int i = 0; i < 6; ++i) {
    const Size* best = nullptr;
    double best_fit = 0;
    for (const Size& c : candidates) {
      // Picks the dimensions that bring the data closest to 0.75 bytes per pixel. For 60,000
      // bytes, 320x240 gives 59,103 / 76,800 = 0.77 and wins over 320x200 with 0.92. On a tie the
      // earlier candidate stays.
      const double fit = std::abs(static_cast<double>(link_bytes[i] - 897) / (c.w * c.h) - 0.75);
      if (!best || fit < best_fit) best = &c, best_fit = fit;
    }
    issue.entries.push_back(
        {"KEP" + Two(i + 1) + ".PCX", PictureOfSize(best->w, best->h, 0, 255, link_bytes[i], 100 + i)});
  }
  for (int i = 0; i < 6; ++i) {
    const Size s = inline_sizes[i];
    issue.entries.push_back(
        {"KEP" + Two(i + 7) + ".PCX", PictureOfSize(s.w, s.h, 110, 255, inline_bytes[i], 700 + i)});
  }
  for (Entry& e : tail) issue.entries.push_back(std::move(e));

  // --- modules for the music list --------------------------------------------
  for (const std::string& m : kModuleNames) {
    std::string bytes;
    for (const fs::path& dir : options.module_dirs) {
      if (fs::is_regular_file(dir / m)) {
        bytes = issuebuild::ReadWholeFile(dir / m);
        break;
      }
    }
    // An empty file counts as missing. The placeholder's kind follows the extension, S3M or not.
    if (bytes.empty()) {
      if (!options.placeholders) throw BuildError("full issue: module " + m + " not found");
      bytes = issuebuild::PlaceholderModule(issuebuild::ExtensionOf(m) == "S3M");
    }
    // Modules are kept apart from the entries and take no part in the size sums above.
    issue.modules.push_back({m, std::move(bytes)});
  }
  return issue;
}

}  // namespace vk::fullissue
