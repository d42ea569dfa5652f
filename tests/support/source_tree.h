// Reading the project's own source files for the tests that guard its
// structure: the files of a folder, what each one includes, and the string
// literals its code spells (comments left out).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vktest {

// The .h and .cpp files below root, in a stable order.
std::vector<std::filesystem::path> SourceFiles(const std::filesystem::path& root);

std::string ReadText(const std::filesystem::path& file);

// The paths of the file's #include lines, as written ("host/sdl/x.h",
// "vector"); commented-out lines are no include.
std::vector<std::string> IncludedPaths(const std::filesystem::path& file);

struct Literal {
  int line = 0;      // 1-based
  std::string text;  // between the quotes, escapes as written
};
// The string literals of C++ code, outside comments and character literals
// (raw strings and digit separators understood).
std::vector<Literal> StringLiterals(std::string_view code);

}  // namespace vktest
