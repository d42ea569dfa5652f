// The reader in a web page. The page has put the issue's data file into the
// run folder /vk14 (and any kept settings from the browser's storage)
// before this runs; the modules come when they are first opened. The
// words of the page's address are the command line, read as the reader on
// a PC reads its own; the options of a PC's reader have no meaning here
// and are refused.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/issue_table.h"
#include "host/boot.h"
#include "host/command_line.h"
#include "host/web/web_files.h"
#include "host/web/web_host.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace {

constexpr const char* kRunFolder = "/vk14";
constexpr const char* kDriveC = "/vk14c";

EM_JS(void, vk14_ended, (int code), {
  if (Module.vk14Ended) Module.vk14Ended(code);
});

int End(int code) {
  pc::ConsoleFlushMirror();
  vk14_ended(code);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const host::ParsedCommandLine parsed = host::ParseCommandLine(args);
  if (parsed.action == host::ParsedCommandLine::Action::kRefuse) {
    pc::ConsoleWriteLine("vk14: " + parsed.error);
    return End(host::kUsageExitCode);
  }
  // Whatever the parser took off the line is a host option.
  const std::vector<std::string>& program = parsed.options.program_args;
  for (size_t i = 0, j = 0; i < args.size(); ++i) {
    if (j < program.size() && program[j] == args[i]) {
      ++j;
      continue;
    }
    pc::ConsoleWriteLine(
        "vk14: option " + args[i] +
        " belongs to the reader on a PC; the page's address takes the program's switches only");
    return End(host::kUsageExitCode);
  }

  // The browser's file system starts with a mask that takes away every
  // permission (new files would read as read-only to DOS); a desktop's.
  ::umask(022);
  host::WebHost web;
  web.Start();
  if (chdir(kRunFolder) != 0) {
    pc::ConsoleWriteLine("vk14: the issue's files are missing");
    return End(2);
  }
  host::WebFiles files;
  web.SetIdleHook([&files, &web] { files.Offer(web.NowUs()); });

  host::BootPlan plan;
  plan.program_args = program;
  plan.issue = vk::kCompiledIssue;
  plan.program.write_settings_on_change = true;
  plan.set_up_machine = [&files] {
    pc::Dos().drive_c_root = kDriveC;
    // The issue's files are there now: never offered as downloads. (The
    // DOS layer's hooks are set after the PC's power-on reset.)
    files.Start({kRunFolder, kDriveC});
  };
  const int code = host::BootAndRun(web, std::move(plan));
  files.Offer(web.NowUs(), true);
  web.Pump();  // the last screen (the quit screen) stays on the page
  vk14_ended(code);
  return code;
}
