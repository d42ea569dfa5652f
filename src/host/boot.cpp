#include "host/boot.h"

#include <cstdio>
#include <utility>

#include "archive/archive.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "shell/shell.h"

namespace host {

int BootAndRun(pc::Host& host, BootPlan plan) {
  pc::BootMachine(host, std::move(plan.program_args));
  if (plan.set_up_machine) plan.set_up_machine();
  vk::TheProgramOptions() = plan.program;
  vk::BindIssue(plan.issue);
  const int code = vk::RunReader();
  // The last row of the quit screen may lack its line end.
  pc::ConsoleFlushMirror();
  host.CloseAudio();
  if (const std::string failure = host.RunFailure(); !failure.empty())
    std::fprintf(stderr, "vk14: %s\n", failure.c_str());
  return code;
}

}  // namespace host
