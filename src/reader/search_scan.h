// The search's scan of article text: fold every byte in place, count the
// lines, count the hits of the folded term, with the byte rule's match
// index carried from one run of bytes to the next. Done a vector block at
// a time where the byte rule allows it; the result is the byte rule's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// The fold table taken apart for vector steps: ASCII letters by one
// subtraction, the other changed bytes as (from, to) pairs. A table of
// another shape is used as it is.
struct BlockFold {
  explicit BlockFold(const std::array<uint8_t, 256>& fold_table);

  const std::array<uint8_t, 256>* table;
  bool vector = false;
  bool ascii_letters = false;
  bool pairs_above_7f = true;  // every pair's from byte is 80h or above
  int pairs = 0;
  uint8_t from[16] = {};
  uint8_t flip[16] = {};  // from ^ to
};

// The match state of one article's scan.
struct ScanState {
  uint32_t line = 0;  // CRs seen so far (0 = the title line)
  size_t k = 1;       // 1-based index of the term byte to compare next
};

// Called with the line count at each hit.
using HitSink = void (*)(void* context, uint32_t line);

// Body bytes (after the title line): folds them in place, counts their
// CRs into state.line and reports every hit of the folded term (length
// bytes; 0 finds nothing) with the line it ends on. A broken partial match
// does not test the breaking byte again; after a hit the match starts
// anew behind it.
void ScanBody(uint8_t* bytes, size_t count, const BlockFold& fold, const uint8_t* term, size_t length,
              ScanState& state, HitSink on_hit, void* context);

// 32-byte blocks (where the processor has AVX2) or 16-byte ones; tests
// switch it to run both.
bool& ScanUsesWideBlocks();

}  // namespace vk
