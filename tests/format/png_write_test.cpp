// The one PNG writer: what it writes reads back, pixel for pixel, through
// libpng's own reader; a file it cannot write is a failure, never a success.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "format/png_write.h"
#include "support/run.h"

namespace {

std::vector<uint8_t> ReadBack(const std::string& path, png_uint_32 format, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

TEST(PngWrite, RowsReadBackInTheirOrderWithTheirChannels) {
  const std::string dir = vktest::MakeTempDir("png_write");
  struct Case {
    vk::PngPixels pixels;
    png_uint_32 read_as;
    int channels;
  };
  for (const Case& c : {Case{vk::PngPixels::kRgb, PNG_FORMAT_RGB, 3},
                        Case{vk::PngPixels::kRgba, PNG_FORMAT_RGBA, 4}}) {
    // 3 x 2: every byte different, so a swapped row, column or channel shows.
    const int width = 3, height = 2;
    std::vector<uint8_t> want;
    for (int i = 0; i < width * height * c.channels; ++i) want.push_back(static_cast<uint8_t>(7 + 11 * i));
    const std::string path = dir + "/p" + std::to_string(c.channels) + ".png";
    ASSERT_TRUE(vk::WritePngFile(path, width, height, c.pixels, [&](int y, uint8_t* row) {
      std::copy_n(want.data() + y * width * c.channels, width * c.channels, row);
    }));
    int read_w = 0, read_h = 0;
    EXPECT_EQ(ReadBack(path, c.read_as, read_w, read_h), want) << c.channels;
    EXPECT_EQ(read_w, width);
    EXPECT_EQ(read_h, height);
  }
}

TEST(PngWrite, AFileThatCannotBeWrittenIsAFailure) {
  const auto row = [](int, uint8_t* out) { out[0] = out[1] = out[2] = 0; };
  const std::string dir = vktest::MakeTempDir("png_write_fail");
  EXPECT_FALSE(vk::WritePngFile(dir + "/no/such/folder/x.png", 1, 1, vk::PngPixels::kRgb, row));
  EXPECT_FALSE(vk::WritePng(nullptr, 1, 1, vk::PngPixels::kRgb, row));
  // A full device: the bytes do not fit, the close reports it.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(vk::WritePng(full, 64, 64, vk::PngPixels::kRgb, row));
  EXPECT_FALSE(vk::WritePngFile(dir + "/empty.png", 0, 0, vk::PngPixels::kRgb, row));
}

}  // namespace
