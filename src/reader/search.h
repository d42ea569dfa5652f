// Full-text search over the articles and its results page.
#pragma once

#include <cstdint>

#include "archive/text.h"

namespace vk {

struct SearchState {
  PString HighlightTerm;   // marked in the articles opened from the results
  PString LastSearchTerm;  // copied into HighlightTerm by a results link
  uint16_t PageHitCounts[1001] = {};  // index 1..1000; 0 is the title line
  uint32_t PageWritePosition = 0;     // next offset of a generated line
};
SearchState& Search();
void ResetSearchState();

// The viewer's K: reads a term in the TitleBar. True when a search ran and
// the viewer should leave for "SEARCH.TXT", page 0, link 0 (the History was
// pushed already).
bool SearchPrompt();

// Builds the results page of the term into SEARCH.TXT's place.
void RunSearch(const PString& term);

// Stores one generated line (AppendPageLine adds CR LF) at PageWritePosition
// and moves it on. Shared with the bookmark page.
void WriteGeneratedLine(PString line);

}  // namespace vk
