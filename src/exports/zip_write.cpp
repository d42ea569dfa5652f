/*
 * Builds a ZIP archive in memory without compression; zlib supplies just the checksum. Each
 * member's header and bytes go straight to the output while its directory record collects in a
 * second string, which is appended at the end and followed by the closing record. With a constant
 * date, equal members give equal bytes.
 */
#include "exports/zip_write.h"

#include <zlib.h>

#include <cstdint>

namespace vk {

namespace {

// Low byte first, as ZIP requires, so the signature 0x04034B50 begins with the letters PK.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// 1 January 2026, 00:00, in MS-DOS date and time fields.
constexpr uint32_t kDosTime = 0;
// Year since 1980, month and day in one word: 46, 1 and 1 give 0x5C21.
constexpr uint32_t kDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;

}  // namespace

std::string ZipArchive(const std::vector<ZipMember>& members) {
  std::string out, directory;
  for (const ZipMember& m : members) {
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(m.bytes.data()), static_cast<uInt>(m.bytes.size())));
    const uint32_t size = static_cast<uint32_t>(m.bytes.size());
    // Taken before the header is written, because the directory must point to the header's first
    // byte.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // The local header and the directory record share this run of fields, so they cannot disagree.
    auto fields = [&](std::string& s) {
      Put16(s, 10);  // version needed: 1.0
      Put16(s, 0x0800);  // names in UTF-8
      Put16(s, 0);   // stored
      Put16(s, kDosTime);
      Put16(s, kDosDate);
      Put32(s, crc);
      Put32(s, size);
      Put32(s, size);
      Put16(s, static_cast<uint32_t>(m.name.size()));
      Put16(s, 0);  // no extra field
    };
    Put32(out, 0x04034B50);
    fields(out);
    out += m.name;
    out += m.bytes;
    Put32(directory, 0x02014B50);
    Put16(directory, 20);  // made by: MS-DOS, 2.0
    fields(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += m.name;
  }
  // Must be read before the directory is appended.
  const uint32_t directory_offset = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(members.size()));
  Put16(out, static_cast<uint32_t>(members.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directory_offset);
  Put16(out, 0);
  return out;
}

}  // namespace vk
