// The hosts share code only through the host core: no host includes another
// host, and the core includes none of them (only the native main's choice of
// host, launch.cpp, names the hosts it picks from).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/source_tree.h"

namespace {

namespace fs = std::filesystem;

const char* const kHosts[] = {"sdl", "headless", "web"};

// The host folders a file includes from ("host/sdl/x.h" gives "sdl").
std::vector<std::string> IncludedHosts(const fs::path& file) {
  std::vector<std::string> hosts;
  for (const std::string& path : vktest::IncludedPaths(file)) {
    if (path.rfind("host/", 0) != 0) continue;
    const size_t slash = path.find('/', 5);
    if (slash != std::string::npos) hosts.push_back(path.substr(5, slash - 5));
  }
  return hosts;
}

TEST(HostStructure, NoHostIncludesAnotherAndTheCoreIncludesNone) {
  const fs::path root = fs::path(VK14_SOURCE_DIR) / "src" / "host";
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), root);
    const std::string own = relative.has_parent_path() ? relative.begin()->string() : "";
    if (own.empty() && relative.stem() == "launch") continue;
    for (const std::string& included : IncludedHosts(entry.path())) {
      EXPECT_EQ(included, own) << "src/host/" << relative.string() << " includes host/" << included;
    }
  }
  // The walk found the hosts (a wrong root would pass with nothing read).
  for (const char* host : kHosts) EXPECT_TRUE(fs::is_directory(root / host)) << host;
  EXPECT_GT(files, 20);
}

TEST(HostStructure, TheGuardSeesAnIncludeOfAnotherHost) {
  const fs::path dir = fs::temp_directory_path() / "vk14_host_includes";
  fs::create_directories(dir);
  const fs::path file = dir / "x.cpp";
  std::ofstream(file) << "#include \"host/render.h\"\n  #  include \"host/headless/script.h\"\n"
                      << "// #include \"host/web/web_host.h\" in a comment is no include\n";
  EXPECT_EQ(IncludedHosts(file), std::vector<std::string>{"headless"});
}

}  // namespace
