// The imitation system-error screen behind F10: text mode, blue, ends only
// on Alt+Q. The music is silenced while it is shown.
#pragma once

namespace vk {

void ShowCrashScreen();

}  // namespace vk
