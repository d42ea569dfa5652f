// The two module players' identify test on an arbitrary file start, and
// the music layer's start of the same bytes as a module file.
#include <cstring>
#include <vector>

#include "fuzz_rig.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"

namespace {

// Sound Blaster, every hardware item detected, 44100 Hz, automatic mode.
constexpr char kSoundCfg[14] = {3, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0x44, static_cast<char>(0xAC), 0, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> header(pc::kModuleHeaderBytes, 0);
  std::memcpy(header.data(), data, size < header.size() ? size : header.size());
  int recognised = 0;
  pc::kModPlayer.Identify(header.data(), &recognised);
  pc::kS3mPlayer.Identify(header.data(), &recognised);

  fuzzrig::Boot("wait 1000\n", false);
  fuzzrig::WriteFile("SOUND.CFG", {kSoundCfg, sizeof kSoundCfg});
  fuzzrig::WriteFile("FUZZ.MOD", {reinterpret_cast<const char*>(data), size});
  fuzzrig::Guarded([] {
    vk::InitSoundModule();
    vk::SetUpSound();
    vk::PlayModuleFile("FUZZ.MOD");
    vk::StopMusic();
    vk::CloseSound();
  });
  return 0;
}
