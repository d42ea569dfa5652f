#include "issue_build.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "format/issue_names.h"
#include "format/text.h"
#include "format/codepage.h"
#include "format/le.h"

namespace vk::issuebuild {

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEscape = 0xEF;

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
  return buf;
}

// Code points of the few characters a message shows as U+XXXX.
std::string CodePointText(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

// --- text conversion and pages ---------------------------------------------

std::string ConvertText(std::string_view utf8, std::string_view origin) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 32);
  size_t pos = 0;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  int line = 1;
  while (pos < utf8.size()) {
    const size_t start = pos;
    const uint8_t b = Byte(utf8, pos);
    if (b == '\r' || b == '\n') {
      // CR LF, a lone LF and a lone CR all end one line.
      pos += (b == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n') ? 2 : 1;
      out.push_back(static_cast<char>(kCr));
      out.push_back(static_cast<char>(kLf));
      ++line;
      continue;
    }
    const char32_t c = vk::DecodeUtf8(utf8, pos);
    const bool malformed = c == 0xFFFD && utf8.substr(start, pos - start) != "\xEF\xBF\xBD";
    if (malformed) {
      throw BuildError(std::string(origin) + ":" + std::to_string(line) + ": malformed UTF-8 (byte " +
                       Hex2(b) + ")");
    }
    const auto mapped = vk::MagazineFromUnicode(c);
    if (!mapped) {
      std::string shown;
      vk::AppendUtf8(shown, c);
      throw BuildError(std::string(origin) + ":" + std::to_string(line) + ": character '" + shown + "' (" +
                       CodePointText(c) + ") has no place in the magazine's code page");
    }
    out.push_back(static_cast<char>(*mapped));
  }
  return out;
}

uint16_t CountPages(std::string_view text) {
  // Body start: two bytes past the title line's CR.
  const size_t title_end = text.find(static_cast<char>(kCr));
  if (title_end == std::string_view::npos) return 1;
  size_t pos = title_end + 2;
  uint64_t lines = 0;
  while (pos < text.size()) {
    const size_t cr = text.find(static_cast<char>(kCr), pos);
    ++lines;
    if (cr == std::string_view::npos) break;
    pos = cr + 2;
  }
  const uint64_t pages = std::max<uint64_t>(1, (lines + kPageLines - 1) / kPageLines);
  return static_cast<uint16_t>(std::min<uint64_t>(pages, std::numeric_limits<uint16_t>::max()));
}

// The reader's own upper-casing and extension rule, so names are checked as
// the reader will look them up.
uint8_t UpcaseHu(uint8_t c) { return vk::UpcaseHu(c); }
std::string UpcaseHu(std::string_view s) { return vk::UpcaseHu(s); }
std::string ExtensionOf(std::string_view name) { return vk::ExtensionOf(name); }

// --- references ------------------------------------------------------------

std::vector<Reference> FindReferences(std::string_view text) {
  std::vector<Reference> refs;
  const size_t title_end = text.find(static_cast<char>(kCr));
  if (title_end == std::string_view::npos) return refs;
  int line = 1;
  size_t i = title_end + 2;
  const auto advance = [&](size_t n) {
    for (size_t k = 0; k < n && i < text.size(); ++k, ++i) {
      if (Byte(text, i) == kCr) ++line;
    }
  };
  // Collects bytes up to (not including) one of the stop bytes.
  const auto collect = [&](std::string_view stops) {
    std::string bytes;
    while (i < text.size() && stops.find(text[i]) == std::string_view::npos) {
      bytes.push_back(static_cast<char>(UpcaseHu(Byte(text, i))));
      advance(1);
    }
    return bytes.substr(0, kMaxNameLength);
  };
  while (i < text.size()) {
    if (Byte(text, i) != kEscape) {
      advance(1);
      continue;
    }
    advance(1);
    if (i >= text.size()) break;
    const uint8_t k = Byte(text, i);
    if (k == '"') {
      advance(1);
      const int start_line = line;
      std::string name = collect("\"");
      advance(1);
      refs.push_back({Reference::kPicture, std::move(name), start_line});
    } else if (k == '\'') {
      advance(1);
      const int start_line = line;
      std::string target = collect("':");
      if (i < text.size() && text[i] == ':') {
        advance(1);
        while (i < text.size() && text[i] != '\'') advance(1);
      }
      advance(1);
      refs.push_back({Reference::kLink, std::move(target), start_line});
    } else if (k == kEscape || (k >= '0' && k <= '5')) {
      advance(1);
    }
    // Any other byte after the escape is read again as text.
  }
  return refs;
}

int32_t LargestBookmarkPage(int page_digits) {
  const int32_t width = std::max(3, page_digits);
  // Title line, heading and the three empty lines.
  const int32_t head = (11 + 2) + (31 + 2 + 11 + 2 + 2) + (4 + 2);
  // A set slot: label, link head with a 12-character name, the page, the
  // 60-character title, ", ", the page again, ". OLDAL", the link end, CR LF.
  const int32_t slot = 9 + 2 + 12 + 1 + width + 1 + 60 + 2 + width + 7 + 2 + 2;
  return head + 10 * slot;
}

// --- checks and layout -----------------------------------------------------

const std::vector<std::string>& RequiredEntries() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {kMainMenuPage,   kHelpPage,    kMusicListPage,      kImpressumPage,
                                  kBookmarkPage,   kSearchPage,  kBackdropPicture,    kLogoPicture,
                                  kOptionsPicture, kKnobPicture, kExitQuestionPicture};
    for (int i = 1; i <= 8; ++i)
      v.push_back(std::string(kButtonPicturePrefix) + std::to_string(i) + "BE.PCX");
    for (int i = 1; i <= 8; ++i)
      v.push_back(std::string(kButtonPicturePrefix) + std::to_string(i) + "KI.PCX");
    v.insert(v.end(), {kAnimationBackdrop, kOpeningAnimation, kClosingAnimation});
    return v;
  }();
  return names;
}

namespace {

uint16_t Le16(std::string_view s, size_t at) { return vk::Get16(s, at); }

int Digits(unsigned n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

}  // namespace

void CheckIssue(const Issue& issue, bool check_references) {
  std::vector<std::string> errors;
  const auto fail = [&](std::string message) { errors.push_back(std::move(message)); };

  if (issue.entries.empty()) throw BuildError("the issue has no entries");

  std::set<std::string> module_names;
  for (const Entry& m : issue.modules) {
    if (!ValidEntryName(m.name)) fail("module name '" + m.name + "' is not a DOS 8.3 name in upper case");
    module_names.insert(m.name);
  }
  // "ENTRIES:12: " for an entry read from an entry list.
  const auto at = [&](size_t i) {
    return i < issue.entry_lines.size() ? "ENTRIES:" + std::to_string(issue.entry_lines[i]) + ": "
                                        : std::string();
  };
  if (issue.entries.size() > kMaxEntries) {
    fail(at(kMaxEntries) + "the issue has " + std::to_string(issue.entries.size()) +
         " entries: the reader's directory holds at most " + std::to_string(kMaxEntries));
  }
  std::map<std::string, const Entry*> by_name;
  for (size_t i = 0; i < issue.entries.size(); ++i) {
    const Entry& e = issue.entries[i];
    if (!ValidEntryName(e.name)) {
      fail(at(i) + "entry name '" + vk::Utf8FromMagazine(e.name) +
           "' is not a DOS 8.3 name in upper case (at most eight characters, a dot and three more)");
    } else if (ReservedFileName(e.name) || module_names.count(e.name)) {
      fail(at(i) + "entry name '" + e.name +
           "' is the name of a file beside the data file: it would be saved over it");
    }
    if (!by_name.emplace(e.name, &e).second) {
      fail(at(i) + "entry name '" + e.name + "' is listed twice: names are unique");
    }
  }
  for (const std::string& name : RequiredEntries()) {
    if (!by_name.count(name)) fail(name + " is missing: the reader opens it itself");
  }
  if (issue.entries.back().name != kSearchPage && by_name.count(kSearchPage)) {
    fail("SEARCH.TXT must be the last entry: search results grow past the end of the data file");
  }

  if (auto it = by_name.find(kSearchPage);
      it != by_name.end() && it->second->bytes.rfind("Keres\x82s: ", 0) == 0) {
    fail("SEARCH.TXT begins like a page of search results (\"Keresés: \"): the reader would take it for "
         "results a killed run left behind and cut it");
  }

  uint64_t total = 0;
  unsigned max_pages = 0;
  for (size_t i = 0; i < issue.entries.size(); ++i) {
    const Entry& e = issue.entries[i];
    total += e.bytes.size();
    const EntryKind kind = KindOfEntry(e.name);
    if (kind == EntryKind::kText) {
      const unsigned pages = CountPages(e.bytes);
      max_pages = std::max(max_pages, pages);
      if (pages > 1000) {
        fail(at(i) + e.name + " has " + std::to_string(pages) +
             " pages: the search counts hits on at most 1000 pages of an article");
      }
    } else if (kind == EntryKind::kPicture) {
      const std::string_view b = e.bytes;
      if (b.size() < 128 + 769 || Byte(b, 0) != 0x0A || Byte(b, 3) != 8 || Le16(b, 8) < Le16(b, 4) ||
          Le16(b, 10) < Le16(b, 6)) {
        fail(at(i) + e.name + " is not an 8-bit PCX picture with a 256-colour palette");
      }
    } else if (kind == EntryKind::kAnimation) {
      if (e.bytes.size() < 128 || Le16(e.bytes, 4) != 0xAF11) {
        fail(at(i) + e.name + " is not an FLI animation (magic AF11h)");
      }
    }
  }
  if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    fail("the data file would be " + std::to_string(total) + " bytes: offsets are signed 32-bit");
  }
  if (auto it = by_name.find(kBookmarkPage); it != by_name.end()) {
    const int32_t need = LargestBookmarkPage(Digits(max_pages));
    if (static_cast<int64_t>(it->second->bytes.size()) < need) {
      fail("BOOKMARK.TXT has " + std::to_string(it->second->bytes.size()) +
           " bytes: it must have room for the largest bookmark page, " + std::to_string(need) + " bytes");
    }
  }
  if (auto it = by_name.find(kImpressumPage); it != by_name.end()) {
    if (it->second->bytes.size() > 30000) {
      fail("IMPRESUM.TXT has " + std::to_string(it->second->bytes.size()) +
           " bytes: exports copy it from one 30000-byte window");
    }
  }

  if (check_references) {
    std::set<std::string> modules;
    for (const Entry& m : issue.modules) modules.insert(m.name);
    for (const Entry& e : issue.entries) {
      if (KindOfEntry(e.name) != EntryKind::kText) continue;
      for (const Reference& r : FindReferences(e.bytes)) {
        const std::string where = e.name + " line " + std::to_string(r.line + 1) + ": ";
        const std::string shown = vk::Utf8FromMagazine(r.target);
        if (r.kind == Reference::kPicture) {
          auto it = by_name.find(r.target);
          if (it == by_name.end()) {
            fail(where + "picture '" + shown + "' is not in the issue");
          } else if (KindOfEntry(r.target) != EntryKind::kPicture) {
            fail(where + "picture '" + shown + "' is not a PCX entry");
          }
          continue;
        }
        if (r.target == kOptionsTarget || r.target == kExitTarget) continue;
        if (KindOfEntry(r.target) == EntryKind::kMusic) {
          if (!modules.count(r.target)) {
            fail(where + "link to module '" + shown + "', which the issue does not ship");
          }
        } else if (!by_name.count(r.target)) {
          fail(where + "link to '" + shown + "', which is not in the issue");
        }
      }
    }
  }

  if (!errors.empty()) {
    std::string message;
    for (const std::string& e : errors) message += e + "\n";
    message.pop_back();
    throw BuildError(message);
  }
}

std::vector<Row> LayOut(const Issue& issue) {
  std::vector<Row> rows = vk::DataRows(issue.entries);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Entry& e = issue.entries[i];
    rows[i].pages = KindOfEntry(e.name) == EntryKind::kText ? CountPages(e.bytes) : 0;
  }
  return rows;
}

std::string DataFileBytes(const Issue& issue) { return vk::DataFileBytes(issue.entries, issue.key); }

std::string TableSource(const std::vector<Row>& rows, uint8_t key) {
  std::ostringstream out;
  out << "// Generated by vk14_issuebuild from the issue's entry list. Do not edit.\n"
      << "#include \"archive/issue_table.h\"\n\n"
      << "namespace vk {\n\nnamespace {\n\n";
  if (rows.empty()) {
    out << "}  // namespace\n\nconst IssueTable kCompiledIssue{nullptr, 0, " << Hex2(key)
        << "};\n\n}  // namespace vk\n";
    return out.str();
  }
  out << "const CompiledRow kRows[] = {\n";
  for (const Row& r : rows) {
    out << "    {\"";
    for (char ch : r.name) {
      const auto b = static_cast<uint8_t>(ch);
      if (b >= 0x20 && b < 0x7F && ch != '"' && ch != '\\' && ch != '?') {
        out << ch;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", b);
        out << buf;
      }
    }
    out << "\", " << r.offset << ", " << r.size << ", " << r.pages << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
      << "const IssueTable kCompiledIssue{kRows, " << rows.size() << ", " << Hex2(key)
      << "};\n\n}  // namespace vk\n";
  return out.str();
}

namespace {

constexpr const char* kPairNote = "VK#14.NEW";
constexpr std::string_view kTempPrefix = ".vk14-new-";

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The bytes in a new file beside `path`, on the disk; returns its path.
fs::path WriteTemporary(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string temp = (folder / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw BuildError(path.string() + ": cannot write (" + std::strerror(errno) + ")");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  const int error = errno;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    throw BuildError(path.string() + ": cannot write (" + std::strerror(error) + ")");
  }
  return temp;
}

void RenameInto(const fs::path& temp, const fs::path& path) {
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw BuildError(path.string() + ": cannot write (" + std::strerror(error) + ")");
  }
}

// Finishes a pair a killed build left noted: the temporary files it names
// take their names; then the note goes.
void CompletePair(const fs::path& dir) {
  const fs::path note = dir / kPairNote;
  std::error_code ec;
  if (fs::symlink_status(note, ec).type() != fs::file_type::regular) return;
  std::istringstream names(ReadWholeFile(note));
  std::string temp;
  for (const char* name : {kDataFileName, kTableFileName}) {
    if (!std::getline(names, temp) || temp.rfind(kTempPrefix, 0) != 0 || temp.find('/') != std::string::npos)
      break;
    if (fs::symlink_status(dir / temp, ec).type() == fs::file_type::regular) RenameInto(dir / temp, dir / name);
  }
  SyncFolder(dir);
  fs::remove(note, ec);
  SyncFolder(dir);
}

// Temporary files of builds that no longer run.
void RemoveLeftovers(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kTempPrefix, 0) != 0 || entry.is_symlink() || !entry.is_regular_file()) continue;
    const long pid = std::strtol(name.c_str() + kTempPrefix.size(), nullptr, 10);
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    fs::remove(entry.path(), ec);
  }
}

}  // namespace

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  RenameInto(WriteTemporary(path, bytes), path);
  SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError(path.string() + ": cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Row> BuildIssue(const Issue& issue, const Outputs& outputs, bool check_references) {
  fs::create_directories(outputs.dir);
  CompletePair(outputs.dir);
  RemoveLeftovers(outputs.dir);
  CheckIssue(issue, check_references);
  std::vector<Row> rows = LayOut(issue);
  {
    const fs::path data = WriteTemporary(outputs.dir / kDataFileName, DataFileBytes(issue));
    fs::path table;
    try {
      table = WriteTemporary(outputs.dir / kTableFileName, TableText(rows, issue.key));
    } catch (const BuildError&) {
      ::unlink(data.c_str());
      throw;
    }
    // From the note on, the pair is the new one, also to a build that
    // follows a killed one.
    const std::string note = data.filename().string() + "\n" + table.filename().string() + "\n";
    try {
      WriteWholeFile(outputs.dir / kPairNote, note);
    } catch (const BuildError&) {
      ::unlink(data.c_str());
      ::unlink(table.c_str());
      throw;
    }
    CompletePair(outputs.dir);
  }
  for (const Entry& m : issue.modules) WriteWholeFile(outputs.dir / m.name, m.bytes);
  if (!outputs.source.empty()) WriteWholeFile(outputs.source, TableSource(rows, issue.key));
  return rows;
}


// --- the issue's figures -----------------------------------------------------

namespace {

bool Searchable(const std::string& name) {
  return ExtensionOf(name) == "TXT" && name != vk::kSearchPage && name != vk::kBookmarkPage &&
         name != vk::kImpressumPage && name != vk::kQuitPage;
}

// "14-SS-NN.TXT" gives "SS"; any other name gives "".
std::string SectionNumber(const std::string& name) {
  const auto digit = [&](size_t i) { return name[i] >= '0' && name[i] <= '9'; };
  if (name.size() == 12 && name.compare(0, 3, "14-") == 0 && digit(3) && digit(4) && name[5] == '-' &&
      digit(6) && digit(7) && name.compare(8, 4, ".TXT") == 0)
    return name.substr(3, 2);
  return "";
}

bool SectionPage(const std::string& name) {
  const size_t dot = name.find('.');
  return dot > 0 && dot != std::string::npos && name.substr(dot) == ".TXT" &&
         std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string TitleLine(const std::string& text) { return text.substr(0, text.find('\r')); }

}  // namespace

IssueFigures CountFigures(const Issue& issue) {
  const std::vector<std::string>& own = RequiredEntries();
  std::map<std::string, std::string> titles;  // section number -> title of the first page listing it
  for (const Entry& e : issue.entries) {
    if (!SectionPage(e.name)) continue;
    for (const Reference& r : FindReferences(e.bytes)) {
      const std::string number = SectionNumber(r.target);
      if (r.kind == Reference::kLink && !number.empty() && !titles.count(number))
        titles[number] = vk::Utf8FromMagazine(TitleLine(e.bytes));
    }
  }
  IssueFigures out;
  std::map<std::string, SectionFigures> sections;
  std::map<std::string, std::set<std::string>> shown;  // section number ("" = other) -> PCX/FLI names
  const std::vector<Row> rows = LayOut(issue);
  std::map<std::string, std::string> kinds;  // entry name -> extension, for the references
  for (const Entry& e : issue.entries) kinds[e.name] = ExtensionOf(e.name);
  for (size_t i = 0; i < issue.entries.size(); ++i) {
    const Entry& e = issue.entries[i];
    const std::string ext = ExtensionOf(e.name);
    if (ext == "PCX" && std::find(own.begin(), own.end(), e.name) == own.end()) ++out.total.pictures;
    if (ext == "FLI") ++out.total.animations;
    if (!Searchable(e.name)) continue;
    const std::string number = SectionNumber(e.name);
    Figures& f = number.empty() ? out.other : sections[number].figures;
    if (!number.empty()) sections[number].number = number;
    for (Figures* g : {&f, &out.total}) {
      ++g->texts;
      g->bytes += rows[i].size;
      g->pages += rows[i].pages;
    }
    for (const Reference& r : FindReferences(e.bytes)) {
      const auto kind = kinds.find(r.target);
      if (kind != kinds.end() && (kind->second == "PCX" || kind->second == "FLI") &&
          std::find(own.begin(), own.end(), r.target) == own.end())
        shown[number].insert(r.target);
    }
  }
  for (auto& [number, names] : shown) {
    Figures& f = number.empty() ? out.other : sections[number].figures;
    for (const std::string& name : names) ++(kinds[name] == "PCX" ? f.pictures : f.animations);
  }
  for (auto& [number, section] : sections) {
    section.title = titles.count(number) ? titles[number] : "";
    out.sections.push_back(section);
  }
  return out;
}

std::string FiguresReport(const IssueFigures& figures) {
  std::string out;
  const auto line = [&](const std::string& label, const Figures& f) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%4d texts %8lld bytes %5d pages %3d pictures %2d animations", f.texts,
                  static_cast<long long>(f.bytes), f.pages, f.pictures, f.animations);
    // The label is UTF-8: pad by characters, not bytes.
    size_t width = 0;
    for (char c : label) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    out += "  " + label + std::string(width < 36 ? 36 - width : 1, ' ') + buf + "\n";
  };
  out += "Issue figures, by section:\n";
  for (const SectionFigures& s : figures.sections) line(s.number + " " + s.title, s.figures);
  line("other pages", figures.other);
  line("searchable, all", figures.total);
  return out;
}

}  // namespace vk::issuebuild
