// The PCX writer's run rules, checked on the bytes it writes and on a
// round trip through the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "format/pcx_codec.h"

namespace {

using vk::DecodePcx;
using vk::EncodePcx;
using vk::IndexedImage;
using vk::MakeImage;

constexpr size_t kHeader = 128;

// The run-length stream between the header and the 0Ch + palette tail.
std::vector<uint8_t> Stream(const std::vector<uint8_t>& file) {
  return std::vector<uint8_t>(file.begin() + kHeader, file.end() - 769);
}

IndexedImage Row(const std::vector<uint8_t>& values) {
  IndexedImage image = MakeImage(static_cast<uint16_t>(values.size()), 1);
  image.pixels = values;
  return image;
}

TEST(PcxWriteHeader, FieldsAndPaletteTail) {
  IndexedImage image = MakeImage(33, 7, 5);
  for (int i = 0; i < 768; ++i) image.palette[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> file = EncodePcx(image);
  EXPECT_EQ(file[0], 0x0A);
  EXPECT_EQ(file[1], 5);
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[3], 8);
  EXPECT_EQ(file[65], 1);
  EXPECT_EQ(file[8] | (file[9] << 8), 32);    // Xmax
  EXPECT_EQ(file[10] | (file[11] << 8), 6);   // Ymax
  EXPECT_EQ(file[66] | (file[67] << 8), 34);  // bytes per line, even
  ASSERT_GT(file.size(), 769u);
  EXPECT_EQ(file[file.size() - 769], 0x0C);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(file[file.size() - 768 + i], image.palette[i]) << i;
}

// Each row of values against the exact stream the writer must produce.
TEST(PcxWriteRuns, StreamBytes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> row;
    std::vector<uint8_t> stream;
  };
  const std::vector<Case> cases = {
      {"plain values are single bytes", {1, 2, 0xBF, 0}, {1, 2, 0xBF, 0}},
      {"C0h and above are runs of one", {0xC0, 0xFF, 7, 0xC1}, {0xC1, 0xC0, 0xC1, 0xFF, 7, 0xC1, 0xC1}},
      {"a run of two", {9, 9, 3, 4}, {0xC2, 9, 3, 4}},
      {"odd width: filler byte after the row", {4, 4, 4}, {0xC3, 4, 0}},
      {"odd width: filler never joins a run of zeros", {0, 0, 0}, {0xC3, 0, 0}},
      {"one pixel of zero", {0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Stream(EncodePcx(Row(c.row))), c.stream) << c.what;
  }
}

TEST(PcxWriteRuns, LongRunsSplitAt63) {
  const std::vector<uint8_t> row(130, 0xD0);  // 63 + 63 + 4
  const std::vector<uint8_t> expected = {0xFF, 0xD0, 0xFF, 0xD0, 0xC4, 0xD0};
  EXPECT_EQ(Stream(EncodePcx(Row(row))), expected);
}

TEST(PcxWriteRuns, RunsStopAtTheRowEnd) {
  IndexedImage image = MakeImage(4, 2, 6);  // 8 equal pixels over two rows
  const std::vector<uint8_t> expected = {0xC4, 6, 0xC4, 6};
  EXPECT_EQ(Stream(EncodePcx(image)), expected);
}

// The reader restores what the writer wrote, odd widths included; the pixel
// pattern mixes long runs, C0h+ values and single pixels.
TEST(PcxWriteRoundTrip, OddAndEvenWidths) {
  for (const uint16_t width : std::initializer_list<uint16_t>{1, 2, 33, 97, 640}) {
    IndexedImage image = MakeImage(width, 5);
    for (size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = static_cast<uint8_t>((i / 70) % 3 == 0 ? 0xE0 : (i * 37) & 0xFF);
    image.palette[767] = 0x42;
    const auto decoded = DecodePcx(EncodePcx(image));
    ASSERT_TRUE(decoded.has_value()) << width;
    EXPECT_EQ(decoded->width, width);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->pixels, image.pixels) << width;
    EXPECT_EQ(decoded->palette, image.palette);
  }
}

TEST(PcxReadRejects, TruncatedAndForeignFiles) {
  const std::vector<uint8_t> good = EncodePcx(MakeImage(16, 16, 0xC5));
  std::vector<uint8_t> cut(good.begin(), good.begin() + 140);
  EXPECT_FALSE(DecodePcx(cut).has_value());
  std::vector<uint8_t> no_marker = good;
  no_marker[no_marker.size() - 769] = 0;
  EXPECT_FALSE(DecodePcx(no_marker).has_value());
  std::vector<uint8_t> four_bit = good;
  four_bit[3] = 4;
  EXPECT_FALSE(DecodePcx(four_bit).has_value());
  // A stream that stops short of the last row.
  std::vector<uint8_t> short_stream(kHeader + 4 + 769);
  std::copy(good.begin(), good.begin() + kHeader + 4, short_stream.begin());
  std::copy(good.end() - 769, good.end(), short_stream.begin() + kHeader + 4);
  EXPECT_FALSE(DecodePcx(short_stream).has_value());
}

}  // namespace
