// An inline picture from arbitrary entry bytes, drawn with its palette at
// the top-left corner and without it at places where it leaves the screen.
#include "fuzz_rig.h"
#include "graphics/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("wait 60000\n", true);
  fuzzrig::BindIssue({{"FUZZ.PCX", {reinterpret_cast<const char*>(data), size}}}, true);
  fuzzrig::Guarded([] {
    vk::DrawPicture("FUZZ.PCX", 0, 0, true);
    vk::DrawPicture("FUZZ.PCX", 600, 470, false);
    vk::DrawPicture("FUZZ.PCX", 65535, 65535, false);
  });
  return 0;
}
