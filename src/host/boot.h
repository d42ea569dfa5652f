// The one way every main runs the reader on a host: the emulated PC booted
// on it, the host's device options and the program's options set, the issue
// bound, the program run, the console's last row flushed, the sound closed
// and the host's own failures named.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/issue_table.h"
#include "platform/host.h"
#include "session/program_options.h"

namespace host {

struct BootPlan {
  std::vector<std::string> program_args;  // the program's own command line
  vk::IssueTable issue;
  vk::ProgramOptions program;
  // Sets the device states after the power-on reset (folders of the DOS
  // drives, memory figures, drivers present); may be empty.
  std::function<void()> set_up_machine;
};

// Returns the program's exit code. A failure the host reports (RunFailure)
// goes to standard error as one "vk14: ..." line.
int BootAndRun(pc::Host& host, BootPlan plan);

}  // namespace host
