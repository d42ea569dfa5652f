// The reader's command line on arbitrary arguments (the input split at
// zero bytes): a run, help, version or a refusal, never a crash; a refused
// line names what it refused.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= input.size() && args.size() < 64) {
    const size_t end = std::min(input.find('\0', start), input.size());
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const host::ParsedCommandLine parsed = host::ParseCommandLine(args);
  if (parsed.action == host::ParsedCommandLine::Action::kRefuse && parsed.error.empty()) std::abort();
  return 0;
}
