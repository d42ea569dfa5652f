#include "reader/search_scan.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK14_SCAN_X86 1
#endif

namespace vk {

namespace {

constexpr uint8_t kCR = 13;

using V16 = uint8_t __attribute__((vector_size(16)));
#ifdef VK14_SCAN_X86
using V32 = uint8_t __attribute__((vector_size(32)));
#endif

// Lanes of a compare result (FFh or 00h) as a bit mask, lane 0 in bit 0.
[[gnu::always_inline]] inline uint32_t MaskOf(V16 lanes) {
#ifdef VK14_SCAN_X86
  return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
  uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= (lanes[i] >> 7 & 1u) << i;
  return mask;
#endif
}
#ifdef VK14_SCAN_X86
// Taken by reference: where it is not inlined (an unoptimised build), a
// caller without AVX2 passes no 32-byte vector in registers.
[[gnu::target("avx2")]] inline uint32_t MaskOf(const V32& lanes) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(lanes)));
}
#endif

// The scan over vectors of type V (16 or 32 lanes).
template <class V>
inline void Scan(uint8_t* bytes, size_t count, const BlockFold& fold, const uint8_t* term, size_t length,
                 ScanState& state, HitSink on_hit, void* context) {
  constexpr size_t kLanes = sizeof(V);
  const auto& table = *fold.table;

  // 1. Fold in place.
  size_t i = 0;
  if (fold.vector) {
    V from[16], flip[16];
    for (int t = 0; t < fold.pairs; ++t) {
      from[t] = V{} + fold.from[t];
      flip[t] = V{} + fold.flip[t];
    }
    for (; i + kLanes <= count; i += kLanes) {
      V b;
      std::memcpy(&b, bytes + i, kLanes);
      if (fold.ascii_letters) b -= static_cast<V>(static_cast<V>(b - 'a') < 26) & 0x20;
      if (fold.pairs > 0 && (!fold.pairs_above_7f || MaskOf(b) != 0)) {
        const V in = b;
        for (int t = 0; t < fold.pairs; ++t) b ^= static_cast<V>(in == from[t]) & flip[t];
      }
      std::memcpy(bytes + i, &b, kLanes);
    }
  }
  for (; i < count; ++i) bytes[i] = table[bytes[i]];

  // CRs in [from_at, to): lane counters of one byte each, emptied every
  // 255 blocks.
  auto lines_in = [&](size_t from_at, size_t to) __attribute__((always_inline)) {
    uint32_t n = 0;
    const V cr = V{} + kCR;
    size_t j = from_at;
    while (to - j >= kLanes) {
      V lanes = {};
      for (int round = 0; round < 255 && to - j >= kLanes; ++round, j += kLanes) {
        V b;
        std::memcpy(&b, bytes + j, kLanes);
        lanes -= static_cast<V>(b == cr);
      }
      for (size_t lane = 0; lane < kLanes; ++lane) n += lanes[lane];
    }
    for (; j < to; ++j) n += bytes[j] == kCR ? 1 : 0;
    return n;
  };
  if (length == 0) {
    state.line += lines_in(0, count);
    return;
  }

  size_t counted = 0;  // bytes [0, counted) are in state.line
  auto hit = [&](size_t at) __attribute__((always_inline)) {
    state.line += lines_in(counted, at + 1);
    counted = at + 1;
    on_hit(context, state.line);
  };

  // 2. A partial match carried in goes on byte by byte until it ends.
  size_t pos = 0;
  for (; state.k > 1 && pos < count; ++pos) {
    if (term[state.k - 1] != bytes[pos]) {
      state.k = 1;
    } else if (state.k < length) {
      ++state.k;
    } else {
      hit(pos);
      state.k = 1;
    }
  }

  // 3. Candidates, a block at a time: bytes equal to the term's first
  // (and, when the term's first two bytes differ, followed by its second);
  // each is followed as far as the byte rule goes.
  auto follow = [&](size_t at) __attribute__((always_inline)) {
    size_t m = 1;
    while (m < length && at + m < count && bytes[at + m] == term[m]) ++m;
    if (m == length) {
      hit(at + length - 1);
      pos = at + length;
    } else if (at + m == count) {
      state.k = m + 1;  // the match goes on in the next run
      pos = count;
    } else {
      pos = at + m + 1;  // the breaking byte is not tested again
    }
  };
  // The byte rule from pos (where the match index is 1) until pos passes
  // `last`.
  auto byte_rule_through = [&](size_t last) __attribute__((always_inline)) {
    while (pos <= last && pos < count) {
      if (bytes[pos] == term[0])
        follow(pos);
      else
        ++pos;
    }
  };
  const V first = V{} + term[0];
  if (length >= 2 && term[0] != term[1]) {
    // Bytes equal to the first one that are not followed by the second
    // begin partial matches that break on the next byte, which is then
    // not tested again. Blocks without a candidate are passed over, so
    // before a candidate (and at the end) the byte rule runs again from
    // the start of the row of first bytes in front of it: the match index
    // is 1 there.
    const V second = V{} + term[1];
    size_t known = pos;  // the match index is 1 at `known`
    auto back_to_row = [&](size_t at) __attribute__((always_inline)) {
      while (at > known && bytes[at - 1] == term[0]) --at;
      return at;
    };
    while (pos + kLanes < count) {
      V b, next;
      std::memcpy(&b, bytes + pos, kLanes);
      std::memcpy(&next, bytes + pos + 1, kLanes);
      const uint32_t candidates = MaskOf(static_cast<V>((b == first) & (next == second)));
      if (candidates == 0) {
        pos += kLanes;
        continue;
      }
      const size_t at = pos + static_cast<size_t>(__builtin_ctz(candidates));
      pos = back_to_row(at);
      byte_rule_through(at);
      known = pos;
    }
    pos = back_to_row(pos);
  } else {
    // Every first byte is a candidate: none is passed over.
    while (pos + kLanes <= count) {
      V b;
      std::memcpy(&b, bytes + pos, kLanes);
      const uint32_t candidates = MaskOf(static_cast<V>(b == first));
      if (candidates == 0)
        pos += kLanes;
      else
        follow(pos + static_cast<size_t>(__builtin_ctz(candidates)));
    }
  }
  byte_rule_through(count);
  state.line += lines_in(counted, count);
}

[[gnu::flatten]] void ScanDefault(uint8_t* bytes, size_t count, const BlockFold& fold, const uint8_t* term,
                                  size_t length, ScanState& state, HitSink on_hit, void* context) {
  Scan<V16>(bytes, count, fold, term, length, state, on_hit, context);
}

#ifdef VK14_SCAN_X86
// Everything inlined here, so that the 32-lane steps are AVX2 code.
[[gnu::target("avx2,bmi"), gnu::flatten]] void ScanAvx2(uint8_t* bytes, size_t count, const BlockFold& fold,
                                                        const uint8_t* term, size_t length, ScanState& state,
                                                        HitSink on_hit, void* context) {
  Scan<V32>(bytes, count, fold, term, length, state, on_hit, context);
}
#endif

}  // namespace

BlockFold::BlockFold(const std::array<uint8_t, 256>& fold_table) : table(&fold_table) {
  bool letters = true;
  for (int c = 'a'; c <= 'z'; ++c) letters = letters && fold_table[c] == c - 0x20;
  ascii_letters = letters;
  // The letters are folded before the pairs are looked for, which needs a
  // fold that leaves folded bytes alone.
  bool ok = true;
  for (int c = 0; c < 256; ++c) {
    if (fold_table[fold_table[c]] != fold_table[c]) ok = false;
    if (fold_table[c] == c || (letters && c >= 'a' && c <= 'z')) continue;
    if (pairs == 16) {
      ok = false;
      break;
    }
    from[pairs] = static_cast<uint8_t>(c);
    flip[pairs] = static_cast<uint8_t>(c ^ fold_table[c]);
    pairs_above_7f = pairs_above_7f && c >= 0x80;
    ++pairs;
  }
  vector = ok;
}

bool& ScanUsesWideBlocks() {
#ifdef VK14_SCAN_X86
  static bool wide = __builtin_cpu_supports("avx2");
#else
  static bool wide = false;
#endif
  return wide;
}

void ScanBody(uint8_t* bytes, size_t count, const BlockFold& fold, const uint8_t* term, size_t length,
              ScanState& state, HitSink on_hit, void* context) {
#ifdef VK14_SCAN_X86
  if (ScanUsesWideBlocks()) return ScanAvx2(bytes, count, fold, term, length, state, on_hit, context);
#endif
  ScanDefault(bytes, count, fold, term, length, state, on_hit, context);
}

}  // namespace vk
