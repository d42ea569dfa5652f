// The font generator refuses damaged glyph art with the place of the fault
// instead of writing a table from it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the built font generator as a separate process on small faulty art files and checks that it
// fails, says where and writes no table. Generate does one run and returns its Outcome. The glyph
// here is well formed, a header and 16 rows of 8 pixels, and serves as raw material for some of
// the faulty inputs.
const std::string kGlyphA =
    "== 41 A\n"
    "........\n........\n........\n...##...\n..####..\n.##..##.\n.##..##.\n.##..##.\n"
    ".######.\n.##..##.\n.##..##.\n.##..##.\n........\n........\n........\n........\n";

// The status stays -1 if the process cannot be started; otherwise it is the raw value from pclose,
// fit only for comparing with zero.
struct Outcome {
  int status = -1;
  std::string output;
};

Outcome Generate(const fs::path& dir, const std::string& art) {
  fs::path art_path = dir / "bad.txt";
  // The temporary stream closes at the end of this statement, so the art is on disk before the
  // command runs.
  std::ofstream(art_path) << art;
  const std::string font_dir = std::string(VK14_SOURCE_DIR) + "/src/format/font/";
  // popen captures standard output only, so 2>&1 is needed to catch messages sent to standard
  // error.
  std::string cmd = std::string(VK14_BUILD_DIR) + "/src/format/vk14_fontgen --out " +
                    (dir / "out.cpp").string() + " --latin2 " + font_dir + "latin2.txt --compose " +
                    font_dir + "compose.txt " + art_path.string() + " 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), p)) o.output += buf.data();
  o.status = pclose(p);
  return o;
}

TEST(FontGenerator, RejectsDamagedArt) {
  struct Case {
    std::string art;
    std::string message;
  };
  // Line numbers count from 1 and include comments and blank lines. A glyph takes 17 lines, so its
  // repeat is reported at 18. The last case is sound art that fails because other code points are
  // absent.
  const Case cases[] = {
      {"== 41 A\n.......\n", "bad.txt:2: a row has 8 pixels"},
      {"# comment\n\n== 41 A\n..x.....\n", "bad.txt:4: pixels are '#' or '.'"},
      {"== 41 A\n........\n........\n", "bad.txt:1: glyph ends before its 16 rows"},
      {"........\n", "bad.txt:1: expected a '== ' header"},
      {"== 4G" + kGlyphA.substr(5), "bad.txt:1: header needs a two-digit hex code point"},
      {kGlyphA + kGlyphA, "bad.txt:18: code point drawn twice"},
      {kGlyphA, "no glyph for code point 00"},
  };
  fs::path dir = fs::temp_directory_path() / ("vk14_fontgen_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    Outcome o = Generate(dir, c.art);
    EXPECT_NE(o.status, 0) << c.message;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(dir / "out.cpp")) << c.message;
  }
  fs::remove_all(dir);
}

}  // namespace
