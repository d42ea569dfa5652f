// A small 8-bit PCX writer for the builder's own pictures (stand-ins and the
// full-size issue's generated pictures).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::issuebuild {

// The 128-byte header of an 8-bit, one-plane picture. Rows hold an even
// number of bytes: an odd width gets one filler byte per row.
std::string PcxHeader(uint16_t width, uint16_t height);

// Run-length codes of one row: equal neighbours in runs of up to 63, bytes
// of C0h and above as one-pixel runs, the filler byte as its own code.
void EncodePcxRow(const uint8_t* pixels, uint16_t width, std::string& out);

// Header, rows, 0Ch and the palette (8-bit components).
std::string EncodePcx(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                      const std::array<uint8_t, 768>& palette);

}  // namespace vk::issuebuild
