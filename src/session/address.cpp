/*
 * Converts between a place and its "NAME:PAGE" text; parsing upper-cases the name and checks it
 * before reading the page.
 */
#include "session/address.h"

#include <algorithm>
#include <cstdint>

#include "format/issue_names.h"

namespace vk {

namespace {
constexpr uint32_t kPastEveryPage = 1u << 20;  // beyond the 16-bit page counts
}  // namespace

std::optional<Address> ParseAddress(std::string_view text) {
  Address address;
  const size_t colon = text.rfind(':');
  // Without a colon the position is npos, and substr takes the whole text as the name.
  const std::string_view name = text.substr(0, colon);
  for (const char c : name) address.name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  if (!ValidEntryName(address.name)) return std::nullopt;
  if (colon == std::string_view::npos) return address;
  const std::string_view digits = text.substr(colon + 1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping after each digit keeps the next multiplication by ten within 32 bits.
    address.page = std::min<uint32_t>(address.page * 10 + static_cast<uint32_t>(c - '0'), kPastEveryPage);
  }
  return address;
}

std::string AddressText(const Place& place) {
  return place.Name + ":" + std::to_string(place.Page == 0 ? 1 : place.Page);
}

}  // namespace vk
