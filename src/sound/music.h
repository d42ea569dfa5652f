// The music layer: sound set-up from SOUND.CFG or the set-up dialog, module
// playback by file name, master volume, stop. Every operation does nothing
// while SoundEnabled is false.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk {

struct MusicState {
  bool SoundEnabled = true;  // cleared by NOSOUND and by the No Sound device
  bool MusicLoaded = false;  // the last PlayModuleFile started a module
  uint8_t MusicVolume = 0;   // master volume 0..64
  int ChosenPlayer = -1;     // index into the module players, -1 = none
  int ModuleHandle = 0;      // handle of the loaded module, 0 = none
};

MusicState& Music();
void ResetMusicState();

// Module set-up before start-up: resets the sound library and its device
// table.
void InitSoundModule();
// The SETUP switch: deletes "sound.cfg"; failures are ignored.
void DeleteSoundConfig();
// Loads SOUND.CFG or runs the set-up dialog (a cancelled dialog ends the
// run with exit code 0); the No Sound device clears SoundEnabled.
void SetUpSound();
// Starts a module file of the current directory. False (and nothing
// written) for a missing file or one that no player recognises.
bool PlayModuleFile(std::string_view name);
void SetMusicVolume(uint8_t volume);
// Stops and frees the module and closes the library.
void StopMusic();
// End of a run (also when it unwinds): closes the library if it is open.
void CloseSound();

}  // namespace vk
