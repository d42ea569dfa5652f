// A full-screen picture from arbitrary entry bytes, read from the data file
// and from the XMS copy.
#include "fuzz_rig.h"
#include "graphics/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool xms : {false, true}) {
    fuzzrig::Boot("wait 60000\n", true);
    fuzzrig::BindIssue({{"FUZZ.PCX", bytes}}, xms);
    fuzzrig::Guarded([] { vk::ShowScreenPicture("FUZZ.PCX"); });
  }
  return 0;
}
