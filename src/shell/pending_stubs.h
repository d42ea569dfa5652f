// Calls into subsystems whose headers have not landed yet. Each goes away
// as soon as its owner's header exists.
#pragma once

namespace vk::pending {

// reader: HighlightTerm := empty
void ClearHighlightTerm();

}  // namespace vk::pending
