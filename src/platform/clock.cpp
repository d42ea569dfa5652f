#include "platform/clock.h"

#include "platform/machine.h"

namespace pc {

uint64_t NowUs() { return TheHost().NowUs(); }

uint32_t BiosTicks() { return static_cast<uint32_t>(static_cast<double>(NowUs()) * kTicksPerSecond / 1e6); }

void DelayMs(uint32_t ms) {
  Host& host = TheHost();
  host.SleepUntilUs(host.NowUs() + uint64_t{ms} * 1000);
  host.Pump();
}

uint32_t TimeOfDaySeed() {
  // Hundredths of a second since midnight, as DOS's time of day gives them.
  return static_cast<uint32_t>(NowUs() / 10000);
}

}  // namespace pc
