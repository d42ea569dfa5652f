// Small valid stand-ins for pictures, animations and modules. They let an
// issue build and the reader run before the real asset tools have made the
// files; they carry no art.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk::issuebuild {

// An 8-bit run-length PCX with a 256-colour palette, width x height, showing
// a simple pattern in colours first..last (a grey ramp in the palette).
std::string PlaceholderPcx(uint16_t width, uint16_t height, uint8_t first, uint8_t last);

// The stand-in picture for an entry name: full-screen pictures for the
// reader's screens, small ones for buttons and dialogs, an inline-sized one
// in colours 110..255 for anything else.
std::string PlaceholderPcxFor(std::string_view name);

// A 320x200 FLI of a few frames: a palette and a run-length first frame,
// then line-wise delta frames moving a bar.
std::string PlaceholderFli(int frames = 12);

// A silent four-channel module with one pattern; S3M when s3m is true.
std::string PlaceholderModule(bool s3m);

}  // namespace vk::issuebuild
