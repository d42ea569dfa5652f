// Shared set-up of the fuzz targets: every input runs on a freshly booted
// emulated PC with the headless host, in a scratch folder that is the
// current directory, with the entries under test bound as the issue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzrig {

struct Entry {
  std::string name;
  std::string_view bytes;
  uint16_t pages = 1;  // the directory's page count of a text entry
};

// Boots a new machine for one input. The script is in the replay format;
// when it runs out the program is asked to quit, which bounds every wait.
// Graphics targets get the 640x480 mode and a mouse.
void Boot(std::string_view script, bool graphics);

// Writes VK#14.DAT from the entries (scrambled but for FLI, as the builder
// stores them), binds their directory and opens the data file; with xms the
// file is copied into an XMS block as at start-up, so reads avoid the disk.
void BindIssue(const std::vector<Entry>& entries, bool xms);

// A file of the scratch folder.
void WriteFile(const std::string& name, std::string_view bytes);

// Inside a catch block: swallows the program's own ends of a run (quit,
// program exit) and rethrows anything else, which the fuzzer reports.
void NoteEnded();

// Runs f; the program's ways of ending a run end the input quietly.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    NoteEnded();
  }
}

}  // namespace fuzzrig
