// SHA-256 (FIPS 180-4), fed in pieces: the fingerprint of the data file an
// export was made from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vk {

class Sha256 {
 public:
  Sha256();
  void Add(const void* bytes, size_t count);
  // The digest as 64 lower-case hex digits; the object is spent after it.
  std::string HexDigest();

 private:
  void Block(const uint8_t* block);
  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;
};

}  // namespace vk
