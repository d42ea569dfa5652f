// The search over the full-size issue, from XMS and from the data file,
// against a SIMD candidate scan of the same bytes in memory; and the time
// from the K prompt to the drawn results page.
#include <benchmark/benchmark.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <unistd.h>

#include <algorithm>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench_issue.h"
#include "archive/xms_cache.h"
#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "reader/page.h"
#include "reader/search.h"
#include "session/history.h"

namespace {

namespace fs = std::filesystem;

using FullIssue = vkbench::BenchIssue;
const FullIssue& Issue() { return vkbench::FullSizeIssue(); }

bool Searchable(const std::string& name) {
  return name.size() >= 3 && name.substr(name.size() - 3) == "TXT" && name != "SEARCH.TXT" &&
         name != "BOOKMARK.TXT" && name != "IMPRESUM.TXT" && name != "KILEP.TXT";
}

// The full-size issue ready to search: from the XMS copy or the data file.
struct Workspace : vkbench::IssueWorkspace {
  Workspace(const FullIssue& issue, bool xms) : IssueWorkspace(issue) {
    vk::ResetViewerState();
    vk::ResetHistoryState();
    vk::OpenDataFile();
    if (xms) vk::UploadToXms(true);
    vk::SetGraphicsMode();
  }
  ~Workspace() { vk::ReleaseXms(); }
};

int64_t SearchableBytes(const FullIssue& issue) {
  int64_t n = 0;
  for (const auto& r : issue.rows) n += Searchable(r.name) ? r.size : 0;
  return n;
}

void RunSearchBench(benchmark::State& state, bool xms) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  Workspace ws(issue, xms);
  for (auto _ : state) vk::RunSearch("k\x82perny\x93");
  state.SetBytesProcessed(state.iterations() * SearchableBytes(issue));
}
void BM_RunSearchXms(benchmark::State& state) { RunSearchBench(state, true); }
void BM_RunSearchDisk(benchmark::State& state) { RunSearchBench(state, false); }
BENCHMARK(BM_RunSearchXms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSearchDisk)->Unit(benchmark::kMillisecond);

#if defined(__x86_64__)
// The yardstick: the same articles already plain in memory, each scanned
// once for the per-page hit counts with the same folding and the same
// match rule, as fast as that can be done: candidates are found 32 bytes
// at a time by comparing the raw bytes with every byte that folds to the
// term's first (and second) byte, and only candidates are folded and
// followed; lines are counted from CR masks only where a hit needs them.
// Nothing is stored.
#pragma GCC push_options
#pragma GCC target("avx2,bmi,popcnt")
class YardstickScan {
 public:
  YardstickScan(const std::string& folded_term) : term_(folded_term) {
    for (int c = 0; c < 256; ++c) fold_[c] = vk::UpcaseHu(static_cast<uint8_t>(c));
    for (int c = 0; c < 256; ++c) {
      if (!term_.empty() && fold_[c] == static_cast<uint8_t>(term_[0]))
        first_.push_back(static_cast<uint8_t>(c));
      if (term_.size() > 1 && fold_[c] == static_cast<uint8_t>(term_[1]))
        second_.push_back(static_cast<uint8_t>(c));
    }
  }

  // Hits of one article; body hits also per page in counts (1001 slots).
  uint32_t Article(const uint8_t* text, size_t n, uint16_t* counts) const {
    const auto* term = reinterpret_cast<const uint8_t*>(term_.data());
    const size_t length = term_.size();
    uint32_t hits = 0, line = 0;
    size_t k = 1, pos = 0;
    // The title line, byte by byte.
    for (bool title = true; title && pos < n; ++pos) {
      const uint8_t c = fold_[text[pos]];
      if (c == 13) ++line, title = false;
      if (length == 0) continue;
      if (term[k - 1] != c)
        k = 1;
      else if (k < length)
        ++k;
      else
        ++hits, k = 1;
    }
    if (length == 0) return hits;
    size_t counted = pos;
    auto cr_mask = [&](size_t at) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
      return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(13))));
    };
    auto hit = [&](size_t at) {
      size_t j = counted;
      for (; j + 32 <= at + 1; j += 32) line += static_cast<uint32_t>(_mm_popcnt_u32(cr_mask(j)));
      for (; j <= at; ++j) line += text[j] == 13;
      counted = at + 1;
      const uint32_t page = line / 18 + (line % 18 > 0);
      if (page <= 1000) ++counts[page];
      ++hits;
    };
    auto follow = [&](size_t at) {
      size_t m = 1;
      while (m < length && at + m < n && fold_[text[at + m]] == term[m]) ++m;
      if (m == length)
        hit(at + length - 1), pos = at + length;
      else
        pos = at + m + 1;  // a match cut by the article's end ends there too
    };
    const bool pair = length >= 2 && term[0] != term[1];
    size_t known = pos;
    while (pos + 33 <= n) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + pos));
      __m256i m = AnyOf(b, first_);
      if (pair)
        m = _mm256_and_si256(
            m, AnyOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + pos + 1)), second_));
      const uint32_t candidates = static_cast<uint32_t>(_mm256_movemask_epi8(m));
      if (candidates == 0) {
        pos += 32;
        continue;
      }
      const size_t at = pos + static_cast<size_t>(_tzcnt_u32(candidates));
      // First bytes in front of a pair candidate started matches that broke
      // on the byte after them: replay the rule from the row's start.
      pos = at;
      while (pair && pos > known && fold_[text[pos - 1]] == term[0]) --pos;
      while (pos <= at) fold_[text[pos]] == term[0] ? follow(pos) : void(++pos);
      known = pos;
    }
    while (pair && pos > known && fold_[text[pos - 1]] == term[0]) --pos;
    while (pos < n) fold_[text[pos]] == term[0] ? follow(pos) : void(++pos);
    return hits;
  }

 private:
  static __m256i AnyOf(const __m256i& b, const std::vector<uint8_t>& values) {
    __m256i m = _mm256_setzero_si256();
    for (uint8_t v : values)
      m = _mm256_or_si256(m, _mm256_cmpeq_epi8(b, _mm256_set1_epi8(static_cast<char>(v))));
    return m;
  }

  std::string term_;
  uint8_t fold_[256];
  std::vector<uint8_t> first_, second_;
};
#pragma GCC pop_options

void BM_SimdYardstick(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("the yardstick needs AVX2");
  std::ifstream in(issue.dat, std::ios::binary);
  std::vector<uint8_t> dat((std::istreambuf_iterator<char>(in)), {});
  for (auto& b : dat) b ^= issue.table.scramble_key;
  const YardstickScan scan(vk::UpcaseHu("k\x82perny\x93"));
  std::vector<uint16_t> counts(1001);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& r : issue.rows) {
      if (!Searchable(r.name)) continue;
      std::fill(counts.begin(), counts.end(), 0);
      hits += scan.Article(dat.data() + r.offset, static_cast<size_t>(r.size), counts.data());
      benchmark::DoNotOptimize(counts.data());
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetBytesProcessed(state.iterations() * SearchableBytes(issue));
}
BENCHMARK(BM_SimdYardstick)->Unit(benchmark::kMillisecond);
#endif  // __x86_64__

// K, a term, Enter, the search, and the first results page drawn.
void BM_KeyToResultsPage(benchmark::State& state) {
  const FullIssue& issue = Issue();
  if (!issue.ok) return state.SkipWithError("no full-size issue");
  Workspace ws(issue, true);
  vk::ViewerState& v = vk::Viewer();
  for (auto _ : state) {
    for (uint8_t c : std::string("alma\r")) pc::PushKey({0, c});
    v.Name = "FOMENU.TXT";
    vk::SearchPrompt();
    vk::ResetHistoryState();
    vk::Archive().CurrentEntry = vk::FindEntry("SEARCH.TXT");
    vk::LoadTextWindow();
    v.EntryPos = v.WindowPos = 1;
    v.TextColour = 100;
    vk::ShowTitle(vk::ReadTitle(), true);
    vk::RenderPage();
  }
}
BENCHMARK(BM_KeyToResultsPage)->Unit(benchmark::kMillisecond);

}  // namespace
