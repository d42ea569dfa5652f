// A zip archive of stored (uncompressed) members written in one go, as the
// EPUB container wants it: the members in the order given, so that the
// "mimetype" member comes first and uncompressed.
#pragma once

#include <string>
#include <vector>

namespace vk {

struct ZipMember {
  std::string name;
  std::string bytes;
};

// The whole archive's bytes (fixed member times, so the same members give
// the same archive).
std::string ZipArchive(const std::vector<ZipMember>& members);

}  // namespace vk
