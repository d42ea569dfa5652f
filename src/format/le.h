// Little-endian fields of the DOS file formats (PCX, FLI, MOD/S3M, WAV, the
// settings and sound configuration records): reading, writing in place and
// appending 16- and 32-bit values. Works on raw bytes and on any container
// of byte-sized elements (std::vector<uint8_t>, std::string, std::span).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void Set16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Set32(uint8_t* p, uint32_t v) {
  Set16(p, v & 0xFFFF);
  Set16(p + 2, v >> 16);
}

// The same at index `at` of a container; char elements count as unsigned.
template <typename Bytes>
uint16_t Get16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
template <typename Bytes>
uint32_t Get32(const Bytes& b, size_t at) {
  return Get16(b, at) | (static_cast<uint32_t>(Get16(b, at + 2)) << 16);
}
template <typename Bytes>
void Set16(Bytes& b, size_t at, uint32_t v) {
  using T = typename Bytes::value_type;
  b[at] = static_cast<T>(static_cast<uint8_t>(v));
  b[at + 1] = static_cast<T>(static_cast<uint8_t>(v >> 8));
}
template <typename Bytes>
void Set32(Bytes& b, size_t at, uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
template <typename Bytes>
void Append16(Bytes& b, uint32_t v) {
  using T = typename Bytes::value_type;
  b.push_back(static_cast<T>(static_cast<uint8_t>(v)));
  b.push_back(static_cast<T>(static_cast<uint8_t>(v >> 8)));
}
template <typename Bytes>
void Append32(Bytes& b, uint32_t v) {
  Append16(b, v & 0xFFFF);
  Append16(b, v >> 16);
}

}  // namespace vk
