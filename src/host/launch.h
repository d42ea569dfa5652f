// The reader's entry: host options off the command line, the host chosen,
// the emulated PC booted, the issue bound, the program run.
#pragma once

#include "archive/issue_table.h"

namespace host {

int LaunchReader(int argc, char** argv, const vk::IssueTable& compiled_issue);

}  // namespace host
