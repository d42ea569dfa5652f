// The settings file from arbitrary bytes: read, every bookmark slot taken
// apart as the reader does, and written back.
#include <cstdlib>

#include "fuzz_rig.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("wait 1000\n", false);
  fuzzrig::WriteFile("VK#14.CFG", {reinterpret_cast<const char*>(data), size});
  fuzzrig::Guarded([] {
    vk::ReadSettings();
    for (const auto& slot : vk::Settings().Record.Bookmarks) {
      if (vk::SlotName(slot).size() > 12 || vk::SlotTitle(slot).size() > 60) std::abort();
      (void)vk::SlotPage(slot);
      (void)vk::SlotEmpty(slot);
    }
    vk::WriteSettings();
  });
  return 0;
}
