// 256-colour PCX pictures as the issue stores them: version 5, run-length
// coded, 8 bits per pixel, one plane, rows padded to an even byte count,
// followed by the 0Ch marker and a 768-byte palette of 8-bit components.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// An 8-bit indexed picture: width x height indices row by row, and 256
// (red, green, blue) triples with 8-bit components.
struct IndexedImage {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};

  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

IndexedImage MakeImage(uint16_t width, uint16_t height, uint8_t fill = 0);

// The 128-byte header of a width x height picture: version 5, run-length
// coded, 8 bits, one plane, an even number of bytes per line.
std::vector<uint8_t> PcxHeader(uint16_t width, uint16_t height);

// Encodes a picture as a whole PCX file. Runs stay inside a row and are at
// most 63 long; values C0h and above are always written as runs (a single
// one too); an odd width gets one 0 filler byte per row, coded on its own.
// Width and height must be 1..65535 and pixels must hold width x height.
std::vector<uint8_t> EncodePcx(const IndexedImage& image);

// Writes EncodePcx(image) to path; false on any I/O failure.
bool WritePcxFile(const std::string& path, const IndexedImage& image);

// Decodes a standard 8-bit one-plane PCX file (any bytes per line of at
// least the width, runs that cross rows). Returns nothing for anything else
// or for a truncated file: missing pixels are never guessed.
std::optional<IndexedImage> DecodePcx(const std::vector<uint8_t>& file);
std::optional<IndexedImage> ReadPcxFile(const std::string& path);

}  // namespace vk
