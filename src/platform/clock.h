// Time: the BIOS tick count (18.2 Hz), millisecond waits, time of day.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // 18.2065

uint64_t NowUs();
uint32_t BiosTicks();  // the count at 0040h:006Ch
void DelayMs(uint32_t ms);
// A seed for random generators taken from the clock (time of day).
uint32_t TimeOfDaySeed();

}  // namespace pc
