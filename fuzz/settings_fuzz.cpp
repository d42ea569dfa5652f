// The settings file from arbitrary bytes: read, every bookmark slot taken
// apart as the reader does, the bookmark overview page written from the
// slots and shown, a bookmark jump from it, and the record written back.
#include <cstdlib>
#include <string>

#include "fuzz_rig.h"
#include "reader/bookmarks.h"
#include "reader/viewer.h"
#include "session/settings.h"

namespace {

const std::string kArticle = "Cikk\r\n\xEF"
                             "1'FUZZ.TXT'egy"
                             "\xEF"
                             "0\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("wait 20\nkey 1\nwait 20\nkey PgDn\nkey Enter\nwait 1000\n", true);
  fuzzrig::WriteFile("VK#14.CFG", {reinterpret_cast<const char*>(data), size});
  // BOOKMARK.TXT gets the room the issue gives it.
  const std::string room(3496, ' ');
  fuzzrig::BindIssue({{"FOMENU.TXT", kArticle, 1},
                      {"FUZZ.TXT", kArticle, 1},
                      {"BOOKMARK.TXT", room, 4},
                      {"SEARCH.TXT", "", 1}},
                     true);
  fuzzrig::Guarded([] {
    vk::ReadSettings();
    for (const auto& slot : vk::Settings().Record.Bookmarks) {
      if (vk::SlotName(slot).size() > 12 || vk::SlotTitle(slot).size() > 60) std::abort();
      (void)vk::SlotPage(slot);
      (void)vk::SlotEmpty(slot);
    }
    vk::BuildBookmarkPage();
    const vk::Place next = vk::ViewArticle({"BOOKMARK.TXT", 0, 0});
    if (!next.Name.empty() && next.Name.size() <= 12 && next.Name.ends_with("TXT")) vk::ViewArticle(next);
    vk::WriteSettings();
  });
  return 0;
}
