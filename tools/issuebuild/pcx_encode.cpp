/*
 * Builds a PCX file in one string: EncodePcx starts with the header, lets EncodePcxRow append row
 * after row, then adds the palette behind its marker byte.
 */
#include "pcx_encode.h"

namespace vk::issuebuild {

std::string PcxHeader(uint16_t width, uint16_t height) {
  std::string h(128, '\0');
  const auto put16 = [&](size_t at, uint16_t v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>(v >> 8);
  };
  h[0] = 0x0A;  // manufacturer
  h[1] = 5;     // version with a 256-colour palette
  h[2] = 1;     // run-length encoding
  h[3] = 8;     // bits per pixel
  put16(4, 0);
  put16(6, 0);
  // The header stores the last column and row, not the size: width 640 gives 639.
  put16(8, static_cast<uint16_t>(width - 1));
  put16(10, static_cast<uint16_t>(height - 1));
  put16(12, 72);
  put16(14, 72);
  h[65] = 1;  // planes
  // Bytes per row, rounded up to even (5 becomes 6); it must agree with the filler that
  // EncodePcxRow adds.
  put16(66, static_cast<uint16_t>(width + (width & 1)));
  put16(68, 1);  // colour palette
  put16(70, width);
  put16(72, height);
  return h;
}

void EncodePcxRow(const uint8_t* pixels, uint16_t width, std::string& out) {
  for (int x = 0; x < width;) {
    const uint8_t v = pixels[x];
    int run = 1;
    while (x + run < width && run < 63 && pixels[x + run] == v) ++run;
    // The two top bits mark a count byte, leaving six for the run, hence the limit of 63. Three
    // pixels of 05h become C3h 05h; a lone C8h would itself read as a count, so it becomes C1h
    // C8h.
    if (run > 1 || v >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
    out.push_back(static_cast<char>(v));
    x += run;
  }
  if (width & 1) out.push_back(0);
}

std::string EncodePcx(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                      const std::array<uint8_t, 768>& palette) {
  std::string out = PcxHeader(width, height);
  for (int y = 0; y < height; ++y) EncodePcxRow(&pixels[static_cast<size_t>(y) * width], width, out);
  out.push_back(0x0C);
  out.append(reinterpret_cast<const char*>(palette.data()), palette.size());
  return out;
}

}  // namespace vk::issuebuild
