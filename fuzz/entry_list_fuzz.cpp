// The issue builder's source reader on an arbitrary ENTRIES file: the list
// of names with their lines, then a source folder of that list read (its
// texts empty); every refusal is a BuildError, and no name that is not a
// plain DOS name is ever used as a path.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "issue_build.h"
#include "issue_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  using namespace vk::issuebuild;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "vk14-fuzz-entries-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    return fs::path(made != nullptr ? made : ".");
  }();
  try {
    std::vector<int> lines;
    const std::vector<std::string> names = ReadEntryList(text, "ENTRIES", &lines);
    if (lines.size() != names.size()) std::abort();
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] <= lines[i - 1]) std::abort();
    }
    if (names.size() > 2000) return 0;  // reading thousands of files teaches nothing more
    std::error_code ec;
    fs::remove_all(root / "src", ec);
    fs::create_directories(root / "src" / "text");
    {
      std::FILE* list = std::fopen((root / "src" / "ENTRIES").c_str(), "wb");
      if (list == nullptr) return 0;
      std::fwrite(text.data(), 1, text.size(), list);
      std::fclose(list);
    }
    SourceOptions options{root / "src", {}, {}, true};
    const Issue issue = ReadIssueSource(options);
    for (const Entry& e : issue.entries) {
      if (!ValidEntryName(e.name)) std::abort();
    }
    CheckIssue(issue);
  } catch (const BuildError&) {
  }
  return 0;
}
