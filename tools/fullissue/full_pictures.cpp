// Article pictures of an exact size: a plasma whose rows are run-length
// coded with just as many literal pixels and runs as the byte budget asks.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "full_issue.h"
#include "full_text.h"
#include "format/pcx_codec.h"

namespace vk::fullissue {

using issuebuild::BuildError;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Plasma(int x, int y, double phase) {
  const double v = std::sin(x / 23.0 + phase) + std::sin(y / 17.0 - phase) + std::sin((x + y) / 31.0) +
                   std::sin(std::hypot(x - 150.0, y - 90.0) / 13.0);
  return (v + 4.0) / 8.0;  // 0..1
}

// One row of exactly budget bytes for width pixels: a literal costs one byte
// (values below C0h), a run code two bytes for 1..63 pixels.
void EncodeRow(int y, uint16_t width, uint8_t first, uint8_t last, double phase, int64_t budget,
               std::string& out) {
  int64_t literals, runs;
  if (budget >= width) {
    literals = 2 * width - budget;  // the rest are one-pixel runs
    runs = budget - width;
  } else {
    runs = (width - budget + 60) / 61;
    literals = budget - 2 * runs;
  }
  if (literals < 0 || runs < 0 || literals > width || (runs == 0 && literals != width)) {
    throw BuildError("full issue: a picture row of " + std::to_string(width) + " pixels cannot take " +
                     std::to_string(budget) + " bytes");
  }
  const int64_t run_pixels = width - literals;
  const uint8_t literal_last = std::min<uint8_t>(last, 0xBF);
  const auto value = [&](int x, uint8_t top) {
    const double t = Plasma(x, y, phase);
    return static_cast<uint8_t>(first + std::min<int>(top - first, static_cast<int>(t * (top - first + 1))));
  };
  // Spread the runs evenly between the literals, and shift the pattern from
  // row to row so the runs do not line up into stripes.
  std::vector<int> tokens;  // 0: a literal pixel; n > 0: a run of n pixels
  int64_t runs_done = 0, literals_done = 0, run_pixels_done = 0;
  const int64_t count = literals + runs;
  for (int64_t k = 0; k < count; ++k) {
    const bool take_run =
        runs_done < runs && (literals_done >= literals || (runs_done + 1) * count <= (k + 1) * runs);
    if (take_run) {
      ++runs_done;
      const int64_t upto = run_pixels * runs_done / runs;
      tokens.push_back(static_cast<int>(upto - run_pixels_done));
      run_pixels_done = upto;
    } else {
      ++literals_done;
      tokens.push_back(0);
    }
  }
  std::rotate(tokens.begin(), tokens.begin() + (static_cast<int64_t>(y) * 7919) % count, tokens.end());
  int x = 0;
  for (int length : tokens) {
    if (length > 0) {
      out.push_back(static_cast<char>(0xC0 | length));
      out.push_back(static_cast<char>(value(x + length / 2, literal_last)));
      x += length;
    } else {
      out.push_back(static_cast<char>(value(x, literal_last)));
      x += 1;
    }
  }
  if (width & 1) out.push_back(0);
}

}  // namespace

std::string PictureOfSize(uint16_t width, uint16_t height, uint8_t first, uint8_t last, int64_t total_bytes,
                          uint64_t seed) {
  const int64_t filler = (width & 1) ? height : 0;
  const int64_t stream = total_bytes - 128 - 769 - filler;
  const int64_t min_row = 2 * ((width + 62) / 63);
  if (stream < min_row * height || stream > 2 * static_cast<int64_t>(width) * height) {
    throw BuildError("full issue: a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture cannot be " + std::to_string(total_bytes) + " bytes");
  }
  Rng rng(seed);
  const double phase = rng.Unit() * 2 * kPi;
  const std::vector<uint8_t> header = vk::PcxHeader(width, height);
  std::string out(header.begin(), header.end());
  for (int y = 0; y < height; ++y) {
    const int64_t row = stream / height + (y < stream % height ? 1 : 0);
    EncodeRow(y, width, first, last, phase, row, out);
  }
  out.push_back(0x0C);
  const double hue = rng.Unit() * 2 * kPi;
  const int span = std::max(1, std::min<int>(last, 0xBF) - first);
  for (int i = 0; i < 256; ++i) {
    const double t = std::clamp(static_cast<double>(i - first) / span, 0.0, 1.0) * 2 * kPi;
    for (int c = 0; c < 3; ++c) {
      out.push_back(static_cast<char>(static_cast<uint8_t>(127.5 + 127.0 * std::sin(t + hue + c * 2.1))));
    }
  }
  return out;
}

}  // namespace vk::fullissue
