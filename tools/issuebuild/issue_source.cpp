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

bool IsModuleName(std::string_view name) { return KindOfEntry(name) == EntryKind::kMusic; }

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

std::vector<std::string> ReadEntryList(std::string_view text, std::string_view origin) {
  std::vector<std::string> names;
  int line_no = 0;
  size_t pos = 0;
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
  }
  return names;
}

Issue ReadIssueSource(const SourceOptions& options) {
  const fs::path list = options.source / "ENTRIES";
  const std::vector<std::string> names = ReadEntryList(ReadWholeFile(list), list.string());

  Issue issue;
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    // A name is never used as a path before it is known to be a plain one.
    if (!ValidEntryName(name)) {
      missing.push_back(vk::Utf8FromMagazine(name) + ": not a DOS 8.3 name in upper case");
      continue;
    }
    Entry e;
    e.name = name;
    if (KindOfEntry(name) == EntryKind::kText) {
      const fs::path file = options.source / "text" / name;
      if (!fs::is_regular_file(file)) {
        missing.push_back(name + ": no text file " + file.string());
        continue;
      }
      e.bytes = ConvertText(ReadWholeFile(file), (fs::path("text") / name).string());
    } else {
      std::vector<fs::path> places{options.source / "files"};
      places.insert(places.end(), options.asset_dirs.begin(), options.asset_dirs.end());
      bool found = false;
      for (const fs::path& dir : places) {
        if (fs::is_regular_file(dir / name)) {
          e.bytes = ReadWholeFile(dir / name);
          found = true;
          break;
        }
      }
      const EntryKind kind = KindOfEntry(name);
      if (!found && options.placeholders && kind == EntryKind::kPicture) {
        e.bytes = PlaceholderPcxFor(name);
      } else if (!found && options.placeholders && kind == EntryKind::kAnimation) {
        e.bytes = PlaceholderFli();
      } else if (!found) {
        missing.push_back(name + ": not in files/ nor in the asset folders");
        continue;
      }
    }
    issue.entries.push_back(std::move(e));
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
      if (f.is_regular_file()) files.push_back(f.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      const std::string name = UpperAscii(f.filename().string());
      if (!IsModuleName(name) || !have.insert(name).second) continue;
      issue.modules.push_back({name, ReadWholeFile(f)});
    }
  }
  if (options.placeholders) {
    std::set<std::string> wanted{kModuleFileNames[0]};
    for (const Entry& e : issue.entries) {
      if (KindOfEntry(e.name) != EntryKind::kText) continue;
      for (const Reference& r : FindReferences(e.bytes)) {
        if (r.kind == Reference::kLink && IsModuleName(r.target)) wanted.insert(r.target);
      }
    }
    for (const std::string& name : wanted) {
      if (have.insert(name).second) {
        issue.modules.push_back({name, PlaceholderModule(ExtensionOf(name) == "S3M")});
      }
    }
  }
  return issue;
}

}  // namespace vk::issuebuild
