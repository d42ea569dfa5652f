// The article viewer and its page renderer on an arbitrary text entry:
// opened at its first page and paged through, then opened at a page past
// its end, with the pictures and links it names looked up in a small issue.
#include "fuzz_rig.h"
#include "issue_build.h"
#include "reader/viewer.h"

namespace {

constexpr const char* kPaging =
    "wait 20\nkey PgDn\nkey PgDn\nkey Down\nkey End\nkey PgUp\nkey Up\nkey Home\nkey Tab\n"
    "key PgDn\nkey Right\nkey Left\nkey Enter\nwait 1000\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const uint16_t pages = vk::issuebuild::CountPages(text);
  for (const uint16_t first_page : {uint16_t{0}, uint16_t{65535}}) {
    fuzzrig::Boot(kPaging, true);
    fuzzrig::BindIssue({{"FUZZ.TXT", text, pages}, {"SEARCH.TXT", "", 1}, {"BOOKMARK.TXT", "", 1}}, true);
    fuzzrig::Guarded([&] {
      vk::ViewArticle({"FUZZ.TXT", first_page, 0});
    });
  }
  return 0;
}
