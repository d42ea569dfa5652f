// Reads a screenshot PNG for checks of pixel colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vktest {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

bool ReadPng(const std::string& path, Image& image);

// The RGB of a 6-bit DAC colour as the screenshots show it.
inline uint32_t DacRgb(uint8_t r6, uint8_t g6, uint8_t b6) {
  auto e = [](uint8_t v) { return static_cast<uint32_t>((v & 63) * 255 / 63); };
  return (e(r6) << 16) | (e(g6) << 8) | e(b6);
}

}  // namespace vktest
