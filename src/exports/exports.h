// The whole issue outside the reader: a static website (one HTML page per
// page of every article, the main menu as its contents page) and an EPUB 3
// book of the same pages in the menu's reading order. Both are made by
// walking every place of the issue through the program's own page
// rendering and reading each page back from the screen's text layer, so
// the line breaking, the colours and the links are the ones the screen
// shows. Run in place of the main loop, once the data file is open.
#pragma once

#include <string>

namespace vk {

struct IssueExport {
  std::string site_folder;  // "" = no site
  std::string book_file;    // "" = no book
};

// Writes what the export asks for; returns the exit code (0, or 100 when a
// file could not be written, named on standard error).
int ExportIssue(const IssueExport& what);

}  // namespace vk
