// What the reader tells its user about itself, in one place: the host
// options, the keys and the exit codes, beside the program's switches
// (session/switches.h). The command line takes exactly these options, and
// both `vk14 --help` and the man page are written from these tables, so the
// three cannot disagree.
#pragma once

#include <string>
#include <string_view>

namespace host {

enum class OptionGroup { kHost, kTest };

struct HostOption {
  std::string_view name;   // "--scale"
  std::string_view alias;  // "-h", or ""
  std::string_view value;  // "N", "FILE", or "" for none
  std::string_view help;   // one sentence, no line breaks
  OptionGroup group = OptionGroup::kHost;
};

inline constexpr HostOption kHostOptions[] = {
    {"--help", "-h", "", "list the switches, options, keys and exit codes, and end"},
    {"--version", "", "", "print the reader's version and end"},
    {"--fullscreen", "", "", "start in fullscreen (Alt+Enter toggles)"},
    {"--scale", "", "N", "open the window at N times 640x480 (default: the largest that fits the desktop)"},
    {"--verbose", "", "",
     "name the video driver, renderer and sound buffer chosen, and the present figures at the end"},
    {"--export-utf8", "", "",
     "write exported articles (F2, KIMENT) in UTF-8 with LF line ends instead of the magazine's code page"},
    {"--open", "", "PLACE",
     "after the start, show the page PLACE (ARTICLE.TXT:PAGE, pages from 1) with the main menu behind it"},
    {"--publish", "", "DIR",
     "write the whole issue as a static website into DIR (one HTML page per page, pictures as PNG) and end; "
     "no window"},
    {"--epub", "", "FILE", "write the whole issue as an EPUB 3 book and end; no window"},
    {"--drive-c", "", "DIR", "host folder of drive C: (default: drive_c in the user's folder)"},
    {"--record", "", "FILE", "write this session's input as a replay script"},
    {"--headless", "", "", "no window: virtual clock, scripted input"},
    {"--play", "", "FILE", "(headless) replay script to read input from"},
    {"--shots", "", "DIR", "(headless) folder for the script's screenshots"},
    {"--text-shots", "", "",
     "(headless) beside each screenshot NAME.png, the screen's text: NAME.txt (its lines, UTF-8) and NAME.json "
     "(fields, links, pictures, coloured runs)"},
    {"--wav", "", "FILE", "(headless) render the music to a WAV file"},
    {"--timeout", "", "SEC",
     "(headless) end a run that takes longer, as a closed window does, with exit code 124 (default 900)"},
    {"--issue-table", "", "FILE", "bind a directory table written by the issue builder", OptionGroup::kTest},
    {"--audio", "", "off", "no sound output", OptionGroup::kTest},
    {"--no-display", "", "", "no display (VESA detection fails)", OptionGroup::kTest},
    {"--no-mouse", "", "", "no mouse driver", OptionGroup::kTest},
    {"--no-xms-driver", "", "", "no XMS driver", OptionGroup::kTest},
    {"--mem-free", "", "BYTES", "largest free block of conventional memory", OptionGroup::kTest},
    {"--xms-free", "", "KB", "largest free XMS block", OptionGroup::kTest},
    {"--vbe-granularity", "", "KB", "window granularity of the video adapter (64 or 4)", OptionGroup::kTest},
};

struct KeyHelp {
  std::string_view keys;
  std::string_view help;
};

inline constexpr KeyHelp kKeys[] = {
    {"PgDn, PgUp, arrows", "turn pages and move between links"},
    {"Enter, click", "follow a link"},
    {"Backspace", "back"},
    {"F1, ?", "help"},
    {"F2", "export the article as a text file"},
    {"F4", "the music list"},
    {"K", "search"},
    {"U", "jump to a page"},
    {"O", "the options"},
    {"Alt+digit, digit", "store a bookmark, return to it"},
    {"+, -", "music volume"},
    {"Esc", "ask to quit"},
    {"Alt+Enter", "fullscreen on and off (window)"},
    {"F12, PrintScreen", "save a screenshot into the pictures folder (window)"},
    {"Ctrl+C", "copy the page's text to the clipboard (window)"},
    {"F8", "read the page aloud, on and off (window, web page)"},
};

struct ExitCode {
  int code;
  std::string_view meaning;
};

inline constexpr ExitCode kExitCodes[] = {
    {0, "a normal run"},
    {1, "a sound-library error, or a data file that is not this issue's"},
    {2, "not enough memory"},
    {3, "no data file, or one that cannot be read"},
    {5, "no display"},
    {64, "a command line the host refuses"},
    {75, "the issue is open in another reader"},
    {100, "an I/O error"},
    {124, "a headless run stopped by --timeout"},
};

// The option of this name or alias, or nullptr.
const HostOption* FindHostOption(std::string_view argument);

// `vk14 --help`.
std::string UsageText();
// The manual page (roff): the template's lines %SWITCHES%, %OPTIONS%,
// %TEST_OPTIONS%, %KEYS% and %EXIT_CODES% replaced by the tables.
std::string ManPage(std::string_view template_text);

}  // namespace host
