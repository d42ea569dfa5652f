// The picture viewer on arbitrary entry bytes: shown centred, then F2
// saves the entry and a key ends the view.
#include "fuzz_rig.h"
#include "graphics/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("wait 50\nkey F2\nwait 50\nkey Esc\nwait 1000\n", true);
  fuzzrig::BindIssue({{"FUZZ.PCX", {reinterpret_cast<const char*>(data), size}}}, true);
  fuzzrig::Guarded([] { vk::ViewPicture("FUZZ.PCX"); });
  return 0;
}
