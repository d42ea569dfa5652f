// Full-text search over the articles and its results page.
#pragma once

#include <cstdint>

#include "format/text.h"

namespace vk {

// HighlightTerm and LastSearchTerm live in the viewer's state (page.h).
inline constexpr int kMaxCountedPages = 1000;

struct SearchState {
  // Hits per page of the article being scanned: index 1..1000; 0 is the
  // title line. Hits on pages past 1000 count in the total only.
  uint16_t PageHitCounts[kMaxCountedPages + 1] = {};
  int32_t PageWritePosition = 0;  // offset of the next generated line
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
