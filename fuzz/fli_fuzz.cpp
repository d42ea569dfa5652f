// The animation player on arbitrary FLI entry bytes (read from the data
// file, as the player always does), inside a small picture.
#include "anim/fli.h"
#include "fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The run is bounded by the script: ten virtual seconds, then a key.
  fuzzrig::Boot("wait 10000\nkey Space\nwait 1000\n", true);
  fuzzrig::BindIssue({{"FUZZ.FLI", {reinterpret_cast<const char*>(data), size}}}, false);
  fuzzrig::Guarded([] { vk::PlayAnimation("FUZZ.FLI"); });
  return 0;
}
