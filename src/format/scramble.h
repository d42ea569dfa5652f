// The data file's scrambling: every byte XOR-ed with the key. Done
// 64 bytes at a time as four 16-byte vectors (what every x86-64 has; wider
// vector types without AVX go through the stack), the tail byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk {

namespace scramble_detail {
using Block = uint8_t __attribute__((vector_size(16)));
}  // namespace scramble_detail

// out[i] = in[i] ^ key for i < count; out may be in.
inline void XorCopy(uint8_t* out, const uint8_t* in, size_t count, uint8_t key) {
  using scramble_detail::Block;
  const Block k = Block{} + key;
  size_t i = 0;
  constexpr size_t kLane = sizeof(Block);
  for (; i + 4 * kLane <= count; i += 4 * kLane) {
    Block a, b, c, d;  // separate values, so that they stay in registers
    std::memcpy(&a, in + i, kLane);
    std::memcpy(&b, in + i + kLane, kLane);
    std::memcpy(&c, in + i + 2 * kLane, kLane);
    std::memcpy(&d, in + i + 3 * kLane, kLane);
    a ^= k;
    b ^= k;
    c ^= k;
    d ^= k;
    std::memcpy(out + i, &a, kLane);
    std::memcpy(out + i + kLane, &b, kLane);
    std::memcpy(out + i + 2 * kLane, &c, kLane);
    std::memcpy(out + i + 3 * kLane, &d, kLane);
  }
  for (; i < count; ++i) out[i] = static_cast<uint8_t>(in[i] ^ key);
}

inline void XorInPlace(uint8_t* bytes, size_t count, uint8_t key) { XorCopy(bytes, bytes, count, key); }

}  // namespace vk
