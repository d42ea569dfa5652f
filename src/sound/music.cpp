#include "sound/music.h"

namespace vk {

namespace {
MusicState g_music;
}

MusicState& Music() { return g_music; }
void ResetMusicState() { g_music = MusicState{}; }
void InitSoundModule() { ResetMusicState(); }
void DeleteSoundConfig() {}
void SetUpSound() {}
bool PlayModuleFile(std::string_view) { return false; }
void SetMusicVolume(uint8_t) {}
void StopMusic() {}
void CloseSound() {}

}  // namespace vk
