// What the host chose for the program before the run (from its command line
// or its page): how the program's files look on the host. The host sets the
// whole record at boot; the emulated PC knows nothing of it.
#pragma once

#include <functional>
#include <string>

namespace vk {

struct ProgramOptions {
  // Exported articles in UTF-8 with LF line ends instead of the magazine's
  // code page with CR LF.
  bool export_utf8 = false;
  // The settings written whenever they change, not only on the way out (a
  // web page can be closed at any moment, with no way out run).
  bool write_settings_on_change = false;
  // An address ("NAME:PAGE") to show once the start is over, with the main
  // menu below it in the history; empty: the main menu.
  std::string open_address;
  // Run in place of the reading, once the data file is open and the screen
  // is in graphics mode: writes the whole issue out (a website, a book) and
  // returns the exit code. Empty: a reading session.
  std::function<int()> export_issue;
};

ProgramOptions& TheProgramOptions();

}  // namespace vk
