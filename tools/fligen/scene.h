// The two animations of the issue, rendered procedurally: a starfield with
// a planet, and a small spaceship that drops out of a flash of light and
// comes close (arrival), or fires its engine and shrinks into the distance
// (departure).
//
// Colours: the animations load only entry 0 (black) and 160..255, so the
// frame picture around them keeps its own colours in 1..159.
#pragma once

#include <vector>

#include "fli_writer.h"

namespace fligen {

constexpr int kFirstColour = 160;

Palette BasePalette();
std::vector<FrameSpec> ArrivalFrames();    // URHAJO1.FLI
std::vector<FrameSpec> DepartureFrames();  // URHAJO2.FLI

}  // namespace fligen
