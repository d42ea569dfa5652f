// The data file's scrambling: every byte XOR-ed with the key. Done
// 32 bytes at a time in vector registers (the compiler splits the block
// into what the target has), the tail byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk {

namespace scramble_detail {
using Block = uint8_t __attribute__((vector_size(32)));
}  // namespace scramble_detail

// out[i] = in[i] ^ key for i < count; out may be in.
inline void XorCopy(uint8_t* out, const uint8_t* in, size_t count, uint8_t key) {
  using scramble_detail::Block;
  const Block k = Block{} + key;
  size_t i = 0;
  for (; i + 2 * sizeof(Block) <= count; i += 2 * sizeof(Block)) {
    Block a, b;
    std::memcpy(&a, in + i, sizeof a);
    std::memcpy(&b, in + i + sizeof a, sizeof b);
    a ^= k;
    b ^= k;
    std::memcpy(out + i, &a, sizeof a);
    std::memcpy(out + i + sizeof a, &b, sizeof b);
  }
  for (; i < count; ++i) out[i] = static_cast<uint8_t>(in[i] ^ key);
}

inline void XorInPlace(uint8_t* bytes, size_t count, uint8_t key) { XorCopy(bytes, bytes, count, key); }

}  // namespace vk
