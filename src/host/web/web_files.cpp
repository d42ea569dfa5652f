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

#include "format/issue_names.h"
#include "format/le.h"
#include "platform/dos.h"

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

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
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
  std::vector<uint8_t> out, directory;
  for (const auto& file : files) {
    const std::string& name = file.first;
    const std::vector<uint8_t>& bytes = file.second;
    const uint32_t crc = Crc32(bytes), size = static_cast<uint32_t>(bytes.size());
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // Version 1.0, no flags, stored, 1980-01-01 00:00.
    auto common = [&](std::vector<uint8_t>& v) {
      vk::Append16(v, 10);
      vk::Append16(v, 0);
      vk::Append16(v, 0);
      vk::Append16(v, 0);
      vk::Append16(v, 0x21);
      vk::Append32(v, crc);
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
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == vk::kSettingsFileName || upper == vk::kSoundConfigName;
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
  std::set<std::string> open;
  for (const auto& [handle, path] : pc::Dos().handle_paths) open.insert(RealPath(path));
  std::map<std::string, Seen> now;
  for (const std::string& root : roots_) Scan(root, 0, now);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> written;
  for (const auto& [path, seen] : now) {
    if (open.count(RealPath(path)) != 0) continue;
    const std::string name = BaseName(path);
    const bool kept = IsKeptFileName(name);
    if (!kept && initial_.count(path) != 0) continue;
    auto before = seen_.find(path);
    if (before != seen_.end() && before->second.size == seen.size && before->second.mtime_ms == seen.mtime_ms)
      continue;
    std::vector<uint8_t> bytes = ReadAll(path);
    if (kept) {
      vk14_store(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    } else {
      written.emplace_back(name, std::move(bytes));
    }
    seen_[path] = seen;
  }
  // One file as it is; several at once (an article with its pictures, the
  // whole issue) in one archive, as a browser lets a page start only a few
  // downloads by itself.
  if (written.size() == 1) {
    vk14_download(written[0].first.c_str(), written[0].second.data(),
                  static_cast<int>(written[0].second.size()));
  } else if (written.size() > 1) {
    // Named after its article, or after the issue when it holds several.
    std::string zip_name = "VORNIKAL14.ZIP";
    int texts = 0;
    for (const auto& file : written) {
      const std::string& name = file.first;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TXT") == 0 && ++texts == 1) {
        zip_name = name.substr(0, name.size() - 4) + ".ZIP";
      }
    }
    if (texts > 1) zip_name = "VORNIKAL14.ZIP";
    const std::vector<uint8_t> zip = StoredZip(written);
    vk14_download(zip_name.c_str(), zip.data(), static_cast<int>(zip.size()));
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
