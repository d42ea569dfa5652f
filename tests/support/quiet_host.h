// A headless host for in-process tests: no script input, and a long wait
// so that polls do not end the run.
#pragma once

#include "host/headless/headless_host.h"

namespace vktest {

inline host::HeadlessOptions QuietHostOptions() {
  host::HeadlessOptions options;
  host::ScriptEvent wait;
  wait.kind = host::ScriptEvent::Kind::kWait;
  wait.wait_ms = 1000u * 1000u * 1000u;
  options.script.push_back(wait);
  return options;
}

}  // namespace vktest
