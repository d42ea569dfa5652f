// The issue builder: turns a list of entries into the data file VK#14.DAT,
// its directory table (VK#14.TBL) and the generated C++ source that compiles
// the directory into the reader.
//
// Entry bytes are handed in as the reader will see them (texts already in
// the magazine's code page with CR LF line ends); the builder lays them out
// back to back, counts the pages of the texts, scrambles what the reader
// unscrambles and refuses an issue that breaks the data file's rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_file.h"
#include "format/issue_names.h"

namespace vk::issuebuild {

// Every refusal of the builder. The message names the file (and line) or the
// rule that was broken.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr uint8_t kDefaultScrambleKey = 0x6B;
inline constexpr size_t kMaxNameLength = 12;
inline constexpr int kPageLines = 18;

// An entry: name as stored in the directory, plain content (the page count
// is the builder's to fill in).
using Entry = vk::DataEntry;

struct Issue {
  std::vector<Entry> entries;  // in data-file order
  uint8_t key = kDefaultScrambleKey;
  // Module files shipped beside the data file (upper-case names); links to
  // MOD and S3M names must point at one of them.
  std::vector<Entry> modules;
  // Where each entry is named in the ENTRIES file (1-based), when the issue
  // was read from one; messages about an entry then give the line.
  std::vector<int> entry_lines;
};

// The most rows the reader's directory takes.
inline constexpr size_t kMaxEntries = 65535;

using Row = vk::DataRow;

// --- text conversion and pages ---------------------------------------------

// UTF-8 source text -> magazine code page bytes with CR LF line ends. A
// character without a code point, or malformed UTF-8, is an error naming
// origin and line ("text/HELP.TXT:12: ..."). A leading byte order mark is
// dropped.
std::string ConvertText(std::string_view utf8, std::string_view origin);

// Number of 18-line pages of a text entry as the reader counts them: the
// body starts after the title line's CR LF; every CR ends a line (its LF is
// skipped with it); a last line without CR LF counts too. At least 1.
uint16_t CountPages(std::string_view text);

// Upper-casing of ASCII letters and the nine accented lower-case letters of
// the magazine's code page.
uint8_t UpcaseHu(uint8_t c);
std::string UpcaseHu(std::string_view s);
std::string ExtensionOf(std::string_view name);

// True for entries whose bytes go into the data file XOR-ed with the key:
// everything but FLI animations (the reader's extraction unscrambles every
// byte, so unknown kinds are stored scrambled too).
using vk::IsScrambled;

// --- references ------------------------------------------------------------

struct Reference {
  enum Kind { kLink, kPicture } kind;
  std::string target;  // upper-cased and cut to 12 like the reader does
  int line;            // 1-based line of the entry the reference starts on
};

// Link targets and inline picture names of a text entry, read the way the
// reader's page renderer reads the markup.
std::vector<Reference> FindReferences(std::string_view text);

// The largest bookmark overview page the reader can write into BOOKMARK.TXT
// when no page number is wider than page_digits digits (at least 3 are
// always written).
int32_t LargestBookmarkPage(int page_digits);

// --- checks and layout -----------------------------------------------------

// The entry-name rule and the names of the files beside the data file, as
// the reader has them (it saves entries under their names).
using vk::ReservedFileName;
using vk::ValidEntryName;

// Names the reader opens itself; all of them must be in every issue.
const std::vector<std::string>& RequiredEntries();

// Refuses an issue that breaks a rule of the data file; the message lists
// every broken rule, one per line. check_references: every link target and
// picture name must exist (or be a shipped module or a special target).
void CheckIssue(const Issue& issue, bool check_references = true);

// Offsets, sizes and pages of the entries (no checks).
std::vector<Row> LayOut(const Issue& issue);

// The data file's bytes: entries back to back, scrambled as IsScrambled says.
std::string DataFileBytes(const Issue& issue);

// VK#14.TBL: "key 0xNN", then one "NAME OFFSET SIZE PAGES" line per row.
using vk::TableText;

// The generated C++ source defining vk::kCompiledIssue.
std::string TableSource(const std::vector<Row>& rows, uint8_t key);

// --- the issue's figures -----------------------------------------------------

// What one part of the issue holds. Pictures and animations are the distinct
// PCX and FLI entries its texts show inline or link to.
struct Figures {
  int texts = 0;
  int64_t bytes = 0;
  int pages = 0;
  int pictures = 0;
  int animations = 0;
};

// The figures of one section: the articles 14-SS-NN.TXT with the same SS,
// titled after the first section page (a number and .TXT) that lists one.
struct SectionFigures {
  std::string number;  // "00".."99"
  std::string title;   // the section page's title line, UTF-8; empty if none lists it
  Figures figures;
};

struct IssueFigures {
  std::vector<SectionFigures> sections;  // in section-number order
  Figures other;                         // searchable texts outside the sections
  // Every searchable text (all TXT entries but the search and bookmark pages,
  // the impressum and the farewell page); pictures and animations: every PCX
  // entry that is not one of the reader's own, every FLI entry.
  Figures total;
};

IssueFigures CountFigures(const Issue& issue);
// The figures as the builder prints them: one line a section, then the
// other pages and the totals.
std::string FiguresReport(const IssueFigures& figures);

struct Outputs {
  std::filesystem::path dir;     // VK#14.DAT, VK#14.TBL and the modules go here
  std::filesystem::path source;  // generated C++ source (empty: none)
};

// Checks the issue, then writes VK#14.DAT, VK#14.TBL, the source and the
// shipped modules beside the data file. Returns the rows. The data file and
// its table go in as a pair: both are written whole under temporary names,
// then a note naming both (VK#14.NEW) is put down and the two are renamed;
// a build killed after the note is completed by the next build before it
// does anything else, so the folder holds the old pair or the new one.
std::vector<Row> BuildIssue(const Issue& issue, const Outputs& outputs, bool check_references = true);

// Writes the file through a new temporary file beside it (never a link,
// never a fixed name), flushed to the disk before it takes the name.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace vk::issuebuild
