// Small issues built inside a test: a data file in a temporary folder that
// becomes the current directory, its table, and an in-process headless
// machine to run the program's code against.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/issue_table.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace vktest {

namespace fs = std::filesystem;

inline std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A temporary folder that is the current directory while it lives.
class TempDir {
 public:
  TempDir() : old_(fs::current_path()) {
    std::string tmpl = (fs::temp_directory_path() / "vk14-spine-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
    fs::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& entry : fs::recursive_directory_iterator(path_, ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path old_;
  fs::path path_;
};

struct FixtureEntry {
  std::string name;
  std::vector<uint8_t> plain;
};

// An issue in the current directory: VK#14.DAT with the entries back to
// back, every entry but FLI scrambled.
class FixtureIssue {
 public:
  static constexpr uint8_t kKey = 0x5A;

  explicit FixtureIssue(std::vector<FixtureEntry> entries, int32_t data_file_cut = -1)
      : entries_(std::move(entries)) {
    std::vector<uint8_t> data;
    for (const auto& e : entries_) {
      const bool plain = e.name.size() >= 3 && e.name.substr(e.name.size() - 3) == "FLI";
      rows_.push_back({nullptr, static_cast<int32_t>(data.size()), static_cast<int32_t>(e.plain.size()), 0});
      for (uint8_t b : e.plain) data.push_back(plain ? b : static_cast<uint8_t>(b ^ kKey));
    }
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].name = entries_[i].name.c_str();
    if (data_file_cut >= 0) data.resize(static_cast<size_t>(data_file_cut));
    WriteBytes(kDat, data);
    table_ = {rows_.data(), rows_.size(), kKey};
  }

  const vk::IssueTable& table() const { return table_; }
  // The table as the issue builder writes it, for --issue-table.
  void WriteTable(const fs::path& path) const {
    std::ofstream out(path);
    char key[16];
    std::snprintf(key, sizeof key, "key 0x%02X\n", kKey);
    out << key;
    for (const auto& row : rows_)
      out << row.name << ' ' << row.offset << ' ' << row.size << ' ' << row.pages << '\n';
  }
  const std::vector<uint8_t>& plain(size_t index) const { return entries_[index].plain; }
  int32_t offset(size_t index) const { return rows_[index].offset; }
  static inline const char* kDat = "VK#14.DAT";

 private:
  std::vector<FixtureEntry> entries_;
  std::vector<vk::CompiledRow> rows_;
  vk::IssueTable table_{};
};

// The emulated PC on a headless host, for code that reads keys or draws.
class Machine {
 public:
  explicit Machine(const std::string& script = "", std::vector<std::string> args = {}) {
    host::HeadlessOptions options;
    std::string error;
    host::ParseScript(script, options.script, error);
    options.audio = false;
    options.shots_dir = fs::current_path().string();
    host_ = std::make_unique<host::HeadlessHost>(std::move(options));
    pc::BootMachine(*host_, std::move(args));
    pc::Console().mirror_to_stdout = false;
  }
  std::string console() const { return pc::Console().captured; }

 private:
  std::unique_ptr<host::HeadlessHost> host_;
};

}  // namespace vktest
