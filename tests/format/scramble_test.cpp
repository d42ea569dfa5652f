// The data file's XOR, a vector block at a time: every length and start
// gives what the byte loop gives, in place and into another buffer.
#include "format/scramble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Scramble, EveryLengthAndStartMatchesTheByteLoop) {
  std::vector<uint8_t> plain(300);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t start = 0; start < 4; ++start) {
    for (size_t n = 0; n + start <= 200; ++n) {
      std::vector<uint8_t> expected = plain;
      for (size_t i = start; i < start + n; ++i) expected[i] ^= 0x6B;
      std::vector<uint8_t> in_place = plain;
      vk::XorInPlace(in_place.data() + start, n, 0x6B);
      ASSERT_EQ(in_place, expected) << start << " " << n;
      std::vector<uint8_t> copied = plain;
      vk::XorCopy(copied.data() + start, plain.data() + start, n, 0x6B);
      ASSERT_EQ(copied, expected) << start << " " << n;
    }
  }
}

}  // namespace
