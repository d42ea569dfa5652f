/*
 * Turns the tables of switches, options, keys and exit codes into two texts: the plain help,
 * wrapped to a fixed width, and the roff manual. UsageText sends each row through Wrapped; ManPage
 * copies a template and hands its placeholder lines to the Man builders, which escape words with
 * Roff. FindHostOption looks a command-line word up in the same option table. Nothing is kept
 * between calls, so a row added to a table appears in both texts with no change here.
 */
#include "host/usage.h"

#include <algorithm>
#include <vector>

#include "session/switches.h"

namespace host {

namespace {

constexpr std::string_view kUsageHead =
    "usage: vk14 [host options] [switches]\n"
    "Reads VORNIKAL #14: VK#14.DAT in the current folder when there is one (the\n"
    "folder then also keeps the settings and exports, as under DOS), else the\n"
    "issue installed with the reader (or its build folder's), with settings and\n"
    "exports kept in the user's folder: $XDG_DATA_HOME/vornikal14 (default\n"
    "~/.local/share/vornikal14), on Windows %APPDATA%\\vornikal14.\n";

constexpr size_t kHelpColumn = 22;
constexpr size_t kWidth = 78;

// Words of `text` in lines that start at `indent` and end by kWidth; the
// first line continues after `first` (padded to the indent, or on a line of
// its own when longer).
std::string Wrapped(std::string_view first, std::string_view text, size_t indent) {
  std::string out(first);
  std::string line;
  // The extra 1 keeps at least one space before the help. At indent 22, "  --mem-free BYTES" (18
  // characters) is padded by 4, while "  --vbe-granularity KB" (22) gets a line of its own.
  if (out.size() + 1 > indent) {
    out += "\n";
    line.assign(indent, ' ');
  } else {
    line = out + std::string(indent - out.size(), ' ');
    out.clear();
  }
  size_t start = 0;
  bool empty = true;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // The joining space is counted, so a line may be exactly kWidth long. The empty flag keeps a
    // word too long for any line from pushing out a blank one first; such a word simply overruns.
    if (!empty && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      empty = true;
    }
    if (!empty) line += ' ';
    line += word;
    empty = false;
    start = end + 1;
  }
  return out + line + "\n";
}

std::string OptionWords(const HostOption& o) {
  std::string words = o.alias.empty() ? std::string(o.name) : std::string(o.alias) + ", " + std::string(o.name);
  if (!o.value.empty()) words += " " + std::string(o.value);
  return words;
}

// roff: a hyphen as \-, a backslash as \e.
std::string Roff(std::string_view text) {
  // One pass over the input, so the backslashes added here are not escaped again: "--help" becomes
  // "\-\-help". The guard for a leading dot or quote goes in last for the same reason. Only the
  // first character is guarded, so the text must not contain line breaks.
  std::string out;
  for (const char c : text) {
    if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  // A line that starts with a dot or a quote would be a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string ManSwitches() {
  std::string out;
  // Under .TP the next line is the tag and the one after it the indented text, so each entry has
  // to keep this order of lines.
  for (const vk::SwitchWord& s : vk::kSwitches) out += ".TP\n.B " + Roff(s.word) + "\n" + Roff(s.help) + "\n";
  return out;
}

std::string ManOptions(OptionGroup group) {
  std::string out;
  for (const HostOption& o : kHostOptions) {
    if (o.group != group) continue;
    out += ".TP\n";
    // .BR alternates bold and roman and joins its arguments without spaces, hence the quoted
    // comma: .BR \-h ", " \-\-help prints both names bold.
    std::string names = o.alias.empty() ? ".B " + Roff(o.name) : ".BR " + Roff(o.alias) + " \", \" " + Roff(o.name);
    if (!o.value.empty()) {
      // .BI sets the name bold and the value italic; the space sits inside the quotes because the
      // macro would drop it otherwise, as in .BI \-\-scale " N".
      names = o.alias.empty() ? ".BI " + Roff(o.name) + " \" " + Roff(o.value) + "\"" : names + " " + Roff(o.value);
    }
    out += names + "\n" + Roff(o.help) + "\n";
  }
  return out;
}

std::string ManKeys() {
  std::string out;
  for (const KeyHelp& k : kKeys) out += ".TP\n.B " + Roff(k.keys) + "\n" + Roff(k.help) + "\n";
  return out;
}

std::string ManExitCodes() {
  std::string out;
  for (const ExitCode& e : kExitCodes) out += ".TP\n.B " + std::to_string(e.code) + "\n" + Roff(e.meaning) + "\n";
  return out;
}

}  // namespace

const HostOption* FindHostOption(std::string_view argument) {
  for (const HostOption& o : kHostOptions) {
    // Without the check for an empty alias, an empty argument would match the first option that
    // has none. The match is exact, case included.
    if (argument == o.name || (!o.alias.empty() && argument == o.alias)) return &o;
  }
  return nullptr;
}

std::string UsageText() {
  std::string t(kUsageHead);
  t += "\nSwitches (anywhere inside any argument, in any case, dashes or not):\n";
  for (const vk::SwitchWord& s : vk::kSwitches) t += Wrapped("  " + std::string(s.word), s.help, 12);
  for (const OptionGroup group : {OptionGroup::kHost, OptionGroup::kTest}) {
    t += group == OptionGroup::kHost ? "\nHost options:\n" : "Test options:\n";
    for (const HostOption& o : kHostOptions) {
      if (o.group == group) t += Wrapped("  " + OptionWords(o), o.help, kHelpColumn);
    }
  }
  t += "\nKeys:\n";
  for (const KeyHelp& k : kKeys) t += Wrapped("  " + std::string(k.keys), k.help, kHelpColumn);
  t += "\nExit codes:\n";
  for (const ExitCode& e : kExitCodes) t += Wrapped("  " + std::to_string(e.code), e.meaning, 8);
  return t;
}

std::string ManPage(std::string_view template_text) {
  std::string out;
  size_t start = 0;
  while (start < template_text.size()) {
    size_t end = template_text.find('\n', start);
    if (end == std::string_view::npos) end = template_text.size();
    const std::string_view line = template_text.substr(start, end - start);
    // A placeholder counts only when it is the whole line; with a trailing space or a CR it is
    // copied as ordinary text.
    if (line == "%SWITCHES%") {
      out += ManSwitches();
    } else if (line == "%OPTIONS%") {
      out += ManOptions(OptionGroup::kHost);
    } else if (line == "%TEST_OPTIONS%") {
      out += ManOptions(OptionGroup::kTest);
    } else if (line == "%KEYS%") {
      out += ManKeys();
    } else if (line == "%EXIT_CODES%") {
      out += ManExitCodes();
    } else {
      out += std::string(line) + "\n";
    }
    start = end + 1;
  }
  return out;
}

}  // namespace host
