// Writes the demo issue's entries as fuzz seeds: make_seeds TBL DAT OUTDIR
// puts every entry, as the reader sees it, into OUTDIR/<extension>/<name>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: vk14_fuzz_seeds VK#14.TBL VK#14.DAT OUTDIR\n";
    return 2;
  }
  std::ifstream table(argv[1]);
  std::ifstream dat(argv[2], std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(dat)), {});
  std::string word;
  unsigned key = 0;
  // The key is read as hexadecimal, so "key 6B" gives 107. std::dec then restores decimal for the
  // offsets and sizes in the rows.
  if (!(table >> word) || word != "key" || !(table >> std::hex >> key >> std::dec)) {
    std::cerr << "no key line in " << argv[1] << "\n";
    return 1;
  }
  std::string name;
  long offset = 0, size = 0, pages = 0;
  int written = 0;
  // Stops at the first row that does not yield a name and three numbers.
  while (table >> name >> offset >> size >> pages) {
    // Rows reaching outside the data are skipped; one ending exactly at the last byte is kept.
    if (offset < 0 || size < 0 || static_cast<size_t>(offset + size) > data.size()) continue;
    const auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "other" : name.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // FLI entries are copied as they are. For the others XOR undoes itself: with key 6B, a stored
    // 2A becomes 41.
    const bool plain = ext == "fli";
    std::string bytes = data.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
    if (!plain)
      for (auto& c : bytes) c = static_cast<char>(c ^ static_cast<char>(key));
    const fs::path dir = fs::path(argv[3]) / ext;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written;
  }
  std::cout << written << " seeds in " << argv[3] << "\n";
  // Finding no usable entry counts as failure, so a calling script notices an empty seed set.
  return written > 0 ? 0 : 1;
}
