#include "reader/search.h"

namespace vk {

SearchState& Search() {
  static SearchState state;
  return state;
}
void ResetSearchState() { Search() = SearchState{}; }

bool SearchPrompt() { return false; }
void RunSearch(const PString& term) {
  Search().HighlightTerm = term;
  Search().LastSearchTerm = term;
}
void WriteGeneratedLine(PString) {}

}  // namespace vk
