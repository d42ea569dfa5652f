#include "host/launch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "host/signals.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "platform/xms.h"
#include "shell/shell.h"

namespace host {

namespace {

// Exit code of a headless run stopped by --timeout.
constexpr int kTimeoutExitCode = 124;
constexpr auto kWatchdogGrace = std::chrono::seconds(10);

constexpr const char* kUsage =
    "usage: vk14 [host options] [switches]\n"
    "Reads VORNIKAL #14 from VK#14.DAT in the current directory.\n"
    "\n"
    "Switches (anywhere inside any argument, in any case):\n"
    "  NOSOUND   no music and no sound set-up\n"
    "  NOXMS     read from the data file instead of a copy in memory\n"
    "  SETUP     forget SOUND.CFG and ask for the sound settings again\n"
    "  KIMENT    export every article as a text file and end\n"
    "  NOANIM    no opening and closing animations\n"
    "\n"
    "Host options:\n"
    "  --help              this text\n"
    "  --fullscreen        start in fullscreen (Alt+Enter toggles)\n"
    "  --export-utf8       write exported articles (F2, KIMENT) in UTF-8 with\n"
    "                      LF line ends instead of the magazine's code page\n"
    "  --drive-c DIR       host folder of drive C: (default\n"
    "                      $XDG_DATA_HOME/vornikal14/drive_c)\n"
    "  --record FILE       write this session's input as a replay script\n"
    "  --headless          no window: virtual clock, scripted input\n"
    "  --play FILE         (headless) replay script to read input from\n"
    "  --shots DIR         (headless) folder for the script's screenshots\n"
    "  --wav FILE          (headless) render the music to a WAV file\n"
    "  --timeout SEC       (headless) end a run that takes longer, as a closed\n"
    "                      window does, with exit code 124 (default 900)\n"
    "Test options:\n"
    "  --issue-table FILE  bind a directory table written by the issue builder\n"
    "  --audio off         no sound output\n"
    "  --no-display        no display (VESA detection fails)\n"
    "  --no-mouse          no mouse driver\n"
    "  --no-xms-driver     no XMS driver\n"
    "  --mem-free BYTES    largest free block of conventional memory\n"
    "  --xms-free KB       largest free XMS block\n"
    "  --vbe-granularity KB  window granularity of the video adapter (64 or 4)\n";

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool export_utf8 = false;
  std::string play, shots = ".", drive_c, record, wav, issue_table;
  bool audio = true, display = true, mouse = true, xms_driver = true;
  long mem_free = -1, xms_free = -1, granularity = 64, timeout_s = 900;
  std::vector<std::string> program_args;
};

std::string DefaultDriveC() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/vornikal14/drive_c";
}

bool ParseNumber(const std::string& text, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0;
}

// Returns -1 to go on, else the exit code to end with.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      o.program_args.push_back(arg);
      continue;
    }
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    auto number = [&](long& out) {
      std::string text;
      return value(text) && ParseNumber(text, out);
    };
    bool ok = true;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--export-utf8") {
      o.export_utf8 = true;
    } else if (arg == "--play") {
      ok = value(o.play);
    } else if (arg == "--shots") {
      ok = value(o.shots);
    } else if (arg == "--drive-c") {
      ok = value(o.drive_c);
    } else if (arg == "--record") {
      ok = value(o.record);
    } else if (arg == "--wav") {
      ok = value(o.wav);
    } else if (arg == "--issue-table") {
      ok = value(o.issue_table);
    } else if (arg == "--audio") {
      std::string mode;
      ok = value(mode) && (mode == "off" || mode == "on");
      o.audio = mode != "off";
    } else if (arg == "--no-display") {
      o.display = false;
    } else if (arg == "--no-mouse") {
      o.mouse = false;
    } else if (arg == "--no-xms-driver") {
      o.xms_driver = false;
    } else if (arg == "--mem-free") {
      ok = number(o.mem_free);
    } else if (arg == "--xms-free") {
      ok = number(o.xms_free) && o.xms_free <= 65535;
    } else if (arg == "--vbe-granularity") {
      ok = number(o.granularity) && o.granularity >= 1 && o.granularity <= 64 && 64 % o.granularity == 0;
    } else if (arg == "--timeout") {
      ok = number(o.timeout_s);
    } else {
      std::fprintf(stderr, "vk14: unknown option %s (see vk14 --help)\n", arg.c_str());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "vk14: option %s needs a valid value (see vk14 --help)\n", arg.c_str());
      return 2;
    }
  }
  if (o.drive_c.empty()) o.drive_c = DefaultDriveC();
  return -1;
}

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int LaunchReader(int argc, char** argv, const vk::IssueTable& compiled_issue) {
  Options o;
  if (int code = ParseOptions(argc, argv, o); code >= 0) return code;

  vk::LoadedIssueTable loaded;
  vk::IssueTable table = compiled_issue;
  if (!o.issue_table.empty()) {
    if (!vk::LoadIssueTable(o.issue_table, loaded)) {
      std::fprintf(stderr, "vk14: cannot read the issue table %s\n", o.issue_table.c_str());
      return 2;
    }
    table = loaded.table;
  }

  InstallQuitSignals();
  std::unique_ptr<pc::Host> host;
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
        return 2;
      }
    }
    headless.shots_dir = o.shots;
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
        if (!finished_signal.wait_until(lock, grace_end, [&] { return finished; })) std::_Exit(kTimeoutExitCode);
      });
    }
  } else {
    auto sdl = std::make_unique<SdlHost>(SdlOptions{o.record, o.fullscreen});
    if (!o.display || !sdl->Start()) {
      // No display: the program finds no VESA adapter and ends with its
      // error; a host without a window stands in.
      HeadlessOptions none;
      none.display = false;
      host = std::make_unique<HeadlessHost>(std::move(none));
    } else {
      host = std::move(sdl);
    }
  }

  pc::BootMachine(*host, o.program_args);
  pc::Dos().drive_c_root = o.drive_c;
  if (o.mem_free >= 0) pc::Dos().free_memory_bytes = static_cast<uint32_t>(o.mem_free);
  pc::MouseDriver().installed = o.mouse;
  pc::Xms().installed = o.xms_driver;
  if (o.xms_free >= 0) pc::Xms().largest_free_kb = static_cast<uint16_t>(o.xms_free);
  pc::Vga().config.granularity_kb = static_cast<uint8_t>(o.granularity);

  pc::Choices().export_utf8 = o.export_utf8;

  vk::BindIssue(table);
  int code = vk::RunReader();
  // The last row of the quit screen may lack its line end.
  pc::ConsoleFlushMirror();
  host->CloseAudio();

  if (auto* headless = dynamic_cast<HeadlessHost*>(host.get());
      headless != nullptr && !headless->failure().empty()) {
    std::fprintf(stderr, "vk14: %s\n", headless->failure().c_str());
  }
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
