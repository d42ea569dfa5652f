/*
 * Gives callers a function whose empty body changes no state.
 */
#include "shell/pending_stubs.h"

namespace vk::pending {

void ClearHighlightTerm() {}

}  // namespace vk::pending
