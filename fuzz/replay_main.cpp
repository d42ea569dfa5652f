// Runs the fuzz targets' entry points on kept inputs without libFuzzer:
//   vk14_fuzz_replay TARGET FOLDER|FILE...
// every file of the folders, in name order. The ordinary and sanitizer test
// builds replay the kept corpus and the inputs that once crashed a target
// this way. Each target's entry point is compiled under a name of its own
// (the build renames LLVMFuzzerTestOneInput), listed in replay_targets.inc.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define VK14_FUZZ_TARGET(name) extern "C" int vk14_fuzz_##name(const uint8_t* data, size_t size);
#include "replay_targets.inc"
#undef VK14_FUZZ_TARGET

namespace {

using Entry = int (*)(const uint8_t*, size_t);

Entry Find(const std::string& wanted) {
#define VK14_FUZZ_TARGET(name) \
  if (wanted == #name) return &vk14_fuzz_##name;
#include "replay_targets.inc"
#undef VK14_FUZZ_TARGET
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const Entry run = argc > 1 ? Find(argv[1]) : nullptr;
  if (run == nullptr) {
    std::fprintf(stderr, "vk14_fuzz_replay: no such target %s\n", argc > 1 ? argv[1] : "(none)");
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& entry : fs::directory_iterator(argv[i])) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else if (fs::is_regular_file(argv[i], ec)) {
      inputs.emplace_back(argv[i]);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  // The targets work in a scratch folder of their own.
  const fs::path here = fs::current_path();
  for (auto& p : inputs) p = fs::absolute(p);
  for (const fs::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  fs::current_path(here);
  std::printf("%s: %zu inputs replayed\n", argv[1], inputs.size());
  return inputs.empty() ? 1 : 0;
}
