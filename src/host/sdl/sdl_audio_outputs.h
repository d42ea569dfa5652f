// The machine's sound outputs as SDL names them, for the sound library's
// set-up dialog.
#pragma once

#include <string>
#include <vector>

namespace host {

// The default output first (its name, or a stand-in when SDL cannot tell
// it), then every other playback device once.
std::vector<std::string> SdlAudioOutputs();
// The device name to open for an entry of that list: "" for the default
// (entry 0 or one that no longer exists).
std::string SdlAudioOutputName(int index);

}  // namespace host
