// Builds the font tables from the glyph art.
//
//   vk14_fontgen --out FILE.cpp --latin2 latin2.txt --compose compose.txt ART...
//
// ART files hold the magazine font, one block per code point:
//   == 41 A
//   ........   (16 rows of 8 pixels, '#' set, '.' clear, bit 7 leftmost)
// Every code point 00h..FFh must appear exactly once.
//
// latin2.txt holds marks ("== mark NAME") and whole glyphs ("== U+XXXX name")
// for the text-mode font; compose.txt lines "U+XXXX BB MARK" lay a mark over
// the magazine glyph BB. A code page 852 character takes, in this order, the
// magazine glyph of the same character, a whole glyph, or its composition;
// a character with none of these stops the build.
//
// Outside a block, empty lines and lines starting with "# " are comments.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/codepage.h"

namespace {

using Glyph = std::array<uint8_t, 16>;

struct Block {
  std::string header;  // text after "== "
  Glyph rows{};
  std::string where;  // file:line of the header
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

std::vector<Block> ReadBlocks(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path, "cannot open");
  std::vector<Block> blocks;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == "#" || line.rfind("# ", 0) == 0) continue;
    std::string where = path + ":" + std::to_string(line_no);
    if (line.rfind("== ", 0) != 0) Fail(where, "expected a '== ' header, got '" + line + "'");
    Block b;
    b.header = line.substr(3);
    b.where = where;
    for (int r = 0; r < 16; ++r) {
      if (!std::getline(in, line)) Fail(where, "glyph ends before its 16 rows");
      ++line_no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string row_where = path + ":" + std::to_string(line_no);
      if (line.size() != 8) Fail(row_where, "a row has 8 pixels, got '" + line + "'");
      uint8_t bits = 0;
      for (char c : line) {
        if (c != '#' && c != '.') Fail(row_where, "pixels are '#' or '.', got '" + line + "'");
        bits = static_cast<uint8_t>((bits << 1) | (c == '#' ? 1 : 0));
      }
      b.rows[r] = bits;
    }
    blocks.push_back(b);
  }
  return blocks;
}

// The first word of a header and the rest.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
  size_t sp = s.find(' ');
  if (sp == std::string::npos) return {s, ""};
  return {s.substr(0, sp), s.substr(sp + 1)};
}

std::optional<unsigned long> ParseHex(const std::string& s, size_t max_digits) {
  if (s.empty() || s.size() > max_digits) return std::nullopt;
  size_t used = 0;
  unsigned long v = 0;
  try {
    v = std::stoul(s, &used, 16);
  } catch (...) {
    return std::nullopt;
  }
  if (used != s.size()) return std::nullopt;
  return v;
}

std::optional<char32_t> ParseCodePoint(const std::string& s) {
  if (s.rfind("U+", 0) != 0) return std::nullopt;
  auto v = ParseHex(s.substr(2), 6);
  if (!v) return std::nullopt;
  return static_cast<char32_t>(*v);
}

void WriteTable(std::ostream& out, const char* name, const std::vector<uint8_t>& bytes, size_t per_glyph) {
  out << "const uint8_t " << name << "[" << bytes.size() << "] = {\n";
  char buf[24];
  for (size_t g = 0; g < bytes.size() / per_glyph; ++g) {
    out << "    ";
    for (size_t i = 0; i < per_glyph; ++i) {
      std::snprintf(buf, sizeof buf, "0x%02X,", bytes[g * per_glyph + i]);
      out << buf;
    }
    std::snprintf(buf, sizeof buf, "%02zX", g);
    out << "  // " << buf << "\n";
  }
  out << "};\n";
}

int Run(int argc, char** argv) {
  std::string out_path, latin2_path, compose_path;
  std::vector<std::string> art_paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) Fail(a, "needs a value");
      dst = argv[++i];
    };
    if (a == "--out")
      value(out_path);
    else if (a == "--latin2")
      value(latin2_path);
    else if (a == "--compose")
      value(compose_path);
    else
      art_paths.push_back(a);
  }
  if (out_path.empty() || latin2_path.empty() || compose_path.empty() || art_paths.empty())
    Fail("command line", "usage: --out FILE.cpp --latin2 FILE --compose FILE ART...");

  // Magazine font.
  std::array<std::optional<Glyph>, 256> magazine;
  for (const auto& path : art_paths) {
    for (const auto& b : ReadBlocks(path)) {
      auto code = ParseHex(SplitWord(b.header).first, 2);
      if (!code) Fail(b.where, "header needs a two-digit hex code point");
      if (magazine[*code]) Fail(b.where, "code point drawn twice");
      magazine[*code] = b.rows;
    }
  }
  for (int c = 0; c < 256; ++c) {
    if (!magazine[c]) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "no glyph for code point %02X", c);
      Fail("magazine font", buf);
    }
  }

  // Text-mode pieces.
  std::map<std::string, Glyph> marks;
  std::map<char32_t, Glyph> whole;
  for (const auto& b : ReadBlocks(latin2_path)) {
    auto [kind, rest] = SplitWord(b.header);
    if (kind == "mark") {
      auto name = SplitWord(rest).first;
      if (name.empty() || !marks.emplace(name, b.rows).second) Fail(b.where, "mark without a name or twice");
    } else if (auto u = ParseCodePoint(kind)) {
      if (!whole.emplace(*u, b.rows).second) Fail(b.where, "character drawn twice");
    } else {
      Fail(b.where, "header is 'mark NAME' or 'U+XXXX name'");
    }
  }
  std::map<char32_t, Glyph> composed;
  {
    std::ifstream in(compose_path);
    if (!in) Fail(compose_path, "cannot open");
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
      ++line_no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      std::string where = compose_path + ":" + std::to_string(line_no);
      std::istringstream words(line);
      std::string cp, base, mark, extra;
      words >> cp >> base >> mark >> extra;
      auto u = ParseCodePoint(cp);
      auto b = ParseHex(base, 2);
      if (!u || !b || mark.empty() || !extra.empty()) Fail(where, "expected 'U+XXXX BB MARK'");
      auto m = marks.find(mark);
      if (m == marks.end()) Fail(where, "unknown mark '" + mark + "'");
      Glyph g = *magazine[*b];
      for (int r = 0; r < 16; ++r) g[r] |= m->second[r];
      if (!composed.emplace(*u, g).second) Fail(where, "character composed twice");
    }
  }

  std::vector<uint8_t> font_table(256 * 32, 0);
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 16; ++r) font_table[c * 32 + r] = (*magazine[c])[r];

  std::vector<uint8_t> text_font(256 * 16, 0);
  std::string missing;
  for (int c = 0; c < 256; ++c) {
    char32_t u = vk::kCp852ToUnicode[c];
    std::optional<Glyph> g;
    for (int m = 0; m < 256 && !g; ++m)
      if (vk::kMagazineToUnicode[m] == u) g = magazine[m];
    if (!g) {
      if (auto w = whole.find(u); w != whole.end())
        g = w->second;
      else if (auto k = composed.find(u); k != composed.end())
        g = k->second;
    }
    if (!g) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " %02X (U+%04X)", c, static_cast<unsigned>(u));
      missing += buf;
      continue;
    }
    for (int r = 0; r < 16; ++r) text_font[c * 16 + r] = (*g)[r];
  }

  if (!missing.empty()) Fail("text-mode font", "code page 852 bytes without a glyph:" + missing);

  std::ostringstream src;
  src << "// Generated by vk14_fontgen from src/format/font/*.txt. Do not edit.\n"
         "#include \"format/font.h\"\n\nnamespace vk {\n\n";
  WriteTable(src, "kFontTable", font_table, 32);
  src << "\n";
  WriteTable(src, "kTextModeFont", text_font, 16);
  src << "\n}  // namespace vk\n";

  // Leave an unchanged file alone so nothing rebuilds needlessly.
  {
    std::ifstream old(out_path, std::ios::binary);
    std::stringstream existing;
    existing << old.rdbuf();
    if (old && existing.str() == src.str()) return 0;
  }
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << src.str();
  if (!out.flush()) Fail(out_path, "cannot write");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vk14_fontgen: %s\n", e.what());
    return 1;
  }
}
