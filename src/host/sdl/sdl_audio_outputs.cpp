/*
 * Lists the playback devices for a dialog and turns an index in that list back into a name SDL can
 * open. SdlAudioOutputName builds the list anew through the same ordering, so an index keeps its
 * meaning only while the devices stay the same between the two calls.
 */
#include "host/sdl/sdl_audio_outputs.h"

#include <SDL.h>

#include <algorithm>

namespace host {

namespace {

constexpr const char* kDefaultOutput = "Alap\xC3\xA9rtelmezett kimenet";

// The default device's name and the named devices, as SDL lists them now.
void ListDevices(std::string& default_name, std::vector<std::string>& named) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
#if SDL_VERSION_ATLEAST(2, 24, 0)
  char* name = nullptr;
  SDL_AudioSpec default_format{};
  if (SDL_GetDefaultAudioInfo(&name, &default_format, 0) == 0 && name != nullptr) default_name = name;
  SDL_free(name);
#endif
  // SDL may return -1 when it cannot count the devices; the loop then runs no times.
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    if (const char* device = SDL_GetAudioDeviceName(i, 0); device != nullptr) named.emplace_back(device);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::vector<std::string> OrderAudioOutputs(const std::string& reported_default,
                                           const std::vector<std::string>& named) {
  // A driver that cannot name its default output but lists one device
  // plays through that one.
  const std::string default_name = !reported_default.empty() ? reported_default
                                   : named.size() == 1       ? named[0]
                                                             : "";
  std::vector<std::string> outputs{default_name.empty() ? kDefaultOutput : default_name};
  for (const std::string& device : named) {
    if (device.empty() || device == default_name) continue;
    if (std::find(outputs.begin() + 1, outputs.end(), device) == outputs.end()) outputs.push_back(device);
  }
  return outputs;
}

std::vector<std::string> SdlAudioOutputs() {
  std::string default_name;
  std::vector<std::string> named;
  ListDevices(default_name, named);
  return OrderAudioOutputs(default_name, named);
}

std::string SdlAudioOutputName(int index) {
  if (index <= 0) return "";
  const std::vector<std::string> outputs = SdlAudioOutputs();
  return index < static_cast<int>(outputs.size()) ? outputs[static_cast<size_t>(index)] : "";
}

}  // namespace host
