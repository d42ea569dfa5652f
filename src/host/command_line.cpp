/*
 * Turns the argument list into host options, arguments for the program and one action to take. A
 * single pass reads left to right: help, version or the first refusal ends it at once, so what
 * stands earlier decides. An option given twice keeps its last value. Options with a value take
 * the next argument, and the loop then goes on behind it.
 */
#include "host/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/usage.h"
#include "session/switches.h"

#ifndef VK14_VERSION
// Has to be a string literal, since it is joined to its neighbours at compile time.
#define VK14_VERSION "unknown"
#endif

namespace host {

namespace {

constexpr const char* kVersion = "vk14 (VORNIKAL #14 reader) " VK14_VERSION "\n";

bool ParseNumber(const std::string& text, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be digits after any blanks or sign strtol accepts: "12x" stops at x and
  // fails, as do "" and "-1".
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0;
}

}  // namespace

const char* VersionText() { return kVersion; }

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  using Action = ParsedCommandLine::Action;
  // Returns a copy of the result, which still holds the options read before the refusal.
  auto refuse = [&parsed](std::string line) {
    parsed.action = Action::kRefuse;
    parsed.error = std::move(line);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      // Taken whatever it looks like: in "--play --headless" the second word becomes the value and
      // is not read as an option.
      out = args[++i];
      return true;
    };
    auto number = [&](long& out) {
      std::string text;
      return value(text) && ParseNumber(text, out);
    };
    // Host options are recognised first, so one that also contains a switch word never reaches the
    // program.
    if (FindHostOption(arg) == nullptr) {
      if (arg.rfind("--", 0) == 0 && !vk::HoldsSwitchWord(arg))
        return refuse("unknown option " + arg + " (see vk14 --help)");
      // The program's own: it finds its switches inside any argument
      // ("--noxms" is NOXMS) and ignores the rest, as it did under DOS.
      o.program_args.push_back(arg);
      continue;
    }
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
    } else if (arg == "--publish") {
      // An empty path is refused because "" in Options already means that no export was asked for.
      ok = value(o.publish) && !o.publish.empty();
    } else if (arg == "--epub") {
      ok = value(o.epub) && !o.epub.empty();
    } else if (arg == "--open") {
      ok = value(o.open) && !o.open.empty();
    } else if (arg == "--play") {
      ok = value(o.play);
    } else if (arg == "--shots") {
      ok = value(o.shots);
    } else if (arg == "--text-shots") {
      o.text_shots = true;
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
      // Negative numbers fail in ParseNumber, so a given value cannot be mistaken for the default
      // of -1.
      ok = number(o.mem_free);
    } else if (arg == "--xms-free") {
      ok = number(o.xms_free) && o.xms_free <= 65535;
    } else if (arg == "--vbe-granularity") {
      // SelectBank divides 64 by this figure, so it must go in evenly: 16 gives 4 units a bank,
      // while 48 would be cut to 1 and put bank 1 at 48 KB.
      ok = number(o.granularity) && o.granularity >= 1 && o.granularity <= 64 && 64 % o.granularity == 0;
    } else if (arg == "--timeout") {
      ok = number(o.timeout_s);
    } else {
      // Reached by an option FindHostOption knows but this chain has no branch for; a new host
      // option needs both.
      return refuse("option " + arg + " is not handled here");
    }
    if (!ok) return refuse("option " + arg + " needs a valid value (see vk14 --help)");
  }
  return parsed;
}

}  // namespace host
