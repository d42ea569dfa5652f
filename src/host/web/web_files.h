// The page's side of the run folder and drive C: (both in the browser's
// memory). The settings files are kept in the browser's IndexedDB so that
// bookmarks, brightness and the sound set-up survive a reload; every other
// file the program writes (an article export, KIMENT's texts and their
// pictures) is offered as a download, byte for byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

class WebFiles {
 public:
  // Remembers what is there now (the files): never offered.
  void Start(std::vector<std::string> roots);
  // Stores changed settings files (the program writes them whenever they
  // change) and offers other files written since (and closed) as downloads.
  void Check();

 private:
  struct Seen {
    uint64_t size = 0;
    double mtime_ms = 0;
  };
  void Scan(const std::string& dir, int depth, std::map<std::string, Seen>& out);

  std::vector<std::string> roots_;
  std::map<std::string, Seen> initial_;
  std::map<std::string, Seen> seen_;
};

// A ZIP archive of the files as they are (stored, not compressed).
std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// Whether a file name (any case) is one the page keeps between visits.
bool IsKeptFileName(const std::string& name);

}  // namespace host
