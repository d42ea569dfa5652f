// The sound outputs the set-up dialog offers, from what SDL reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_audio_outputs.h"

namespace {

TEST(AudioOutputs, TheDefaultFirstAndEveryOtherOnce) {
  const std::string stand_in = "Alap\xC3\xA9rtelmezett kimenet";
  const struct {
    std::string default_name;
    std::vector<std::string> named, list;
  } cases[] = {
      {"Speakers", {"HDMI", "Speakers", "USB"}, {"Speakers", "HDMI", "USB"}},
      {"", {"HDMI", "USB"}, {stand_in, "HDMI", "USB"}},  // SDL cannot tell the default
      {"", {}, {stand_in}},
      {"", {"System audio output device"}, {"System audio output device"}},  // the only one is the default
      {"Speakers", {"USB", "", "USB"}, {"Speakers", "USB"}},
      // ALSA without a name for its default lists it as a device of its own.
      {"", {"HDA Intel PCH, ALC257 Analog", "Default Audio Device", "HDMI 0"},
       {"Default Audio Device", "HDA Intel PCH, ALC257 Analog", "HDMI 0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(host::OrderAudioOutputs(c.default_name, c.named), c.list);
}

}  // namespace
