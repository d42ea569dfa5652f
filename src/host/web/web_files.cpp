#include "host/web/web_files.h"

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/dos.h"
#include "shell/settings.h"

namespace host {

namespace {

EM_JS(void, vk14_store, (const char* path, const uint8_t* bytes, int length), {
  if (Module.vk14Store) Module.vk14Store(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length));
});

EM_JS(void, vk14_unstore, (const char* path), {
  if (Module.vk14Unstore) Module.vk14Unstore(UTF8ToString(path));
});

EM_JS(void, vk14_download, (const char* name, const uint8_t* bytes, int length), {
  if (Module.vk14Download) Module.vk14Download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

// The file's last change in milliseconds (the file system keeps them; stat
// gives whole seconds only).
EM_JS(double, vk14_mtime_ms, (const char* path), {
  try {
    return FS.lstat(UTF8ToString(path)).mtime.getTime();
  } catch (e) {
    return 0;
  }
});

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsKeptFileName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "VK#14.CFG" || upper == "SOUND.CFG";
}

void WebFiles::Start(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  initial_.clear();
  for (const std::string& root : roots_) Scan(root, 0, initial_);
  seen_ = initial_;
}

void WebFiles::Scan(const std::string& dir, int depth, std::map<std::string, Seen>& out) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth < 3) Scan(path, depth + 1, out);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    out[path] = Seen{static_cast<uint64_t>(st.st_size), vk14_mtime_ms(path.c_str())};
  }
  closedir(d);
}

void WebFiles::Check() {
  // The settings as the program holds them now: a page can be closed at
  // any moment, so they are written whenever they changed.
  vk::SettingsState& settings = vk::Settings();
  if (settings.Read) {
    const auto* record = reinterpret_cast<const uint8_t*>(&settings.Record);
    const std::vector<uint8_t> now(record, record + sizeof settings.Record);
    if (now != settings_) {
      if (ReadAll(pc::DosHostPath(settings.SettingsFileName)) != now) vk::WriteSettings();
      settings_ = now;
    }
  }

  std::set<std::string> open;
  for (const auto& [handle, path] : pc::Dos().handle_paths) open.insert(RealPath(path));
  std::map<std::string, Seen> now;
  for (const std::string& root : roots_) Scan(root, 0, now);
  for (const auto& [path, seen] : now) {
    if (open.count(RealPath(path)) != 0) continue;
    const std::string name = BaseName(path);
    const bool kept = IsKeptFileName(name);
    if (!kept && initial_.count(path) != 0) continue;
    auto before = seen_.find(path);
    if (before != seen_.end() && before->second.size == seen.size && before->second.mtime_ms == seen.mtime_ms)
      continue;
    const std::vector<uint8_t> bytes = ReadAll(path);
    if (kept) {
      vk14_store(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    } else {
      vk14_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }
    seen_[path] = seen;
  }
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (now.count(it->first) == 0) {
      if (IsKeptFileName(BaseName(it->first))) vk14_unstore(it->first.c_str());
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace host
