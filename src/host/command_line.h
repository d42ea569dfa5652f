// The reader's command line: host options (the ones of host/usage.h) are
// taken off it; every other argument goes to the program, which looks
// for its switch words inside each one. An argument that starts with "--",
// is no host option and holds no switch word is refused.
#pragma once

#include <string>
#include <vector>

namespace host {

// Exit code of a command line the host refuses (an unknown option, a
// missing or bad value, an unreadable replay script or issue table). It is
// none of the program's own codes (0, 1, 2, 3, 5, 100) nor the headless
// watchdog's 124: 64 is the usual "usage error" of sysexits.h.
inline constexpr int kUsageExitCode = 64;

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool export_utf8 = false;
  bool text_shots = false;  // headless: NAME.txt and NAME.json beside each NAME.png
  std::string publish, epub;  // the exports of the whole issue ("" = none)
  std::string open;  // an address to show after the start ("" = the main menu)
  std::string play, shots = ".", drive_c, record, wav, issue_table;
  bool audio = true, display = true, mouse = true, xms_driver = true;
  long mem_free = -1, xms_free = -1, granularity = 64, timeout_s = 900;
  long scale = 0;        // the window's whole scale; 0 = the largest that fits
  bool verbose = false;  // the window host names its choices
  std::vector<std::string> program_args;
};

struct ParsedCommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse } action = Action::kRun;
  Options options;
  std::string error;  // kRefuse: one line, without "vk14: "
};

// args: the arguments without the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* VersionText();

}  // namespace host
