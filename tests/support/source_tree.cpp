/*
 * Finds C++ sources on disk and pulls facts out of their text with light scanning, with no real
 * parser behind it. Include paths come from a regex run over the lines ReadText delivers, while
 * StringLiterals works on text the caller already holds. That scan is one forward pass with a
 * single index and a line counter, and each branch leaves the index on the last character it used,
 * because the loop's own step moves past it.
 */
#include "support/source_tree.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace vktest {

namespace fs = std::filesystem;

std::vector<fs::path> SourceFiles(const fs::path& root) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes results the same on each machine.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> IncludedPaths(const fs::path& file) {
  // Anchored at the line start, so a line opening with // cannot match.
  static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<std::string> paths;
  std::istringstream in(ReadText(file));
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, include)) paths.push_back(m[1]);
  }
  return paths;
}

std::vector<Literal> StringLiterals(std::string_view code) {
  std::vector<Literal> out;
  int line = 1;
  const size_t n = code.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = code[i];
    const char next = i + 1 < n ? code[i + 1] : '\0';
    if (c == '\n') {
      ++line;
    } else if (c == '/' && next == '/') {
      while (i < n && code[i] != '\n') ++i;
      // Steps back so the loop lands on the newline itself and counts it.
      --i;
    } else if (c == '/' && next == '*') {
      i += 2;
      while (i + 1 < n && !(code[i] == '*' && code[i + 1] == '/')) line += code[i++] == '\n';
      ++i;
    } else if (c == '\'') {
      // A quote after a digit separates digits (1'000); else a character.
      if (i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1]))) continue;
      for (++i; i < n && code[i] != '\''; ++i) {
        if (code[i] == '\\') ++i;
      }
    } else if (c == '"') {
      const bool raw = i > 0 && code[i - 1] == 'R';
      // Takes the line before a raw string's own newlines are added, so it names the opening
      // quote.
      Literal literal{line, {}};
      if (raw) {
        const size_t open = code.find('(', i);
        const std::string close = ")" + std::string(code.substr(i + 1, open - i - 1)) + "\"";
        const size_t end = code.find(close, open);
        literal.text = std::string(code.substr(open + 1, end - open - 1));
        line += static_cast<int>(std::count(literal.text.begin(), literal.text.end(), '\n'));
        i = end + close.size() - 1;
      } else {
        for (++i; i < n && code[i] != '"'; ++i) {
          // Copies the backslash and then its partner, so \" does not end the literal.
          if (code[i] == '\\') literal.text += code[i++];
          literal.text += code[i];
        }
      }
      out.push_back(std::move(literal));
    }
  }
  return out;
}

}  // namespace vktest
