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

// ALSA lists the default output among its devices, with "Default" in its
// description, and cannot say which device that is otherwise.
bool LooksLikeTheDefault(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find("default") != std::string::npos;
}

}  // namespace

std::vector<std::string> OrderAudioOutputs(const std::string& reported_default,
                                           const std::vector<std::string>& named) {
  // A driver that cannot name its default output but lists one device, or
  // one that says it is the default, plays through that one.
  std::string default_name = reported_default;
  if (default_name.empty() && named.size() == 1) default_name = named[0];
  for (size_t i = 0; default_name.empty() && i < named.size(); ++i)
    if (LooksLikeTheDefault(named[i])) default_name = named[i];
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

}  // namespace host
