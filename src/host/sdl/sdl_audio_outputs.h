// The machine's sound outputs as SDL names them, for the sound library's
// set-up dialog.
#pragma once

#include <string>
#include <vector>

namespace host {

// The default output first (its name, or a stand-in when SDL cannot tell
// it), then every other playback device once: the default is never listed
// twice.
std::vector<std::string> SdlAudioOutputs();
// The same list from what SDL reported: the default device's name ("" when
// unknown) and the named devices in SDL's order.
std::vector<std::string> OrderAudioOutputs(const std::string& default_name,
                                           const std::vector<std::string>& named);
}  // namespace host
