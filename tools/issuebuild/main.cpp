// vk14_issuebuild: builds VK#14.DAT, VK#14.TBL and the compiled-in directory
// source from an issue source folder.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "issue_build.h"
#include "issue_source.h"

namespace {

void Usage() {
  std::fprintf(stderr, "usage: vk14_issuebuild --source DIR --out DIR [--cpp FILE]\n"
                       "         [--assets DIR]... [--modules DIR]... [--placeholder-assets]\n"
                       "         [--key 0xNN] [--no-reference-check]\n");
}

}  // namespace

// Reads the options, then loads, builds and reports. Returns 0 after a build, 1 when reading or
// building throws, and 2 with the usage text for a wrong command line.
int main(int argc, char** argv) {
  using namespace vk::issuebuild;
  SourceOptions source;
  Outputs outputs;
  uint8_t key = kDefaultScrambleKey;
  bool check_references = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the current option. It captures i by reference and moves it on, so
    // the loop does not read the value as an option; an option standing last exits with 2.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--source")
      source.source = value();
    else if (arg == "--out")
      outputs.dir = value();
    else if (arg == "--cpp")
      outputs.source = value();
    else if (arg == "--assets")
      source.asset_dirs.push_back(value());
    else if (arg == "--modules")
      source.module_dirs.push_back(value());
    else if (arg == "--placeholder-assets")
      source.placeholders = true;
    else if (arg == "--no-reference-check")
      check_references = false;
    else if (arg == "--key")
      key = static_cast<uint8_t>(std::stoul(value(), nullptr, 0));
    else {
      Usage();
      return 2;
    }
  }
  // Only these two folders are required; without --cpp the source path stays empty and no C++
  // source is generated.
  if (source.source.empty() || outputs.dir.empty()) {
    Usage();
    return 2;
  }
  try {
    Issue issue = ReadIssueSource(source);
    // Must be set before BuildIssue, which scrambles the entries with it.
    issue.key = key;
    const std::vector<Row> rows = BuildIssue(issue, outputs, check_references);
    std::map<std::string, int> kinds;
    int64_t bytes = 0;
    for (const Row& r : rows) {
      ++kinds[ExtensionOf(r.name)];
      bytes += r.size;
    }
    std::string summary;
    // The map sorts by extension, and each item starts with a blank: 12 TXT and 3 PCX entries give
    // " 3 PCX 12 TXT". The + 1 below skips the first blank.
    for (const auto& [ext, n] : kinds) summary += " " + std::to_string(n) + " " + ext;
    std::printf("VK#14.DAT: %zu entries (%s ), %lld bytes; %zu modules\n", rows.size(), summary.c_str() + 1,
                static_cast<long long>(bytes), issue.modules.size());
    std::printf("%s", FiguresReport(CountFigures(issue)).c_str());
  } catch (const BuildError& e) {
    // BuildError derives from std::runtime_error, so this handler must stand before the general
    // one.
    std::fprintf(stderr, "vk14_issuebuild: the issue was not built:\n%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vk14_issuebuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
