#include "host/launch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exports/exports.h"
#include "host/boot.h"
#include "host/command_line.h"
#include "host/headless/headless_host.h"
#include "host/places.h"
#include "host/sdl/sdl_host.h"
#include "host/signals.h"
#include "host/usage.h"
#include "os/os.h"
#include "session/switches.h"
#include "platform/dos.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "platform/xms.h"

namespace host {

namespace {

// Exit code of a headless run stopped by --timeout.
constexpr int kTimeoutExitCode = 124;
// With a limit of 5 s the quit request comes after 5 s and the hard stop after 15 s.
constexpr auto kWatchdogGrace = std::chrono::seconds(10);

std::string ReadFile(const std::string& path, bool& ok) {
  std::string text;
  std::FILE* in = os::OpenStream(path, "rb");
  ok = in != nullptr;
  if (in == nullptr) return text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
  ok = std::ferror(in) == 0;
  std::fclose(in);
  return text;
}

// The program's exit codes the host explains.
constexpr int kNoDisplayExitCode = 5;
constexpr int kIssueInUseExitCode = 75;
constexpr const char* kIssueInUseDialog =
    "A VORNIKAL #14 m\u00e1r nyitva van egy m\u00e1sik ablakban: ezt a sz\u00e1mot egy m\u00e1sik "
    "olvas\u00f3 haszn\u00e1lja.";

// The line after error 5 that says what is really missing: a display, and
// which of the variables that point to one is unset, or why the one named
// would not open; and that KIMENT needs none.
std::string NoDisplayLine(const std::string& failure) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool none = (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
  std::string line = "vk14: ";
  if (none) {
    line += "nincs grafikus kijelz\u0151: sem a DISPLAY, sem a WAYLAND_DISPLAY nincs be\u00e1ll\u00edtva";
  } else {
    line += "a kijelz\u0151 nem nyithat\u00f3 meg (";
    line += x11 != nullptr && *x11 != '\0' ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland;
    line += failure.empty() ? ")" : "; " + failure + ")";
  }
  return line + ". A KIMENT kijelz\u0151 n\u00e9lk\u00fcl is fut (vk14 KIMENT), az olvas\u00e1shoz ablak kell.";
}

// The user's state folder (the reader's folder in the user's data folder).
std::string StateFolder() {
  const std::string home = UserDataHome();
  return home.empty() ? "" : home + "/vornikal14";
}

}  // namespace

int LaunchReader(int argc, char** argv, const vk::IssueTable& compiled_issue) {
  os::PrepareConsole();
  const ParsedCommandLine parsed = ParseCommandLine(os::Arguments(argc, argv));
  switch (parsed.action) {
    case ParsedCommandLine::Action::kHelp: std::fputs(UsageText().c_str(), stdout); return 0;
    case ParsedCommandLine::Action::kVersion: std::fputs(VersionText(), stdout); return 0;
    case ParsedCommandLine::Action::kRefuse:
      std::fprintf(stderr, "vk14: %s\n", parsed.error.c_str());
      return kUsageExitCode;
    case ParsedCommandLine::Action::kRun: break;
  }
  Options o = parsed.options;
  // The exports need no window and no sound: the headless host, without a script.
  const bool writing_issue = !o.publish.empty() || !o.epub.empty();
  if (writing_issue) {
    o.headless = true;
    o.audio = false;
    o.play.clear();
    o.open.clear();
  }

  vk::LoadedIssueTable loaded;
  vk::IssueTable table = compiled_issue;
  if (!o.issue_table.empty()) {
    if (!vk::LoadIssueTable(o.issue_table, loaded)) {
      std::fprintf(stderr, "vk14: cannot read the issue table %s\n", o.issue_table.c_str());
      return kUsageExitCode;
    }
    table = loaded.table;
  }

  InstallQuitSignals();
  std::unique_ptr<pc::Host> host;
  SdlHost* window = nullptr;
  std::string no_display_line;
  // The headless watchdog sleeps until the run finishes or its limit
  // passes, whichever comes first.
  std::mutex finished_mutex;
  std::condition_variable finished_signal;
  bool finished = false;
  std::atomic<bool> timed_out{false};
  std::thread watchdog;
  if (o.headless) {
    HeadlessOptions headless;
    if (!o.play.empty()) {
      bool ok = false;
      const std::string text = ReadFile(o.play, ok);
      std::string error;
      if (!ok || !ParseScript(text, headless.script, error)) {
        std::fprintf(stderr, "vk14: %s: %s\n", o.play.c_str(), ok ? error.c_str() : "cannot read the script");
        return kUsageExitCode;
      }
    }
    headless.shots_dir = o.shots;
    headless.text_shots = o.text_shots;
    headless.display = o.display;
    headless.audio = o.audio;
    headless.wav_path = o.wav;
    host = std::make_unique<HeadlessHost>(std::move(headless));
    if (o.timeout_s > 0) {
      // A run that takes too long is asked to end as a closed window ends
      // (settings written, data file put back); one that does not follow
      // within a grace time is stopped hard.
      watchdog = std::thread([&, limit = o.timeout_s] {
        std::unique_lock<std::mutex> lock(finished_mutex);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        if (finished_signal.wait_until(lock, end, [&] { return finished; })) return;
        timed_out = true;
        std::fprintf(stderr, "vk14: the headless run took longer than %ld s; stopped\n", limit);
        RaiseQuit();
        const auto grace_end = std::chrono::steady_clock::now() + kWatchdogGrace;
        if (!finished_signal.wait_until(lock, grace_end, [&] { return finished; }))
          std::_Exit(kTimeoutExitCode);
      });
    }
  } else {
    auto sdl = std::make_unique<SdlHost>(
        SdlOptions{o.record, o.fullscreen, static_cast<int>(o.scale), o.verbose, o.audio, StateFolder()});
    const bool exporting = std::any_of(o.program_args.begin(), o.program_args.end(), [](const std::string& a) {
      return vk::ArgumentHolds(a, vk::WordOf(vk::Switch::kExport));
    });
    if (!o.display || !sdl->Start()) {
      // No display: the program finds no VESA adapter and ends with its
      // error, which one line of ours explains; a host without a window
      // stands in. KIMENT draws nothing (it ends before the graphics), so
      // it runs without a window as it does with one.
      HeadlessOptions none;
      none.display = exporting && o.display;
      if (!none.display && o.display) no_display_line = NoDisplayLine(sdl->start_failure());
      host = std::make_unique<HeadlessHost>(std::move(none));
    } else {
      window = sdl.get();
      host = std::move(sdl);
    }
  }

  BootPlan plan;
  plan.program_args = o.program_args;
  plan.issue = table;
  plan.program.export_utf8 = o.export_utf8;
  plan.program.open_address = o.open;
  if (writing_issue) {
    vk::IssueExport what{o.publish.empty() ? "" : os::AbsolutePath(o.publish),
                         o.epub.empty() ? "" : os::AbsolutePath(o.epub)};
    plan.program.export_issue = [what] { return vk::ExportIssue(what); };
  }
  plan.set_up_machine = [&o] {
    const Places places = ChoosePlaces(GatherPlaceFacts(!o.issue_table.empty()));
    pc::Dos().drive_c_root = o.drive_c.empty() ? places.drive_c : o.drive_c;
    pc::Dos().issue_root = places.issue_folder;
    pc::Dos().read_only = places.read_only;
    if (places.read_only) {
      std::fprintf(stderr,
                   "vk14: no user data folder (HOME or XDG_DATA_HOME, absolute): reading %s, writing nothing; "
                   "bookmarks last for this session\n",
                   places.issue_folder.c_str());
      pc::Dos().current_root = places.run_folder;
    } else if (!places.run_folder.empty()) {
      os::MakeFolders(places.run_folder);
      pc::Dos().current_root = places.run_folder;
    }
    if (o.mem_free >= 0) pc::Dos().free_memory_bytes = static_cast<uint32_t>(o.mem_free);
    pc::MouseDriver().installed = o.mouse;
    pc::Xms().installed = o.xms_driver;
    if (o.xms_free >= 0) pc::Xms().largest_free_kb = static_cast<uint16_t>(o.xms_free);
    pc::Vga().config.granularity_kb = static_cast<uint8_t>(o.granularity);
  };
  int code = BootAndRun(*host, std::move(plan));
  if (code == kNoDisplayExitCode && !no_display_line.empty()) {
    std::printf("%s\n", no_display_line.c_str());
    std::fflush(stdout);
  }
  // A second start of an open issue: the terminal has its line; whoever
  // started it from a menu sees why no reader came.
  if (code == kIssueInUseExitCode && window != nullptr) window->SayInDialog(kIssueInUseDialog);
  {
    const std::lock_guard<std::mutex> lock(finished_mutex);
    finished = true;
  }
  finished_signal.notify_all();
  if (watchdog.joinable()) watchdog.join();
  if (timed_out) code = kTimeoutExitCode;
  return code;
}

}  // namespace host
