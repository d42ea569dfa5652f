// The address of a place of the issue, as a reader writes it to point a
// friend or a citation at one page: "ARTICLE.TXT:PAGE", the entry's name as
// the issue spells it and the page counted from 1 ("HIREK.TXT" alone is its
// first page). The same text opens a place from the command line (--open)
// and follows the reader in the web page's address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/place.h"

namespace vk {

struct Address {
  std::string name;  // upper case
  // 0: no page given; larger than any page an entry has when the number
  // is too long for one.
  uint32_t page = 0;
};

// "NAME" or "NAME:DIGITS", the name an entry's name (8.3) with its letters
// in any case; anything else gives nothing.
std::optional<Address> ParseAddress(std::string_view text);

// "NAME:PAGE" of a place (page 0, the viewer's "first page", is page 1).
std::string AddressText(const Place& place);

}  // namespace vk
