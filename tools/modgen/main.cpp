// vk14_modgen OUTDIR: composes the four modules and writes them.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "format/issue_names.h"
#include "song.h"

namespace {

// A failed open leaves the stream in its failed state, so the write does nothing and the one test
// at the end covers both.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vk14_modgen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    struct Job {
      const char* name;
      std::vector<uint8_t> bytes;
    };
    // All four modules are composed and packed before a file is opened, so a song its writer
    // rejects leaves OUTDIR untouched. Names and writers pair by position: the third is the S3M.
    Job jobs[] = {{vk::kModuleFileNames[0], modgen::WriteMod(modgen::ComposeOdaat())},
                  {vk::kModuleFileNames[1], modgen::WriteMod(modgen::ComposeEjjel())},
                  {vk::kModuleFileNames[2], modgen::WriteS3m(modgen::ComposeCsillag())},
                  {vk::kModuleFileNames[3], modgen::WriteMod(modgen::ComposeVonat())}};
    for (const Job& job : jobs) {
      std::string path = dir + "/" + job.name;
      // Stops at the first failure; files already written stay. OUTDIR must exist, as opening a
      // file does not create it.
      if (!WriteFile(path, job.bytes)) {
        std::fprintf(stderr, "vk14_modgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vk14_modgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
