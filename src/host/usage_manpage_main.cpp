// Writes the man page from its template and the tables of host/usage.h:
//   vk14_manpage TEMPLATE OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/usage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vk14_manpage TEMPLATE OUT\n");
    return 64;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vk14_manpage: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << host::ManPage(text.str());
  return out.good() ? 0 : 1;
}
