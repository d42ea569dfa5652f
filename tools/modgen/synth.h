// The instruments, synthesised as 8-bit samples. Pitched ones are built
// additively (band-limited, so they do not alias when played higher) with
// an attack part that settles into a seamless loop.
#pragma once

#include "song.h"

namespace modgen {

Sample MakeKick();
Sample MakeSnare();
Sample MakeClosedHat();
Sample MakeOpenHat();
Sample MakeCrash();
// Plucked saw bass, root C2.
Sample MakeBass();
// Pulse lead, root C4; duty in (0, 0.5]. kMod keeps it inside a MOD's
// range (8287 Hz, up to B5); kWide is sampled twice as fine for an S3M.
enum class LeadRange { kMod, kWide };
Sample MakeLead(double duty, const char* name, LeadRange range = LeadRange::kMod);
// A sustained chord (root, third, fifth with detuned doubles), root C3.
Sample MakePadChord(bool minor);
// Decaying electric-piano bell, root C4, not looped.
Sample MakeBell();
// Short plucked square for arpeggios, root C4, not looped.
Sample MakePluck();
// Plucked string, root C4 at 16574 Hz, not looped.
Sample MakeGuitar();

}  // namespace modgen
