// The reader in a web page. The page has put the issue's files into the run
// folder /vk14 (and any kept settings from the browser's storage) before
// this runs; the page's address gives the switches (?NOANIM&KIMENT).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/issue_table.h"
#include "host/boot.h"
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

}  // namespace

int main(int argc, char** argv) {
  // The browser's file system starts with a mask that takes away every
  // permission (new files would read as read-only to DOS); a desktop's.
  ::umask(022);
  host::WebHost web;
  web.Start();
  if (chdir(kRunFolder) != 0) {
    pc::ConsoleWriteLine("vk14: the issue's files are missing");
    vk14_ended(2);
    return 2;
  }
  // The issue's files are there now: never offered as downloads.
  host::WebFiles files;
  files.Start({kRunFolder, kDriveC});
  web.SetAfterInput([&files] { files.Check(); });

  host::BootPlan plan;
  plan.program_args.assign(argv + 1, argv + argc);
  plan.issue = vk::kCompiledIssue;
  plan.program.write_settings_on_change = true;
  plan.set_up_machine = [] { pc::Dos().drive_c_root = kDriveC; };
  const int code = host::BootAndRun(web, std::move(plan));
  files.Check();
  web.Pump();  // the last screen (the quit screen) stays on the page
  vk14_ended(code);
  return code;
}
