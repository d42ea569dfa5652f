/*
 * Turns single-byte text into UTF-8 through 256-entry tables and searches the magazine table for
 * the way back. Both code pages share Convert, which writes its characters with AppendUtf8.
 * DecodeUtf8 is the reading side and keeps its place in the caller's pos.
 */
#include "format/codepage.h"

#include <array>

namespace vk {

namespace {

std::string Convert(std::string_view bytes, const char32_t* table) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    // These bytes bypass the table, so a line feed stays 0Ah even where the table holds a glyph
    // character for it.
    if (b < 0x20 || b == 0x7F) {
      out.push_back(static_cast<char>(b));
    } else {
      AppendUtf8(out, table[b]);
    }
  }
  return out;
}

}  // namespace

std::optional<uint8_t> MagazineFromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  // Searched before the control codes, so a character found in both ranges gives the byte from 80h
  // up.
  for (int b = 0x80; b < 256; ++b) {
    if (kMagazineToUnicode[b] == c) return static_cast<uint8_t>(b);
  }
  // Glyph characters of the control codes (the font draws them too).
  for (int b = 1; b < 0x20; ++b) {
    if (kMagazineToUnicode[b] == c) return static_cast<uint8_t>(b);
  }
  if (kMagazineToUnicode[0x7F] == c) return 0x7F;
  return std::nullopt;
}

std::string Utf8FromCp852(std::string_view bytes) { return Convert(bytes, kCp852ToUnicode); }

std::string Utf8FromMagazine(std::string_view bytes) { return Convert(bytes, kMagazineToUnicode); }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example U+0151: 151h >> 6 is 5 and the low six bits are 11h, giving C5h 91h.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// pos must be below text.size(), because the lead byte is read without a check.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(pos);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= text.size()) {
    pos = text.size();
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      // i is at least 1, so pos still advances; it stops on the offending byte, which the next
      // call reads as a lead byte.
      pos += i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return c;
}

}  // namespace vk
