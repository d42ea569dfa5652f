/*
 * Converts between an indexed picture in memory and the bytes of a PCX file. Encoding goes from
 * PcxHeader through EmitRun, row by row, to the marker and palette; decoding checks the header
 * first, then fills an image from MakeImage while expanding the runs. The file functions only add
 * reading or writing around these two, and no state is kept between calls.
 */
#include "format/pcx_codec.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "format/le.h"

namespace vk {

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kPaletteBytes = 768;
constexpr uint8_t kPaletteMarker = 0x0C;

void EmitRun(std::vector<uint8_t>& out, uint8_t value, int count) {
  // A byte can stand for itself only below C0h, because the decoder takes a byte with both top
  // bits set as a run count.
  if (count == 1 && value < 0xC0) {
    out.push_back(value);
    return;
  }
  // The count must stay within 63 to fit the low six bits. Five pixels of 07h become C5 07, and a
  // single C8h becomes C1 C8.
  out.push_back(static_cast<uint8_t>(0xC0 | count));
  out.push_back(value);
}

}  // namespace

IndexedImage MakeImage(uint16_t width, uint16_t height, uint8_t fill) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, fill);
  return image;
}

std::vector<uint8_t> PcxHeader(uint16_t width, uint16_t height) {
  std::vector<uint8_t> out(kHeaderBytes, 0);
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version 3.0 with a 256-colour palette
  out[2] = 1;     // run-length coding
  out[3] = 8;     // bits per pixel
  Set16(out, 4, 0);
  Set16(out, 6, 0);
  // The corners are inclusive, so a width of 320 is stored as 319 and the decoder adds the 1 back.
  Set16(out, 8, static_cast<uint16_t>(width - 1));
  Set16(out, 10, static_cast<uint16_t>(height - 1));
  Set16(out, 12, 72);  // dots per inch
  Set16(out, 14, 72);
  out[65] = 1;  // planes
  Set16(out, 66, static_cast<uint16_t>(width + (width & 1)));
  Set16(out, 68, 1);  // colour palette
  Set16(out, 70, width);
  Set16(out, 72, height);
  return out;
}

std::vector<uint8_t> EncodePcx(const IndexedImage& image) {
  const int width = image.width;
  const int height = image.height;
  const uint16_t bytes_per_line = static_cast<uint16_t>(width + (width & 1));

  std::vector<uint8_t> out = PcxHeader(image.width, image.height);
  // An estimate, not a limit: isolated values of C0h and above take two bytes each, and the vector
  // then grows as usual.
  out.reserve(kHeaderBytes + static_cast<size_t>(bytes_per_line) * height + 1 + kPaletteBytes);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * width;
    int x = 0;
    while (x < width) {
      const uint8_t value = row[x];
      int count = 1;
      while (x + count < width && count < 63 && row[x + count] == value) ++count;
      EmitRun(out, value, count);
      x += count;
    }
    if (width & 1) out.push_back(0);  // filler, a code of its own
  }
  out.push_back(kPaletteMarker);
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  return out;
}

bool WritePcxFile(const std::string& path, const IndexedImage& image) {
  const std::vector<uint8_t> bytes = EncodePcx(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, so a failure that shows up only then still reaches the
  // result below.
  file.close();
  return static_cast<bool>(file);
}

std::optional<IndexedImage> DecodePcx(const std::vector<uint8_t>& file) {
  // The smallest accepted size is 128 + 1 + 768 = 897 bytes, which keeps the fixed header reads
  // and the subtraction for the palette position in range.
  if (file.size() < kHeaderBytes + 1 + kPaletteBytes) return std::nullopt;
  if (file[0] != 0x0A || file[2] != 1 || file[3] != 8 || file[65] != 1) return std::nullopt;
  const uint16_t xmin = Get16(file, 4), ymin = Get16(file, 6);
  const uint16_t xmax = Get16(file, 8), ymax = Get16(file, 10);
  if (xmax < xmin || ymax < ymin) return std::nullopt;
  const size_t width = static_cast<size_t>(xmax - xmin) + 1;
  const size_t height = static_cast<size_t>(ymax - ymin) + 1;
  const size_t bytes_per_line = Get16(file, 66);
  // Corners 0 and 65535 give an extent of 65536, which would become 0 in the image's 16-bit
  // fields.
  if (bytes_per_line < width || width > 0xFFFF || height > 0xFFFF) return std::nullopt;

  // The palette is located from the end of the file, since the length of the coded data isn't
  // stored.
  const size_t palette_at = file.size() - kPaletteBytes;
  if (file[palette_at - 1] != kPaletteMarker) return std::nullopt;

  IndexedImage image = MakeImage(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  const size_t total = bytes_per_line * height;
  size_t pos = kHeaderBytes;
  size_t produced = 0;
  // All rows are treated as one continuous stream of bytes_per_line * height bytes, which is why a
  // run may cross a row end.
  while (produced < total) {
    if (pos >= palette_at - 1) return std::nullopt;  // stream ends early
    uint8_t code = file[pos++];
    size_t count = 1;
    if ((code & 0xC0) == 0xC0) {
      count = code & 0x3F;
      if (pos >= palette_at - 1) return std::nullopt;
      code = file[pos++];
    }
    // A last run that is too long is cut at total, and a count of 0 produces nothing.
    for (size_t i = 0; i < count && produced < total; ++i, ++produced) {
      // With width 5 and 6 bytes per line, byte 10 is row 1, column 4 and goes to pixel 9; byte 11
      // is column 5, filler, and is dropped.
      const size_t column = produced % bytes_per_line;
      if (column < width) image.pixels[(produced / bytes_per_line) * width + column] = code;
    }
  }
  std::copy(file.begin() + static_cast<std::ptrdiff_t>(palette_at), file.end(), image.palette.begin());
  return image;
}

std::optional<IndexedImage> ReadPcxFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodePcx(bytes);
}

}  // namespace vk
