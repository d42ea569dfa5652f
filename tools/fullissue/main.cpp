// vk14_fullissue: generates the full-size issue (VK#14.DAT, VK#14.TBL, the
// modules and the compiled-in directory source) into a folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "full_issue.h"
#include "issue_build.h"

// Returns 2 for a bad command line, 1 when generating or writing throws, and 0 on success.
int main(int argc, char** argv) {
  using namespace vk;
  fullissue::Options options;
  issuebuild::Outputs outputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch that takes one, so it ends in
    // the usage message.
    const bool has_value = i + 1 < argc;
    if (arg == "--out" && has_value)
      outputs.dir = argv[++i];
    else if (arg == "--cpp" && has_value)
      outputs.source = argv[++i];
    else if (arg == "--assets" && has_value)
      options.asset_dirs.push_back(argv[++i]);
    else if (arg == "--modules" && has_value)
      options.module_dirs.push_back(argv[++i]);
    else if (arg == "--placeholder-assets")
      options.placeholders = true;
    else {
      std::fprintf(stderr, "usage: vk14_fullissue --out DIR [--cpp FILE] [--assets DIR]...\n"
                           "         [--modules DIR]... [--placeholder-assets]\n");
      return 2;
    }
  }
  if (outputs.dir.empty()) {
    std::fprintf(stderr, "vk14_fullissue: --out is required\n");
    return 2;
  }
  try {
    const issuebuild::Issue issue = fullissue::MakeFullIssue(options);
    // The issue is checked before the first file is written, so a failed check leaves the output
    // folder untouched.
    const auto rows = issuebuild::BuildIssue(issue, outputs);
    // The end of the last row is reported as the total. rows.back() is valid here because the
    // check throws for an issue without entries.
    std::printf("full issue: %zu entries, %lld bytes\n", rows.size(),
                static_cast<long long>(rows.back().offset + rows.back().size));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vk14_fullissue: %s\n", e.what());
    return 1;
  }
  return 0;
}
