// The two code pages of the emulated PC.
//
// The magazine's code page is code page 437 with eight Hungarian letters on
// the code points of our font (o" 93h, u" 96h, A' 8Fh, I' 8Dh, O' 95h, U' 97h,
// U" 98h, O" A7h). The text-mode display shows code page 852, as a Hungarian
// DOS machine did; the console mirror converts out of that one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

extern const char32_t kMagazineToUnicode[256];
extern const char32_t kCp852ToUnicode[256];

// The magazine byte for a Unicode character, if the code page has one.
// Plain ASCII (including control codes) maps to itself.
std::optional<uint8_t> MagazineFromUnicode(char32_t c);

// UTF-8 text of bytes shown by the text-mode display (code page 852).
// Control codes below 20h other than TAB are passed through as themselves.
std::string Utf8FromCp852(std::string_view bytes);

// UTF-8 text of magazine bytes (code page 437 with the Hungarian letters).
std::string Utf8FromMagazine(std::string_view bytes);

// Decode one UTF-8 character from text at pos; advances pos. Returns
// U+FFFD for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace vk
