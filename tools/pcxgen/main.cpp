// vk14_pcxgen OUTDIR: draws every picture of the issue and writes it into
// OUTDIR as a PCX file. Refuses to write a set that breaks the reader's
// palette rules.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vk14_pcxgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);

  std::vector<art::Picture> pictures = art::InterfacePictures();
  for (auto* more : {art::OpeningPictures, art::ArticlePictures})
    for (art::Picture& p : more()) pictures.push_back(std::move(p));

  const std::vector<std::string> problems = art::CheckPictures(pictures);
  if (!problems.empty()) {
    for (const std::string& line : problems) std::fprintf(stderr, "vk14_pcxgen: %s\n", line.c_str());
    return 1;
  }
  for (const art::Picture& p : pictures) {
    const std::string path = (out_dir / p.name).string();
    if (!vk::fmt::WritePcxFile(path, p.image)) {
      std::fprintf(stderr, "vk14_pcxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
