/*
 * Streams a picture through libpng, asking the callback for one row at a time so that a single row
 * buffer is enough. WritePngFile only opens the file and hands it on to WritePng.
 */
#include "format/png_write.h"

#include <png.h>

#include <vector>

namespace vk {

bool WritePng(std::FILE* file, int width, int height, PngPixels pixels, const PngRowFill& fill_row) {
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Declared before the jump point, so that a libpng error returning here
  // finds it in a defined state.
  std::vector<png_byte> row(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(pixels));
  // The null tests must come before setjmp, which needs a valid png. Later libpng errors jump back
  // here and take the same cleanup path.
  if (png == nullptr || info == nullptr || width <= 0 || height <= 0 || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               pixels == PngPixels::kRgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    fill_row(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing writes out what stdio still buffers, so its result decides success.
  return std::fclose(file) == 0;
}

bool WritePngFile(const std::string& path, int width, int height, PngPixels pixels,
                  const PngRowFill& fill_row) {
  // A failed open passes null, which WritePng turns into false.
  return WritePng(std::fopen(path.c_str(), "wb"), width, height, pixels, fill_row);
}

}  // namespace vk
