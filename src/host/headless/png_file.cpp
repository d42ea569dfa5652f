/*
 * Encodes a Frame's packed pixels row by row through libpng; the path overload only opens the file
 * and hands it on, so both forms share one encoder and one cleanup.
 */
#include "host/headless/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace host {

bool WritePng(const std::string& path, const Frame& frame) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  return WritePng(file, frame);
}

bool WritePng(FILE* file, const Frame& frame) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // No error handler is given, so libpng reports a failure by jumping back to this setjmp, and
  // later errors end in the same cleanup. png is tested first because setjmp needs its jump
  // buffer.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t p = frame.pixels[static_cast<size_t>(y * frame.width + x)];
      // The casts keep the low 8 bits: 0x123456 gives 0x12, 0x34, 0x56.
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose writes out what is still buffered, so a full disk may show only here.
  return std::fclose(file) == 0;
}

}  // namespace host
