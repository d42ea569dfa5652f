// The page's side of the run folder and drive C: (both in the browser's
// memory). The settings files are kept in the browser's IndexedDB so that
// bookmarks, brightness and the sound set-up survive a reload; every other
// file the program writes (an article export, KIMENT's texts and their
// pictures) is offered as a download, byte for byte. The modules are not
// in memory at the start: each is fetched when the program first opens it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host {

class WebFiles {
 public:
  // Hears of the files the program writes and deletes in these folders
  // from now on (the DOS layer tells where the program closes them: the
  // settings files too, which the program writes whenever they change), and
  // fetches the page's files that come on demand (the modules) when the
  // program first looks for them.
  void Start(std::vector<std::string> roots);
  ~WebFiles();
  // Offers the files written since the last offer, once the program has
  // written none for a moment (an article with its pictures arrives as one
  // archive); `now` offers them at once.
  void Offer(uint64_t now_us, bool now = false);

 private:
  void Changed(const std::string& path, bool deleted);

  std::vector<std::string> roots_;
  std::set<std::string> issue_;
  std::vector<std::string> written_;  // host paths, in order of their close
  uint64_t last_write_us_ = 0;
  bool fresh_write_ = false;
};

// A ZIP archive of the files as they are (stored, not compressed).
std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// Whether a file name (any case) is one the page keeps between visits.
bool IsKeptFileName(const std::string& name);

}  // namespace host
