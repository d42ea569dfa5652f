// Whole-program runs of the reader for tests: the real vk14 binary with the
// headless host, in a folder of the test's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vktest {

struct ReaderRun {
  int exit_code = -1;
  std::string out;  // standard output (the console mirror), UTF-8
  std::string err;  // standard error
};

struct ReaderOptions {
  std::string cwd;                // run folder (must exist)
  std::string script;             // replay script text ("" = none)
  std::vector<std::string> args;  // extra arguments (host options, switches)
  std::string binary;             // default: the demo issue's vk14
  bool headless = true;
  std::string shell_prefix;  // shell words run before the reader, e.g. "ulimit -f 0 &&"
};

// Runs the reader; screenshots of `shot NAME` lines land in cwd/NAME.png.
ReaderRun RunReader(const ReaderOptions& options);

// A fresh, empty folder under the test temp folder.
std::string MakeTempDir(const std::string& tag);
// Copies a file (e.g. the built VK#14.DAT) into a folder; returns the copy's path.
std::string CopyInto(const std::string& file, const std::string& folder);
// The demo issue's files in the build folder.
std::string BuildPath(const std::string& name);
bool FileExists(const std::string& path);
uint64_t FileSize(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A folder ready for a demo-issue run: VK#14.DAT, VK#14.TBL and the
// modules copied in, and a private drive C.
std::string PrepareDemoRun(const std::string& tag);

}  // namespace vktest
