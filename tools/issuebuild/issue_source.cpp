/*
 * Turns a source folder into an Issue held in memory. ReadEntryList reduces the ENTRIES text to
 * names and their line numbers; ReadIssueSource then finds the bytes for each name, collecting
 * most problems so that one error can report them together. Modules are gathered last, because the
 * placeholder modules depend on the links in the texts already loaded. Nothing is laid out or
 * scrambled here: entries hold plain content in list order.
 */
#include "issue_source.h"

#include <algorithm>
#include <set>

#include "format/issue_names.h"
#include "placeholder.h"
#include "format/codepage.h"

namespace vk::issuebuild {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The extension alone decides, and callers pass the name already upper-cased.
bool IsModuleName(std::string_view name) { return KindOfEntry(name) == EntryKind::kMusic; }

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

// Blank and comment lines still count towards line_no, so messages match what an editor shows. A
// name may be followed by a comment after a blank: "A.TXT # note" gives A.TXT, "A.TXT B.TXT"
// throws, and "A.TXT#x" stays one name.
std::vector<std::string> ReadEntryList(std::string_view text, std::string_view origin, std::vector<int>* lines) {
  std::vector<std::string> names;
  int line_no = 0;
  size_t pos = 0;
  // With <= a final line without a newline is read too; after a trailing newline it yields one
  // more empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line_no;
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find_first_of(" \t");
    if (blank != std::string::npos) {
      const std::string rest = Trim(line.substr(blank));
      if (!rest.empty() && rest[0] != '#') {
        throw BuildError(std::string(origin) + ":" + std::to_string(line_no) +
                         ": one entry name per line ('" + line + "')");
      }
      names.push_back(line.substr(0, blank));
    } else {
      names.push_back(line);
    }
    // Pushed once per name, so lines[i] belongs to names[i]; the caller indexes both together.
    if (lines != nullptr) lines->push_back(line_no);
  }
  return names;
}

namespace {

// A source is read only from a plain file: a link could pack any file of
// the machine into the issue.
bool PlainFile(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, not its target. With the error code a missing path
  // simply gives false instead of throwing.
  return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}
bool IsLink(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::symlink;
}

}  // namespace

Issue ReadIssueSource(const SourceOptions& options) {
  const fs::path list = options.source / "ENTRIES";
  if (IsLink(list)) throw BuildError(list.string() + ": a link; the issue is built only from plain files");
  std::vector<int> lines;
  const std::vector<std::string> names = ReadEntryList(ReadWholeFile(list), list.string(), &lines);
  if (names.size() > kMaxEntries) {
    // Index kMaxEntries is the first entry too many: lines[65535] is the line of entry 65536.
    throw BuildError(list.string() + ":" + std::to_string(lines[kMaxEntries]) + ": entry " +
                     std::to_string(kMaxEntries + 1) + " of " + std::to_string(names.size()) +
                     ": the reader's directory holds at most " + std::to_string(kMaxEntries) + " entries");
  }

  Issue issue;
  // Problems with single entries pile up here and are thrown together after the loop. A text that
  // ConvertText refuses ends the run at once instead.
  std::vector<std::string> missing;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string where = list.string() + ":" + std::to_string(lines[i]) + ": ";
    // A name is never used as a path before it is known to be a plain one.
    if (!ValidEntryName(name)) {
      missing.push_back(where + vk::Utf8FromMagazine(name) + ": not a DOS 8.3 name in upper case");
      continue;
    }
    Entry e;
    e.name = name;
    if (KindOfEntry(name) == EntryKind::kText) {
      const fs::path file = options.source / "text" / name;
      // Asked before PlainFile, which is false for a link as well, so that the message can tell a
      // link from a missing file.
      if (IsLink(file)) {
        missing.push_back(where + name + ": " + file.string() + " is a link; the issue is built only from plain files");
        continue;
      }
      if (!PlainFile(file)) {
        missing.push_back(where + name + ": no text file " + file.string());
        continue;
      }
      e.bytes = ConvertText(ReadWholeFile(file), (fs::path("text") / name).string());
    } else {
      // Search order: files/ first, then the asset folders as given; the first hit wins. A link
      // ends the search even if a later folder has a plain file of that name.
      std::vector<fs::path> places{options.source / "files"};
      places.insert(places.end(), options.asset_dirs.begin(), options.asset_dirs.end());
      bool found = false;
      bool linked = false;
      for (const fs::path& dir : places) {
        if (IsLink(dir / name)) {
          missing.push_back(where + name + ": " + (dir / name).string() +
                            " is a link; the issue is built only from plain files");
          linked = true;
          break;
        }
        if (PlainFile(dir / name)) {
          e.bytes = ReadWholeFile(dir / name);
          found = true;
          break;
        }
      }
      // The link is already reported; going on would report the entry again as not found or put a
      // placeholder in its place.
      if (linked) continue;
      const EntryKind kind = KindOfEntry(name);
      if (!found && options.placeholders && kind == EntryKind::kPicture) {
        e.bytes = PlaceholderPcxFor(name);
      } else if (!found && options.placeholders && kind == EntryKind::kAnimation) {
        e.bytes = PlaceholderFli();
      } else if (!found) {
        missing.push_back(where + name + ": not in files/ nor in the asset folders");
        continue;
      }
    }
    issue.entries.push_back(std::move(e));
    // Must stay in step with entries, since later messages look up an entry's line by its index.
    issue.entry_lines.push_back(lines[i]);
  }
  if (!missing.empty()) {
    std::string message;
    for (const std::string& m : missing) message += m + "\n";
    message.pop_back();
    throw BuildError(message);
  }

  // Modules: every MOD and S3M file of the module folders (first one wins).
  std::set<std::string> have;
  for (const fs::path& dir : options.module_dirs) {
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.is_symlink() && IsModuleName(UpperAscii(f.path().filename().string()))) {
        throw BuildError(f.path().string() + ": a link; the issue is built only from plain files");
      }
      if (f.is_regular_file() && !f.is_symlink()) files.push_back(f.path());
    }
    // Directory order is unspecified; sorting makes the module order, and the winner among names
    // differing only in case, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      const std::string name = UpperAscii(f.filename().string());
      // The name test comes first so that other files never enter the set.
      if (!IsModuleName(name) || !have.insert(name).second) continue;
      issue.modules.push_back({name, ReadWholeFile(f)});
    }
  }
  if (options.placeholders) {
    // The first module name is wanted even if no text links to it; the rest come from link
    // targets, which FindReferences has already upper-cased.
    std::set<std::string> wanted{kModuleFileNames[0]};
    for (const Entry& e : issue.entries) {
      if (KindOfEntry(e.name) != EntryKind::kText) continue;
      for (const Reference& r : FindReferences(e.bytes)) {
        if (r.kind == Reference::kLink && IsModuleName(r.target)) wanted.insert(r.target);
      }
    }
    for (const std::string& name : wanted) {
      // insert succeeds only for names no module folder supplied, so a real module is never
      // replaced.
      if (have.insert(name).second) {
        issue.modules.push_back({name, PlaceholderModule(ExtensionOf(name) == "S3M")});
      }
    }
  }
  return issue;
}

}  // namespace vk::issuebuild
