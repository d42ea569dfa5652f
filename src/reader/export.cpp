#include "reader/export.h"

namespace vk {

void ExportArticle(const PString&) {}

}  // namespace vk
