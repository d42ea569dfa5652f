// vk14_pcxgen OUTDIR: draws every picture of the issue and writes it into
// OUTDIR as a PCX file. Refuses to write a set that breaks the reader's
// palette rules.
// vk14_pcxgen --check DIR: checks the pictures found in DIR (for example
// art edited by hand) against the same rules; missing ones are drawn.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vk14_pcxgen OUTDIR\n       vk14_pcxgen --check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check_only = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check_only) return Usage();
  const std::filesystem::path dir = argv[check_only ? 2 : 1];

  std::vector<art::Picture> pictures = art::InterfacePictures();
  for (auto* more : {art::OpeningPictures, art::ArticlePictures})
    for (art::Picture& p : more()) pictures.push_back(std::move(p));

  if (check_only) {
    for (art::Picture& p : pictures) {
      const std::filesystem::path path = dir / p.name;
      if (!std::filesystem::exists(path)) continue;
      auto image = vk::ReadPcxFile(path.string());
      if (!image) {
        std::fprintf(stderr, "vk14_pcxgen: %s is not an 8-bit one-plane PCX picture\n",
                     path.string().c_str());
        return 1;
      }
      p.image = std::move(*image);
    }
  }

  const std::vector<std::string> problems = art::CheckPictures(pictures);
  if (!problems.empty()) {
    for (const std::string& line : problems) std::fprintf(stderr, "vk14_pcxgen: %s\n", line.c_str());
    return 1;
  }
  if (check_only) return 0;

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const art::Picture& p : pictures) {
    const std::string path = (dir / p.name).string();
    if (!vk::WritePcxFile(path, p.image)) {
      std::fprintf(stderr, "vk14_pcxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
