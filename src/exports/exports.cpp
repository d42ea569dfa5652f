/*
 * Draws the issue's articles page by page through the reader's own renderer, takes a snapshot of
 * the text layer after each page, and turns the snapshots into XHTML pages, a stylesheet and PNG
 * pictures. Walk gathers articles and picture names first; ExportIssue moves them into a Site,
 * converts the pictures once, and then has AddPages build the pages separately for the folder and
 * for the book. The file-name helpers read the global g_page_extension, so it must be set before
 * pages are built and stay put until that output's links are written. PageText records colours in
 * the Site, so the stylesheet comes after the pages.
 */
#include "exports/exports.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "exports/zip_write.h"
#include "format/codepage.h"
#include "format/issue_names.h"
#include "format/pcx_codec.h"
#include "format/png_write.h"
#include "format/sha256.h"
#include "graphics/palette.h"
#include "graphics/pcx.h"
#include "graphics/screen.h"
#include "os/os.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/text_layer.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "reader/page.h"
#include "reader/viewer.h"

namespace vk {

namespace {

constexpr const char* kMagazine = "VORNIKAL";
constexpr const char* kIssueNumber = "14";
constexpr const char* kIssueDate = "2026";
constexpr const char* kBookModified = "2026-01-01T00:00:00Z";  // fixed: the same issue gives the same book
constexpr int kFirstPageRow = 7;                              // layer row of page row 1
// Kept in tenths so that it stays an integer. It scales the inline pictures in ArticlePage and has
// to change together with the line-height of pre.page in Stylesheet, or pictures drift away from
// their rows.
constexpr int kRowHeightEm10 = 13;                            // a row is 1.3em high in the CSS

// Pages the reader writes for one session (search results, bookmarks):
// not the issue's content.
bool GeneratedPage(const std::string& name) { return name == kSearchPage || name == kBookmarkPage; }

// One page of an article as the screen showed it.
struct ShownPage {
  std::string name;
  int page = 1, pages = 1;
  std::string title;             // UTF-8, trimmed
  pc::TextScreen screen;
};

// An article in the order Walk found it. Its position in the vector is the number that
// Site::article_of stores, so the vector must not be reordered once that map is filled.
struct Article {
  std::string name;
  std::string title;
  int pages = 1;
  int parent = -1;  // the article it was first reached from (-1: the menu itself)
  std::vector<ShownPage> shown;
};

// Strips spaces at both ends and no other white space. A string of nothing but spaces gives "",
// and "  AB " has a = 2 and b = 3, so two characters are kept.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A file name for an entry and page that any system and any URL take as it
// is: lower case, letters, digits and dashes.
std::string SafeName(const std::string& entry) {
  std::string out;
  for (const char c : entry) {
    // Adding 32 turns an ASCII capital into its small letter. Dots are kept as well, and any other
    // byte becomes an underscore, so "AB C.TXT" gives "ab_c.txt". The result needs no escaping in
    // an href or in the package manifest.
    if (c >= 'A' && c <= 'Z')
      out.push_back(static_cast<char>(c + 32));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')
      out.push_back(c);
    else
      out.push_back('_');
  }
  return out;
}

// The pages' extension: ".html" in the site, ".xhtml" in the book.
std::string g_page_extension = ".html";

// The first page of the main menu becomes the index file that a web server opens by default; its
// further pages follow the common pattern. With ".html" set, page 2 of "FOO.TXT" is
// "foo.txt-2.html".
std::string PageFile(const std::string& entry, int page) {
  if (entry == kMainMenuPage && page == 1) return "index" + g_page_extension;
  return SafeName(entry) + "-" + std::to_string(page) + g_page_extension;
}
// The image name does not depend on g_page_extension, so one set of PNG files serves both the site
// and the book, while the page that shows the picture follows the extension.
std::string PictureFile(const std::string& entry) { return SafeName(entry) + ".png"; }
std::string PicturePageFile(const std::string& entry) { return SafeName(entry) + g_page_extension; }
std::string IndexFile() { return "cikkek" + g_page_extension; }

// Covers element text and attribute values in double quotes, the form used throughout the markup
// here. An apostrophe passes unchanged, so the result must not go into a single-quoted attribute.
// The bytes of multi-byte UTF-8 characters match none of the cases and are copied as they are.
std::string Escaped(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

// ---- the walk -------------------------------------------------------------

class Walk {
 public:
  // Every article reachable from the main menu, depth first in the order of
  // the links on each page, every page of each drawn once.
  void Run() {
    // The menu is visited first, so it takes index 0 in articles and opens the reading order.
    Visit(kMainMenuPage, -1);
  }
  std::vector<Article> articles;
  std::vector<std::string> pictures;  // full-screen pictures linked, in order of first link
  std::set<std::string> inline_pictures;

 private:
  void Visit(const std::string& name, int parent) {
    if (seen_.count(name)) return;
    // The name is marked before its links are followed. Articles that link to each other, or back
    // to the menu, would otherwise recurse without end.
    seen_.insert(name);
    // An index is kept instead of a reference because nested visits append to articles and may
    // move its elements.
    const int index = static_cast<int>(articles.size());
    articles.push_back(Article{name, "", 1, parent, {}});
    std::vector<std::string> targets;
    // The bound is read again on each pass: an article starts with pages = 1, and drawing its
    // first page brings the real count. With a count of 3 the loop goes on to pages 2 and 3. Links
    // are followed after this loop, so no other article is drawn between two pages of this one.
    for (int page = 1; page <= articles[static_cast<size_t>(index)].pages; ++page) {
      DrawArticlePage(Place{name, static_cast<uint16_t>(page), 0});
      ShownPage shown;
      shown.name = name;
      shown.page = page;
      // A page count of zero is raised to 1, so an article always keeps at least the page just
      // drawn.
      shown.pages = std::max<int>(Viewer().PageCount, 1);
      // The snapshot has to be taken before the next DrawArticlePage, which draws over the same
      // layer.
      shown.screen = pc::SnapshotTextLayer();
      if (const pc::TextField* title = shown.screen.field("title")) shown.title = Trimmed(title->text);
      Article& a = articles[static_cast<size_t>(index)];
      a.pages = shown.pages;
      // Each page overwrites the article's title, so the one on the last page stands. A page
      // without a title field leaves it empty, and the lists then show the entry name instead.
      a.title = shown.title;
      for (const pc::TextLink& link : shown.screen.links) targets.push_back(link.target);
      for (const pc::TextPicture& p : shown.screen.pictures) inline_pictures.insert(p.name);
      a.shown.push_back(std::move(shown));
    }
    for (const std::string& target : targets) {
      const EntryKind kind = KindOfEntry(target);
      // FindEntry gives 0 for a name that has no row in the archive; such a target is neither
      // visited nor listed.
      if (FindEntry(target) == 0) continue;
      if (kind == EntryKind::kText && !GeneratedPage(target)) Visit(target, parent < 0 ? index : parent);
      // A linear search in the vector keeps the order of first links, which a set would lose.
      if (kind == EntryKind::kPicture && std::find(pictures.begin(), pictures.end(), target) == pictures.end())
        pictures.push_back(target);
    }
    // The menu's own links are the sections: what is found from them is theirs.
    if (index == 0)
      for (Article& a : articles)
        if (a.parent == 0) a.parent = -1;
  }
  std::set<std::string> seen_;
};

// ---- files ----------------------------------------------------------------

class Output {
 public:
  explicit Output(std::string folder) : folder_(std::move(folder)) {}
  // The site's files are kept in memory for the book too; the folder, when
  // there is one, gets each file replaced in one step.
  void Add(const std::string& name, std::string bytes, const std::string& media_type) {
    // Names are not compared with those already present; the order of the calls is the order in
    // the folder pass, the book's manifest and its spine.
    files.push_back({name, std::move(bytes), media_type});
  }
  struct FileOut {
    std::string name, bytes, media_type;
  };
  std::vector<FileOut> files;

  // Stops at the first file that fails and reports its path through failed. Files replaced before
  // that point stay in the folder.
  bool WriteFolder(std::string& failed) const {
    os::MakeFolders(folder_);
    for (const FileOut& f : files)
      if (!WriteReplacing(folder_ + "/" + f.name, f.bytes)) {
        failed = folder_ + "/" + f.name;
        return false;
      }
    // Synced after the last replacement, so that the new directory entries reach the disk as well
    // as the file contents.
    os::SyncFolder(folder_);
    return true;
  }

  static bool WriteReplacing(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of('/');
    // The temporary file is made in the target's own folder, so the final replacement stays within
    // one file system. A path without a slash means the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    os::File file = os::kNoFile;
    std::string temp;
    if (os::CreateTemp(folder, ".vk14-export-", os::NewFilePermissions(), file, temp) != os::Error::kOk) return false;
    // Contents are written and synced before the replacement below; otherwise a crash could leave
    // the new name on incomplete data. If the write fails, the sync is skipped.
    const bool written = os::Write(file, bytes.data(), bytes.size()) == os::Error::kOk && os::Sync(file) == os::Error::kOk;
    // Closed in either case, so a failed write does not leave the handle open, and a failing close
    // counts as a failed write.
    const bool closed = os::Close(file) == os::Error::kOk;
    if (!written || !closed || os::Replace(temp, path) != os::Error::kOk) {
      os::Remove(temp);
      return false;
    }
    return true;
  }

 private:
  std::string folder_;
};

// The entry's bytes as the archive holds them (unscrambled).
std::vector<uint8_t> EntryBytes(const std::string& name) {
  std::vector<uint8_t> bytes;
  const uint16_t r = FindEntry(name);
  if (r == 0) return bytes;
  const int32_t size = std::max<int32_t>(Row(r).Size, 0);
  bytes.resize(static_cast<size_t>(size));
  for (int32_t at = 0; at < size;) {
    // Read in pieces of at most 30000 bytes: an entry of 70000 takes two full pieces and one of
    // 10000. A short piece discards the whole result, so a caller never gets a partly filled
    // buffer.
    const int32_t n = std::min<int32_t>(30000, size - at);
    if (ReadArchive(Row(r).Offset + at, bytes.data() + at, n) != n) return {};
    at += n;
  }
  return bytes;
}

// Reads a whole file (false when it cannot be read).
bool ReadBack(const std::string& path, std::string& bytes) {
  os::File file = os::kNoFile;
  if (os::Open(path, os::Access::kRead, file) != os::Error::kOk) return false;
  char buffer[65536];
  size_t got = 0;
  // The loop ends in two ways: a failed read leaves ok false, and a read of zero bytes, the end of
  // the file, leaves it true. After a failure bytes may hold the part read so far.
  bool ok = true;
  while ((ok = os::Read(file, buffer, sizeof buffer, got) == os::Error::kOk) && got > 0) bytes.append(buffer, got);
  os::Close(file);
  return ok;
}

// A picture entry as PNG bytes, through the one PNG writer by way of a
// temporary file in `scratch` ("" when it does not decode or cannot be
// written).
std::string PictureAsPng(const std::string& name, const std::string& scratch, int& width, int& height) {
  const std::optional<IndexedImage> image = DecodePcx(EntryBytes(name));
  if (!image) return "";
  // The two sizes are set once the picture has decoded; before that the caller's values stay as
  // they were.
  width = image->width;
  height = image->height;
  os::File file = os::kNoFile;
  std::string temp;
  if (os::CreateTemp(scratch, ".vk14-picture-", os::NewFilePermissions(), file, temp) != os::Error::kOk) return "";
  // Creating the file serves to reserve a unique name. It is closed here because WritePngFile is
  // given the path, not the handle.
  os::Close(file);
  const IndexedImage& pic = *image;
  std::string png;
  // The callback fills one row with three bytes per pixel, looked up in the palette at three times
  // the pixel's index: index 5 takes palette bytes 15 to 17.
  const bool written = WritePngFile(temp, pic.width, pic.height, PngPixels::kRgb, [&pic](int y, uint8_t* row) {
    for (int x = 0; x < pic.width; ++x)
      for (int k = 0; k < 3; ++k) row[3 * x + k] = pic.palette[static_cast<size_t>(3 * pic.at(x, y) + k)];
  });
  // A partial read is dropped here, so an empty string is the one sign of failure. The temporary
  // file is removed on either outcome.
  if (!written || !ReadBack(temp, png)) png.clear();
  os::Remove(temp);
  return png;
}

// ---- pages ----------------------------------------------------------------

struct Site {
  std::vector<Article> articles;
  std::map<std::string, int> article_of;  // name -> index
  std::vector<std::string> pictures;      // full-screen pictures with a page of their own
  std::set<std::string> png_written;      // pictures with a PNG in the site
  // Filled by PageText while pages are built and read by Stylesheet. It is not cleared between the
  // site and the book, which show the same pages.
  std::set<int> colours;                  // palette indices used by text
  std::string sha256;
};

// A page of 0 means that the document is not an article page, and citation_firstpage is left out.
// The citation title is the plain title, while the title element may carry a page number. Closed
// empty tags and the XHTML namespace let the same text serve as HTML in the site and as XML in the
// book.
std::string Head(const Site& site, const std::string& title, const std::string& page_title, int page) {
  std::string h = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"hu\" xml:lang=\"hu\">\n<head>\n";
  h += "<meta charset=\"utf-8\" />\n";
  h += "<title>" + Escaped(page_title) + "</title>\n";
  h += "<meta name=\"citation_title\" content=\"" + Escaped(title) + "\" />\n";
  h += "<meta name=\"citation_journal_title\" content=\"" + std::string(kMagazine) + "\" />\n";
  h += "<meta name=\"citation_issue\" content=\"" + std::string(kIssueNumber) + "\" />\n";
  h += "<meta name=\"citation_publication_date\" content=\"" + std::string(kIssueDate) + "\" />\n";
  h += "<meta name=\"citation_language\" content=\"hu\" />\n";
  if (page > 0) h += "<meta name=\"citation_firstpage\" content=\"" + std::to_string(page) + "\" />\n";
  h += "<meta name=\"vk14-data-sha256\" content=\"" + site.sha256 + "\" />\n";
  h += "<link rel=\"stylesheet\" type=\"text/css\" href=\"vk14.css\" />\n</head>\n<body>\n";
  return h;
}

// An empty previous or next leaves out that link, as on the first and last page of the reading
// order and on pages outside it.
std::string Bar(const std::string& previous, const std::string& next) {
  std::string b = "<p class=\"bar\"><a href=\"" + PageFile(kMainMenuPage, 1) + "\">Tartalom</a> · <a href=\"" + IndexFile() + "\">Cikkek</a>";
  if (!previous.empty()) b += " · <a href=\"" + previous + "\" rel=\"prev\">előző oldal</a>";
  if (!next.empty()) b += " · <a href=\"" + next + "\" rel=\"next\">következő oldal</a>";
  return b + "</p>\n";
}

// Where a link of a page leads in the site ("" for a target that has no
// page there: the options, the exit, the music, a generated page).
std::string LinkHref(const Site& site, const pc::TextLink& link) {
  const auto it = site.article_of.find(link.target);
  if (it != site.article_of.end()) {
    const int pages = site.articles[static_cast<size_t>(it->second)].pages;
    // A page number outside the article is moved to the nearest existing page, so a link to page 9
    // of a four-page article leads to page 4 and not to a missing file.
    return PageFile(link.target, std::clamp<int>(link.page, 1, pages));
  }
  if (std::find(site.pictures.begin(), site.pictures.end(), link.target) != site.pictures.end())
    return PicturePageFile(link.target);
  return "";
}

// The page's 18 rows: each run of cells of one colour and one link as a
// span or a link, the blanks at the end of a row left out.
std::string PageText(Site& site, const pc::TextScreen& screen) {
  std::string out;
  for (int r = kFirstPageRow; r < kFirstPageRow + kPageRows; ++r) {
    // Stays at -1 for a row without visible characters; the run loop is then skipped and the row
    // gives just its newline.
    int last = -1;
    for (int c = 0; c < screen.columns; ++c)
      if (screen.at(r, c).drawn && screen.at(r, c).ch != U' ') last = c;
    auto link_at = [&](int c) {
      for (size_t i = 0; i < screen.links.size(); ++i) {
        const pc::TextLink& l = screen.links[i];
        // A link is a range in reading order, start included and end excluded, and may run over
        // several rows. From row 8, column 70 to row 9, column 5 it covers the rest of row 8 and
        // columns 0 to 4 of row 9. Where ranges overlap, the first in the list wins.
        const bool after_start = r > l.start_row || (r == l.start_row && c >= l.start_column);
        const bool before_end = r < l.end_row || (r == l.end_row && c < l.end_column);
        if (after_start && before_end) return static_cast<int>(i);
      }
      return -1;
    };
    for (int c = 0; c <= last;) {
      const int link = link_at(c);
      // Cells that were not drawn get -1, which keeps them apart from drawn cells of palette
      // colour 0, and they come out as spaces.
      const int colour = screen.at(r, c).drawn ? screen.at(r, c).foreground : -1;
      int end = c;
      std::string text;
      // The first cell always matches its own link and colour, so end moves on by at least one and
      // the outer loop cannot stall.
      while (end <= last && link_at(end) == link &&
             (screen.at(r, end).drawn ? screen.at(r, end).foreground : -1) == colour) {
        text += screen.at(r, end).drawn ? Utf8Of(screen.at(r, end).ch) : " ";
        ++end;
      }
      // The surrounding pre element already carries the class of the normal text colour, so such
      // runs need no class of their own.
      const bool plain = colour < 0 || colour == kColourText;
      const std::string cls = plain ? "" : " class=\"c" + std::to_string(colour) + "\"";
      if (!plain) site.colours.insert(colour);
      // A link whose target has no page here becomes a span, but it keeps its data-link number,
      // counted from 1 in the order of the screen's links.
      const std::string href = link >= 0 ? LinkHref(site, screen.links[static_cast<size_t>(link)]) : "";
      if (link >= 0 && !href.empty())
        out += "<a href=\"" + href + "\" data-link=\"" + std::to_string(link + 1) + "\"" + cls + ">" + Escaped(text) + "</a>";
      else if (link >= 0)
        out += "<span data-link=\"" + std::to_string(link + 1) + "\"" + cls + ">" + Escaped(text) + "</span>";
      else if (!cls.empty())
        out += "<span" + cls + ">" + Escaped(text) + "</span>";
      else
        out += Escaped(text);
      c = end;
    }
    out += "\n";
  }
  // The last page's empty rows at its end are no text.
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  // One newline is left in place, so a page with eighteen blank rows comes out as a single
  // newline.
  return out;
}

std::string ArticlePage(Site& site, const ShownPage& shown, const std::string& previous, const std::string& next) {
  const std::string page_title = shown.title + " – " + std::to_string(shown.page) + ". oldal";
  std::string h = Head(site, shown.title, page_title, shown.page);
  h += Bar(previous, next);
  h += "<h1 class=\"title\">" + Escaped(shown.title) + "</h1>\n";
  h += "<p class=\"pageno\">" + std::to_string(shown.page) + "/" + std::to_string(shown.pages) + " · " +
       Escaped(shown.name) + ":" + std::to_string(shown.page) + "</p>\n";
  h += "<div class=\"sheet\">\n<pre class=\"page c" + std::to_string(kColourText) + "\">\n" + PageText(site, shown.screen) + "</pre>\n";
  for (const pc::TextPicture& p : shown.screen.pictures) {
    // A picture without a PNG is left out, so the page never points to a missing image.
    if (!site.png_written.count(p.name)) continue;
    char style[160];
    // Converts pixels to text units with cells 8 pixels wide and 16 high, a row being 1.3em. A
    // picture of 160 by 64 pixels becomes 20ch wide and 5.2em high. Because of the + 1, an x one
    // less than pc::kLayerOriginX lands on 0ch.
    std::snprintf(style, sizeof style, "left:%.3fch;top:%.3fem;width:%.3fch;height:%.3fem",
                  (p.x - pc::kLayerOriginX + 1) / 8.0, (p.y - kGridY + 1) / 16.0 * kRowHeightEm10 / 10.0,
                  p.width / 8.0, p.height / 16.0 * kRowHeightEm10 / 10.0);
    h += "<img class=\"inline\" src=\"" + PictureFile(p.name) + "\" alt=\"" + Escaped(p.name) + "\" style=\"" +
         style + "\" />\n";
  }
  h += "</div>\n";
  h += Bar(previous, next);
  h += "</body>\n</html>\n";
  return h;
}

// Picture pages stand outside the chain of previous and next links, so both arguments of Bar are
// empty.
std::string PicturePage(Site& site, const std::string& name) {
  std::string h = Head(site, name, name + " (kép)", 0);
  h += Bar("", "");
  h += "<h1 class=\"title\">" + Escaped(name) + "</h1>\n";
  h += "<p class=\"picture\"><img class=\"screen\" src=\"" + PictureFile(name) + "\" alt=\"" + Escaped(name) +
       "\" /></p>\n</body>\n</html>\n";
  return h;
}

// The plain index: every article with its title, in reading order.
std::string IndexPage(Site& site) {
  std::string h = Head(site, "Cikkek", "VORNIKAL #14 – cikkek", 0);
  h += Bar("", "");
  h += "<h1 class=\"title\">A szám cikkei</h1>\n<ul class=\"index\">\n";
  for (const Article& a : site.articles)
    h += "<li><a href=\"" + PageFile(a.name, 1) + "\">" + Escaped(a.title.empty() ? a.name : a.title) +
         "</a> <span class=\"entry\">" + Escaped(a.name) + ", " + std::to_string(a.pages) + " oldal</span></li>\n";
  h += "</ul>\n</body>\n</html>\n";
  return h;
}

std::string Stylesheet(const Site& site) {
  // pre.page inherits the body's font and keeps its size, so ch and em mean the same for the text
  // and for the pictures placed over it. The sheet is positioned relatively to make its corner the
  // origin of those pictures.
  std::string css =
      "/* The magazine's screen: its palette on black, a fixed cell grid. */\n"
      "body { background: #000; color: #aaa; margin: 1em auto; max-width: 84ch; font-family: \"DejaVu Sans Mono\", "
      "monospace; }\n"
      "a { text-decoration: underline; }\n"
      ".bar { font-size: 90%; }\n.bar a { color: #8cf; }\n"
      "h1.title { font-size: 100%; text-align: center; color: #ff5; background: #112; padding: 0.2em; }\n"
      ".pageno { text-align: right; color: #ff5; font-size: 90%; }\n"
      ".sheet { position: relative; }\n"
      "pre.page { font-family: inherit; font-size: 100%; line-height: 1.3em; margin: 0; white-space: pre; overflow-x: auto; }\n"
      "img.inline { position: absolute; image-rendering: pixelated; }\n"
      "img.screen { max-width: 100%; image-rendering: pixelated; }\n"
      ".index a { color: #8cf; }\n.entry { color: #777; font-size: 80%; }\n";
  // The palette is read as it stands at this moment, after the walk has drawn its last page.
  const auto& dac = pc::Vga().dac;
  std::set<int> colours = site.colours;
  // PageText does not record the normal text colour, yet the pre elements name its class, so its
  // rule is added here.
  colours.insert(kColourText);
  for (const int c : colours) {
    char rule[64];
    // Stretches a six-bit colour level to eight bits: 63 becomes 255, 42 becomes 170 and 21
    // becomes 85.
    auto e = [](uint8_t v) { return (v & 63) * 255 / 63; };
    const auto& rgb = dac[static_cast<size_t>(c)];
    std::snprintf(rule, sizeof rule, ".c%d { color: #%02x%02x%02x; }\n", c, e(rgb[0]), e(rgb[1]), e(rgb[2]));
    css += rule;
  }
  return css;
}

// ---- the book -------------------------------------------------------------

std::string NavDocument(const Site& site) {
  std::string h =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
      "lang=\"hu\" xml:lang=\"hu\">\n<head>\n<meta charset=\"utf-8\" />\n<title>Tartalom</title>\n</head>\n<body>\n"
      "<nav epub:type=\"toc\" id=\"toc\">\n<h1>Tartalom</h1>\n<ol>\n";
  for (size_t i = 0; i < site.articles.size(); ++i) {
    const Article& a = site.articles[i];
    if (a.parent >= 0) continue;
    h += "<li><a href=\"" + PageFile(a.name, 1) + "\">" + Escaped(a.title.empty() ? a.name : a.title) + "</a>";
    std::string children;
    for (const Article& b : site.articles)
      if (b.parent == static_cast<int>(i))
        children += "<li><a href=\"" + PageFile(b.name, 1) + "\">" + Escaped(b.title.empty() ? b.name : b.title) +
                    "</a></li>\n";
    if (!children.empty()) h += "\n<ol>\n" + children + "</ol>\n";
    h += "</li>\n";
  }
  h += "</ol>\n</nav>\n</body>\n</html>\n";
  return h;
}

// The navigation document is not among the output's files and is therefore listed by hand. The
// identifier comes from the data file's digest, so exporting the same data again gives the same
// book identity.
std::string PackageDocument(const Site& site, const Output& out) {
  std::string opf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\" xml:lang=\"hu\">\n"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "<dc:identifier id=\"id\">urn:sha256:" + site.sha256 + "</dc:identifier>\n"
      "<dc:title>VORNIKAL #14 – PC lemezújság</dc:title>\n"
      "<dc:language>hu</dc:language>\n"
      "<dc:creator>a VK14 csapat</dc:creator>\n"
      "<dc:publisher>VORNIKAL</dc:publisher>\n"
      "<dc:date>" + std::string(kIssueDate) + "</dc:date>\n"
      "<dc:description>A VORNIKAL lemezújság 14. száma, a cikkek oldalai úgy, ahogy az olvasóprogram mutatja őket.</dc:description>\n"
      "<meta property=\"dcterms:modified\">" + std::string(kBookModified) + "</meta>\n"
      "</metadata>\n<manifest>\n"
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\" />\n";
  std::string spine;
  for (size_t i = 0; i < out.files.size(); ++i) {
    const Output::FileOut& f = out.files[i];
    const std::string id = "f" + std::to_string(i);
    opf += "<item id=\"" + id + "\" href=\"" + f.name + "\" media-type=\"" + f.media_type + "\" />\n";
    // Pictures and the stylesheet belong in the manifest alone. The spine takes the XHTML files in
    // the order AddPages added them, which is the reading order of the book.
    if (f.media_type == "application/xhtml+xml") spine += "<itemref idref=\"" + id + "\" />\n";
  }
  opf += "</manifest>\n<spine>\n" + spine + "</spine>\n</package>\n";
  return opf;
}

std::string Book(const Site& site, const Output& out) {
  std::vector<ZipMember> members;
  // EPUB requires this member to come first and uncompressed; ZipArchive keeps the order given and
  // stores without compression.
  members.push_back({"mimetype", "application/epub+zip"});
  members.push_back({"META-INF/container.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                     "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
                     "media-type=\"application/oebps-package+xml\" /></rootfiles>\n</container>\n"});
  members.push_back({"OEBPS/content.opf", PackageDocument(site, out)});
  members.push_back({"OEBPS/nav.xhtml", NavDocument(site)});
  for (const Output::FileOut& f : out.files) members.push_back({"OEBPS/" + f.name, f.bytes});
  return ZipArchive(members);
}

// The SHA-256 of the data file as it lies on the disk.
std::string DataFileDigest() {
  Sha256 sha;
  const std::string path = pc::DosAbsoluteHostPath(kDataFileName);
  os::File file = os::kNoFile;
  if (os::Open(path, os::Access::kRead, file) != os::Error::kOk) return "";
  char buffer[65536];
  size_t got = 0;
  while (os::Read(file, buffer, sizeof buffer, got) == os::Error::kOk && got > 0) sha.Add(buffer, got);
  os::Close(file);
  return sha.HexDigest();
}

// Every page of the issue in reading order (every page of every article, a
// linked picture's page after them), the index and the stylesheet.
void AddPages(Site& site, Output& into) {
  // Reading order: every page of every article, a linked picture's page
  // after the article that first links it.
  std::vector<std::string> order;
  // The names are collected beforehand because a page needs the name of the one after it. The loop
  // below runs through articles and pages in the same order, so k stays in step: after a two-page
  // article, k = 2 is the next article's first page, and its previous link goes back across the
  // boundary.
  for (const Article& a : site.articles)
    for (const ShownPage& p : a.shown) order.push_back(PageFile(a.name, p.page));
  for (size_t i = 0, k = 0; i < site.articles.size(); ++i) {
    const Article& a = site.articles[i];
    for (const ShownPage& p : a.shown) {
      const std::string previous = k > 0 ? order[k - 1] : "";
      const std::string next = k + 1 < order.size() ? order[k + 1] : "";
      into.Add(order[k], ArticlePage(site, p, previous, next), "application/xhtml+xml");
      ++k;
    }
  }
  for (const std::string& p : site.pictures) into.Add(PicturePageFile(p), PicturePage(site, p), "application/xhtml+xml");
  into.Add(IndexFile(), IndexPage(site), "application/xhtml+xml");
  // Comes after the article pages, whose rendering fills site.colours; earlier, the rules for
  // their colours would be missing.
  into.Add("vk14.css", Stylesheet(site), "text/css");
}

}  // namespace

int ExportIssue(const IssueExport& what) {
  Walk walk;
  walk.Run();
  Site site;
  site.articles = std::move(walk.articles);
  // Copied and not moved, because walk.pictures is read again below for the set of pictures to
  // convert.
  site.pictures = walk.pictures;
  site.sha256 = DataFileDigest();
  // Must be complete before a page is built, since LinkHref looks up its targets here.
  for (size_t i = 0; i < site.articles.size(); ++i) site.article_of[site.articles[i].name] = static_cast<int>(i);

  // Temporary PNG files go where output is written anyway: the site folder, or else the folder of
  // the book, so "out/vk14.epub" gives "out" and a bare name gives ".".
  const std::string scratch = !what.site_folder.empty() ? what.site_folder : [&] {
    const size_t slash = what.book_file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : what.book_file.substr(0, slash);
  }();
  // Needed this early because PictureAsPng creates its temporary files there before WriteFolder
  // runs.
  if (!what.site_folder.empty()) os::MakeFolders(what.site_folder);

  Output out(what.site_folder);
  // Joining both lists in a set converts a picture once even when it is shown inline and also
  // linked full-screen.
  std::set<std::string> all_pictures(walk.inline_pictures);
  all_pictures.insert(walk.pictures.begin(), walk.pictures.end());
  for (const std::string& name : all_pictures) {
    int w = 0, h = 0;
    std::string png = PictureAsPng(name, scratch, w, h);
    if (png.empty()) continue;
    site.png_written.insert(name);
    out.Add(PictureFile(name), std::move(png), "image/png");
  }
  // A full-screen picture that does not decode has no page.
  std::erase_if(site.pictures, [&](const std::string& p) { return !site.png_written.count(p); });

  // At this point the output holds nothing but pictures. Both passes start from this copy, so
  // pages with one extension do not get into the other output.
  const std::vector<Output::FileOut> pictures = out.files;
  auto pages = [&](const std::string& extension, Output& into) {
    g_page_extension = extension;
    into.files = pictures;
    AddPages(site, into);
  };
  if (!what.site_folder.empty()) pages(".html", out);
  std::string failed;
  // A failure here ends the export before the book is attempted.
  if (!what.site_folder.empty() && !out.WriteFolder(failed)) {
    std::fprintf(stderr, "vk14: cannot write %s\n", failed.c_str());
    return 100;
  }
  Output book("");
  if (!what.book_file.empty()) pages(".xhtml", book);
  // Book runs directly after the ".xhtml" pass, so the navigation links it creates match the names
  // of the files just added.
  if (!what.book_file.empty() && !Output::WriteReplacing(what.book_file, Book(site, book))) {
    std::fprintf(stderr, "vk14: cannot write %s\n", what.book_file.c_str());
    return 100;
  }
  // Counts article pages; the pages made for full-screen pictures and the index are not included.
  // The picture figure covers inline pictures too.
  size_t page_count = 0;
  for (const Article& a : site.articles) page_count += a.shown.size();
  std::printf("%zu cikk, %zu oldal, %zu kép\n", site.articles.size(), page_count, site.png_written.size());
  return 0;
}

}  // namespace vk
