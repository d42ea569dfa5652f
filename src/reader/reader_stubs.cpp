// Placeholders of the reader's entry points until the reader lands.
#include "input/input.h"
#include "platform/exit.h"
#include "reader/viewer.h"

namespace vk {

PString ViewArticle(const PString&, uint16_t&, uint16_t&) {
  ReadKey();
  return "_EXIT";
}

}  // namespace vk
