// Reading an issue source folder:
//   ENTRIES        one entry name per line, in data-file order; a line whose
//                  first non-blank character is '#' is a comment
//   text/NAME      the TXT entries, UTF-8 (converted to the code page)
//   files/NAME     other entries stored as they are (e.g. an NFO file)
// Pictures and animations are looked up in files/ first, then in the asset
// folders the picture and animation tools wrote. Module files (*.MOD, *.S3M)
// come from the module folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "issue_build.h"

namespace vk::issuebuild {

struct SourceOptions {
  std::filesystem::path source;
  std::vector<std::filesystem::path> asset_dirs;
  std::vector<std::filesystem::path> module_dirs;
  // Stand-ins for missing pictures, animations and linked modules, so an
  // issue builds before its asset tools exist.
  bool placeholders = false;
};

// The entry names of an ENTRIES file; errors name the file and line. The
// line of each name goes to `lines` when given.
std::vector<std::string> ReadEntryList(std::string_view text, std::string_view origin,
                                       std::vector<int>* lines = nullptr);

Issue ReadIssueSource(const SourceOptions& options);

}  // namespace vk::issuebuild
