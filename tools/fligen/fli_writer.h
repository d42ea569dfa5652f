// Encoding of 320x200 FLI files: a whole first frame as byte runs, later
// frames as line-wise deltas, all-black frames as a black chunk, and 6-bit
// colour chunks of changed palette ranges.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fligen {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPixels = kWidth * kHeight;

using Image = std::array<uint8_t, kPixels>;
using Palette = std::array<std::array<uint8_t, 3>, 256>;  // 6-bit components

struct ColourRange {
  int first = 0;
  int count = 0;
};

// One frame as the animation shows it: its picture, its palette and which
// palette ranges the frame (re)loads.
struct FrameSpec {
  Image image{};
  Palette palette{};
  std::vector<ColourRange> colour_ranges;
};

std::vector<uint8_t> EncodeByteRun(const Image& image);
std::vector<uint8_t> EncodeLineDelta(const Image& before, const Image& after);  // empty: no change
std::vector<uint8_t> EncodeColours(const Palette& palette, const std::vector<ColourRange>& ranges);

// The whole file: 128-byte header, the frames and the ring frame back to
// frame 0. Frame 30 carries one spare byte before every chunk after the
// first (the chunk before it counts that byte in its size), which is how
// our player expects it.
std::vector<uint8_t> EncodeFli(const std::vector<FrameSpec>& frames, uint16_t speed);

}  // namespace fligen
