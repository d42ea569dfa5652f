// VORNIKAL #14: the reader of one issue of a Hungarian disk magazine.
#include "archive/issue_table.h"
#include "host/launch.h"

int main(int argc, char** argv) { return host::LaunchReader(argc, argv, vk::kCompiledIssue); }
