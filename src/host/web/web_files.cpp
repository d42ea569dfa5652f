/*
 * Carries files between the program's file system and the page. Start records what already lies in
 * the root folders and hooks two callbacks into pc::Dos(): one fetches on-demand files before a
 * read, the other passes each change to Changed. Changed sends settings files to the page's store
 * at once and collects other new files in written_. Offer, given the current time, waits for a
 * quiet spell and then starts one download, of the single file or of an archive from StoredZip.
 */
#include "host/web/web_files.h"

#include <dirent.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "format/issue_names.h"
#include "format/le.h"
#include "platform/dos.h"

namespace host {

namespace {

// The slice is a copy, so the page may keep the bytes after the caller's vector is gone. Without a
// hook on the page the call does nothing.
EM_JS(void, vk14_store, (const char* path, const uint8_t* bytes, int length), {
  if (Module.vk14Store) Module.vk14Store(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length));
});

EM_JS(void, vk14_unstore, (const char* path), {
  if (Module.vk14Unstore) Module.vk14Unstore(UTF8ToString(path));
});

EM_JS(void, vk14_download, (const char* name, const uint8_t* bytes, int length), {
  if (Module.vk14Download) Module.vk14Download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

// Whether the page fetches this file of the run folder on demand (and has
// not yet): then it is fetched now, the program waiting meanwhile.
EM_JS(int, vk14_is_lazy, (const char* name), {
  var lazy = Module.vk14Lazy || [];
  var wanted = UTF8ToString(name).toUpperCase();
  for (var i = 0; i < lazy.length; ++i) {
    if (lazy[i].toUpperCase() == wanted) return 1;
  }
  return 0;
});

EM_JS(void, vk14_fetch, (const char* name), {
  var wanted = UTF8ToString(name).toUpperCase();
  var lazy = Module.vk14Lazy || [];
  var real = null;
  for (var i = 0; i < lazy.length; ++i) {
    // Taken off the list before the fetch starts, so a later read does not fetch it again; real
    // keeps the page's own spelling of the name.
    if (lazy[i].toUpperCase() == wanted) real = lazy.splice(i, 1)[0];
  }
  Asyncify.handleSleep(function(wakeUp) {
    // wakeUp has to run here as well, or the program would stay suspended with nothing to wait
    // for.
    if (!real || !Module.vk14Fetch) {
      wakeUp();
      return;
    }
    Module.vk14Fetch(real).then(function() { wakeUp(); });
  });
});

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  // realpath fails for a path that does not exist, such as a deleted file's; the path then comes
  // back as given.
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  // Entries go to out while their directory records gather apart, since the directory must follow
  // all the data. A 5-byte file named A.TXT takes 30 + 5 + 5 = 40 bytes, its directory record 46 +
  // 5 = 51 and the end record 22, 113 in all.
  std::vector<uint8_t> out, directory;
  for (const auto& file : files) {
    const std::string& name = file.first;
    const std::vector<uint8_t>& bytes = file.second;
    const uint32_t crc = Crc32(bytes), size = static_cast<uint32_t>(bytes.size());
    // Taken before the entry's header is appended, as the directory must point at that header.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // Version 1.0, no flags, stored, 1980-01-01 00:00.
    auto common = [&](std::vector<uint8_t>& v) {
      // Both kinds of header share this run of 26 bytes; its order is fixed by the format.
      vk::Append16(v, 10);
      vk::Append16(v, 0);
      vk::Append16(v, 0);
      vk::Append16(v, 0);
      vk::Append16(v, 0x21);
      vk::Append32(v, crc);
      // Written twice, as packed and unpacked size, which are equal for stored data.
      vk::Append32(v, size);
      vk::Append32(v, size);
      vk::Append16(v, static_cast<uint32_t>(name.size()));
      vk::Append16(v, 0);
    };
    vk::Append32(out, 0x04034B50u);
    common(out);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    vk::Append32(directory, 0x02014B50u);
    // Only the directory record has this additional version field, ahead of the shared run.
    vk::Append16(directory, 10);
    common(directory);
    vk::Append16(directory, 0);  // comment
    vk::Append16(directory, 0);  // disk
    vk::Append16(directory, 0);  // internal attributes
    vk::Append32(directory, 0);  // external attributes
    vk::Append32(directory, offset);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  const uint32_t directory_offset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  vk::Append32(out, 0x06054B50u);
  // One 32-bit zero fills two 16-bit disk numbers.
  vk::Append32(out, 0);
  vk::Append16(out, static_cast<uint32_t>(files.size()));
  vk::Append16(out, static_cast<uint32_t>(files.size()));
  vk::Append32(out, static_cast<uint32_t>(directory.size()));
  vk::Append32(out, directory_offset);
  vk::Append16(out, 0);
  return out;
}

bool IsKeptFileName(const std::string& name) {
  std::string upper;
  // The cast matters: toupper is undefined for negative char values.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == vk::kSettingsFileName || upper == vk::kSoundConfigName;
}

void WebFiles::Start(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  // The files there now are the issue's: never offered (the search writes
  // its results into the data file).
  for (const std::string& root : roots_) {
    if (DIR* d = opendir(root.c_str())) {
      while (dirent* entry = readdir(d)) issue_.insert(RealPath(root + "/" + entry->d_name));
      closedir(d);
    }
  }
  // The callback holds this object's address, so the destructor has to unhook it.
  pc::Dos().changed = [this](const std::string& path, bool deleted) { Changed(path, deleted); };
  pc::Dos().before_read = [](std::string_view dos_path) {
    const std::string name(dos_path);
    // Only bare names are looked up; one with a drive or a folder in it is not fetched.
    if (name.find_first_of(":\\") == std::string::npos && vk14_is_lazy(name.c_str()))
      vk14_fetch(name.c_str());
  };
}

WebFiles::~WebFiles() {
  pc::Dos().changed = nullptr;
  pc::Dos().before_read = nullptr;
}

void WebFiles::Changed(const std::string& path, bool deleted) {
  const std::string real = RealPath(path);
  bool inside = false;
  // The slash added to the root keeps a root "/run" from matching "/running/A.TXT".
  for (const std::string& root : roots_) inside = inside || real.rfind(RealPath(root) + "/", 0) == 0;
  if (!inside) return;
  // Tested before the issue's own files, so a settings file that was there at the start is still
  // stored when it changes.
  if (IsKeptFileName(BaseName(real))) {
    if (deleted) {
      vk14_unstore(real.c_str());
    } else {
      const std::vector<uint8_t> bytes = ReadAll(real);
      vk14_store(real.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }
    return;
  }
  if (issue_.count(real) != 0) return;
  if (deleted) {
    written_.erase(std::remove(written_.begin(), written_.end(), real), written_.end());
    return;
  }
  // A file written several times is listed once, but each write still restarts the quiet time.
  if (std::find(written_.begin(), written_.end(), real) == written_.end()) written_.push_back(real);
  fresh_write_ = true;
}

void WebFiles::Offer(uint64_t now_us, bool now) {
  // A write since the last look starts the quiet time anew.
  constexpr uint64_t kQuietUs = 400'000;
  // Changed has no clock, so it only sets a flag and the time is stamped here. A write noticed at
  // 1,000,000 us is offered from 1,400,000 on, or at once when now is set.
  if (fresh_write_) {
    fresh_write_ = false;
    last_write_us_ = now_us;
  }
  if (written_.empty() || (!now && now_us - last_write_us_ < kQuietUs)) return;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> written;
  // Contents are read only at this point, so the download holds the last state of each file.
  for (const std::string& path : written_) written.emplace_back(BaseName(path), ReadAll(path));
  written_.clear();
  // One file as it is; several at once (an article with its pictures, the
  // whole issue) in one archive, as a browser lets a page start only a few
  // downloads by itself.
  if (written.size() == 1) {
    vk14_download(written[0].first.c_str(), written[0].second.data(),
                  static_cast<int>(written[0].second.size()));
    return;
  }
  // Named after its article, or after the issue when it holds several.
  std::string zip_name = "VORNIKAL14.ZIP";
  int texts = 0;
  for (const auto& file : written) {
    const std::string& name = file.first;
    // The count rises only for names ending in .TXT. A.TXT with A1.PNG gives A.ZIP; with two
    // texts, or none, the issue's name is used.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TXT") == 0 && ++texts == 1) {
      zip_name = name.substr(0, name.size() - 4) + ".ZIP";
    }
  }
  if (texts > 1) zip_name = "VORNIKAL14.ZIP";
  const std::vector<uint8_t> zip = StoredZip(written);
  vk14_download(zip_name.c_str(), zip.data(), static_cast<int>(zip.size()));
}

}  // namespace host
