// The search over an arbitrary article: the first byte gives the length of
// the term (up to 31 bytes that follow), the rest is the article. The term
// is looked up upper-cased, and the results page is then opened in the
// viewer with the hits marked.
#include <algorithm>

#include "format/text.h"
#include "fuzz_rig.h"
#include "issue_build.h"
#include "reader/page.h"
#include "reader/search.h"
#include "reader/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t term_length = std::min<size_t>(data[0] & 31, size - 1);
  const vk::PString term = vk::UpcaseHu({reinterpret_cast<const char*>(data + 1), term_length});
  const std::string_view text(reinterpret_cast<const char*>(data + 1 + term_length), size - 1 - term_length);
  const uint16_t pages = vk::issuebuild::CountPages(text);
  fuzzrig::Boot("wait 20\nkey PgDn\nkey Enter\nwait 1000\n", true);
  fuzzrig::BindIssue({{"FUZZ.TXT", text, pages}, {"BOOKMARK.TXT", "", 1}, {"SEARCH.TXT", "", 1}}, true);
  fuzzrig::Guarded([&] {
    if (term.empty()) return;
    vk::RunSearch(term);
    vk::Viewer().HighlightTerm = term;
    const vk::Place next = vk::ViewArticle({"SEARCH.TXT", 0, 0});
    if (next.Name == "FUZZ.TXT") vk::ViewArticle(next);
  });
  return 0;
}
