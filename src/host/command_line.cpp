#include "host/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "session/switches.h"

#ifndef VK14_VERSION
#define VK14_VERSION "unknown"
#endif

namespace host {

namespace {

constexpr const char* kUsageHead =
    "usage: vk14 [host options] [switches]\n"
    "Reads VORNIKAL #14: VK#14.DAT in the current folder when there is one (the\n"
    "folder then also keeps the settings and exports, as under DOS), else the\n"
    "issue installed with the reader (or its build folder's), with settings and\n"
    "exports kept in $XDG_DATA_HOME/vornikal14 (default\n"
    "~/.local/share/vornikal14).\n"
    "\n"
    "Switches (anywhere inside any argument, in any case, dashes or not):\n";
// The switches' lines come from the program's table, between the two.
constexpr const char* kUsageTail =
    "\n"
    "Host options:\n"
    "  -h, --help          this text\n"
    "  --version           the reader's version\n"
    "  --fullscreen        start in fullscreen (Alt+Enter toggles)\n"
    "  --scale N           open the window at N times 640x480 (default: the\n"
    "                      largest that fits the desktop)\n"
    "  --verbose           name the video driver, renderer and sound buffer\n"
    "                      chosen, and the present figures at the end\n"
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
    "  --vbe-granularity KB  window granularity of the video adapter (64 or 4)\n"
    "\n"
    "Exit codes: 0 a normal run; 1 a sound-library error; 2, 3, 5 the\n"
    "program's start-up errors; 100 an I/O error; 64 a command line refused by\n"
    "the host (this text names the options it takes); 124 a headless run\n"
    "stopped by --timeout.\n";

constexpr const char* kVersion = "vk14 (VORNIKAL #14 reader) " VK14_VERSION "\n";

bool ParseNumber(const std::string& text, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0;
}

}  // namespace

const char* UsageText() {
  static const std::string text = [] {
    std::string t = kUsageHead;
    for (const vk::SwitchWord& s : vk::kSwitches) {
      std::string word(s.word);
      word.resize(std::max<size_t>(word.size() + 1, 10), ' ');
      t += "  " + word + std::string(s.help) + "\n";
    }
    return t + kUsageTail;
  }();
  return text.c_str();
}
const char* VersionText() { return kVersion; }

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  using Action = ParsedCommandLine::Action;
  auto refuse = [&parsed](std::string line) {
    parsed.action = Action::kRefuse;
    parsed.error = std::move(line);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto number = [&](long& out) {
      std::string text;
      return value(text) && ParseNumber(text, out);
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      parsed.action = Action::kHelp;
      return parsed;
    } else if (arg == "--version") {
      parsed.action = Action::kVersion;
      return parsed;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--scale") {
      ok = number(o.scale) && o.scale >= 1 && o.scale <= 16;
    } else if (arg == "--verbose") {
      o.verbose = true;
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
    } else if (arg.rfind("--", 0) == 0 && !vk::HoldsSwitchWord(arg)) {
      return refuse("unknown option " + arg + " (see vk14 --help)");
    } else {
      // The program's own: it finds its switches inside any argument
      // ("--noxms" is NOXMS) and ignores the rest, as it did under DOS.
      o.program_args.push_back(arg);
    }
    if (!ok) return refuse("option " + arg + " needs a valid value (see vk14 --help)");
  }
  return parsed;
}

}  // namespace host
