// A place of the issue: an entry, its page and its selected link. The one
// shape of where the reader is, where it goes next and what the History
// keeps; every viewer, jump and dialog that moves the reader returns one.
#pragma once

#include <cstdint>

#include "format/text.h"

namespace vk {

struct Place {
  PString Name;
  uint16_t Page = 0;
  uint16_t Link = 0;

  bool operator==(const Place&) const = default;
};

}  // namespace vk
