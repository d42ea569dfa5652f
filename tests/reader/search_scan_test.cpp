// The search's block scan against the byte-at-a-time rule it stands for:
// the same folded bytes, lines and hits, with the match carried across the
// runs the window splits an article into.
#include "reader/search_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "format/text.h"

namespace {

const std::array<uint8_t, 256>& Fold() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = vk::UpcaseHu(static_cast<uint8_t>(c));
    return t;
  }();
  return table;
}

struct Outcome {
  std::string folded;
  uint32_t lines = 0;
  std::vector<uint32_t> hit_lines;
  size_t k = 1;
  bool operator==(const Outcome&) const = default;
};

// The rule byte by byte: fold, count a CR, then the match step.
Outcome ByteRule(std::string text, const std::string& term, size_t k = 1) {
  Outcome o;
  for (char& ch : text) {
    const uint8_t c = Fold()[static_cast<uint8_t>(ch)];
    ch = static_cast<char>(c);
    if (c == 13) ++o.lines;
    if (term.empty()) continue;
    if (static_cast<uint8_t>(term[k - 1]) != c) {
      k = 1;
    } else if (k < term.size()) {
      ++k;
    } else {
      o.hit_lines.push_back(o.lines);
      k = 1;
    }
  }
  o.folded = text;
  o.k = k;
  return o;
}

// The block scan over `text` cut into runs at `cuts`.
Outcome Blocks(std::string text, const std::string& term, const std::vector<size_t>& cuts, size_t k = 1) {
  static const vk::BlockFold fold(Fold());
  Outcome o;
  vk::ScanState state{0, k};
  size_t from = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(text.size());
  for (size_t end : ends) {
    auto* bytes = reinterpret_cast<uint8_t*>(text.data());
    vk::ScanBody(
        bytes + from, end - from, fold, reinterpret_cast<const uint8_t*>(term.data()), term.size(), state,
        [](void* context, uint32_t line) { static_cast<Outcome*>(context)->hit_lines.push_back(line); }, &o);
    from = end;
  }
  o.folded = text;
  o.lines = state.line;
  o.k = state.k;
  return o;
}

std::string At(size_t offset, const std::string& s, size_t size, char filler = '.') {
  std::string text(size, filler);
  text.replace(offset, s.size(), s);
  return text;
}

// Every test runs with 32-byte blocks where the processor has them and
// with 16-byte ones.
class SearchScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    wide_ = vk::ScanUsesWideBlocks();
    if (GetParam() && !wide_) GTEST_SKIP() << "no AVX2 here";
    vk::ScanUsesWideBlocks() = GetParam();
  }
  void TearDown() override { vk::ScanUsesWideBlocks() = wide_; }
  bool wide_ = false;
};

TEST_P(SearchScan, CasesOfTheByteRule) {
  struct Case {
    const char* what;
    std::string text, term;
    size_t hits;
  };
  const std::string hu_lower = "k\x82perny\x93";  // képernyő
  const std::string hu_upper = "K\x90PERNY\xA7";  // KÉPERNYŐ
  const Case cases[] = {
      {"no overlap: AA in AAA", "xAAAx", "AA", 1},
      {"no overlap: AA in AAAA", "xAAAAx", "AA", 2},
      {"the breaking byte is not tested again", "AAAB", "AAB", 0},
      {"two in a row", "AABAAB", "AAB", 2},
      {"first bytes before a pair", "aaab ab aab", "AB", 2},
      {"five first bytes: the fifth starts the match", "AAAAAB", "AB", 1},
      {"four first bytes: the fourth breaks one", "AAAAB", "AB", 0},
      {"case folds", "Alma alma ALMA aLmA", "ALMA", 4},
      {"accents fold to their capitals", hu_lower + " " + hu_upper, hu_upper, 2},
      {"e is not \x82", "kepernyo", hu_upper, 0},
      {"a one-byte term", "aXaXAXa", "A", 4},
      {"an empty term finds nothing", "aaaa", "", 0},
      {"a term with a CR", "ab\rcab\rc", "B\rC", 2},
      {"a match at the very end", At(61, "ALMA", 65), "ALMA", 1},
      {"a match at the very start", At(0, "alma", 65), "ALMA", 1},
      {"a colour code breaks a word",
       "al\xEF"
       "1ma",
       "ALMA", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome expected = ByteRule(c.text, c.term);
    EXPECT_EQ(expected.hit_lines.size(), c.hits);
    EXPECT_TRUE(Blocks(c.text, c.term, {}) == expected);
  }
}

TEST_P(SearchScan, MatchesAcrossBlockEndsAndRunEnds) {
  // A term at every offset around the 16- and 32-byte block ends, the text
  // cut into runs at every place inside the match.
  for (const std::string term : {"ALMA", "AAB", "KK", "K"}) {
    for (size_t offset = 10; offset < 70; ++offset) {
      const std::string text = At(offset, term, 100, 'a');
      const Outcome expected = ByteRule(text, term);
      SCOPED_TRACE(term + " at " + std::to_string(offset));
      ASSERT_TRUE(Blocks(text, term, {}) == expected);
      for (size_t cut = offset; cut <= offset + term.size(); ++cut)
        ASSERT_TRUE(Blocks(text, term, {cut}) == expected) << "cut at " << cut;
    }
  }
  // A partial match carried in from the run before.
  EXPECT_TRUE(Blocks("MAxALMA", "ALMA", {}, 3) == ByteRule("MAxALMA", "ALMA", 3));
}

TEST_P(SearchScan, AgreesWithTheByteRuleOnRandomText) {
  // Few distinct bytes, so that partial matches, rows of first bytes and
  // hits are everywhere; texts long enough for many blocks, cut at random.
  const std::string alphabet = "aAbB\r\xA0\x8F\x93\xA7 ";
  std::mt19937 random(14);
  for (int round = 0; round < 400; ++round) {
    std::string text(1 + random() % 300, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string term(random() % 5, ' ');
    for (char& c : term)
      c = static_cast<char>(Fold()[static_cast<uint8_t>(alphabet[random() % alphabet.size()])]);
    std::vector<size_t> cuts;
    for (size_t at = random() % 64; at < text.size(); at += 1 + random() % 64) cuts.push_back(at);
    const Outcome expected = ByteRule(text, term);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Blocks(text, term, cuts) == expected);
  }
}

TEST_P(SearchScan, FoldsEveryByteAsTheTableDoes) {
  std::string all;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const Outcome o = Blocks(all, "", {});
  for (size_t i = 0; i < all.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(o.folded[i]), Fold()[static_cast<uint8_t>(all[i])]) << i;
}

INSTANTIATE_TEST_SUITE_P(Blocks, SearchScan, ::testing::Values(true, false),
                         [](const auto& param_info) { return param_info.param ? "Wide" : "Narrow"; });

}  // namespace
