// Deterministic Hungarian-like text of exact byte sizes, in the magazine's
// code page, for the full-size issue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::fullissue {

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in lo..hi (inclusive).
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

 private:
  uint64_t state_;
};

// Magazine bytes of a UTF-8 literal of the generator (its own words).
std::string Mag(const char* utf8);

// One body line: fixed bytes, or filler words between prefix and suffix
// (markup around them), whose length the text maker chooses.
struct Line {
  std::string fixed;
  std::string prefix, suffix;
  double weight = 0;  // > 0: a filler line
  static Line Fixed(std::string bytes) { return Line{std::move(bytes), {}, {}, 0}; }
  static Line Filler(double weight, std::string prefix = {}, std::string suffix = {}) {
    return Line{{}, std::move(prefix), std::move(suffix), weight};
  }
};

// Title line, then every line ended by CR LF; the filler words are chosen so
// that the whole text is exactly size bytes. A filler line shows at most
// max_visible characters. Throws when the size cannot be met.
std::string MakeText(Rng& rng, const std::string& title, const std::vector<Line>& lines, int64_t size,
                     int max_visible = 76);

// Words of exactly n bytes (sentences of the vocabulary, cut to fit).
std::string Words(Rng& rng, int n);

// A title of a few capitalised words, at most max_bytes long.
std::string Title(Rng& rng, int max_bytes);

}  // namespace vk::fullissue
