// Hand-made PCX entries for the picture tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "format/le.h"

namespace vktest {

// A PCX entry built by hand: header with the given extent and fields, the
// stream bytes as given, the byte before the palette, and a palette whose
// entry i is (i, 255 - i, i / 2).
struct PcxSpec {
  uint16_t width = 1, height = 1;
  std::vector<uint8_t> stream;
  uint16_t bytes_per_line = 0;  // 0: the width rounded up to even
  uint8_t encoding = 1, bits_per_pixel = 8, planes = 1;
  uint8_t before_palette = 12;
};

inline std::vector<uint8_t> MakePcx(const PcxSpec& s) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = s.encoding;
  out[3] = s.bits_per_pixel;
  vk::Set16(out, 8, static_cast<uint16_t>(s.width - 1));
  vk::Set16(out, 10, static_cast<uint16_t>(s.height - 1));
  out[65] = s.planes;
  vk::Set16(out, 66, s.bytes_per_line ? s.bytes_per_line : static_cast<uint16_t>(s.width + (s.width & 1)));
  out.resize(128 + s.stream.size());
  std::copy(s.stream.begin(), s.stream.end(), out.begin() + 128);
  out.push_back(s.before_palette);
  for (int i = 0; i < 256; ++i) {
    out.push_back(static_cast<uint8_t>(i));
    out.push_back(static_cast<uint8_t>(255 - i));
    out.push_back(static_cast<uint8_t>(i / 2));
  }
  return out;
}

// Literal pixels (values below C0h) and runs, as stream bytes.
inline void AppendRun(std::vector<uint8_t>& s, int count, uint8_t value) {
  while (count > 0) {
    const int n = count > 63 ? 63 : count;
    if (n == 1 && value < 0xC0) {
      s.push_back(value);
    } else {
      s.push_back(static_cast<uint8_t>(0xC0 + n));
      s.push_back(value);
    }
    count -= n;
  }
}

}  // namespace vktest
