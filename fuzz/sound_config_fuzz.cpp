// SOUND.CFG from arbitrary bytes: the sound set-up reads it, then the
// library opens its output with whatever it accepted.
#include "fuzz_rig.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzrig::Boot("wait 1000\n", false);
  fuzzrig::WriteFile("SOUND.CFG", {reinterpret_cast<const char*>(data), size});
  fuzzrig::Guarded([] {
    vk::InitSoundModule();
    vk::SetUpSound();
    if (vk::Music().SoundEnabled) {
      pc::SoundInit();
      vk::SetMusicVolume(64);
    }
    vk::CloseSound();
  });
  return 0;
}
