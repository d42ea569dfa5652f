// The emulated PC for the animation tests, in process: the headless host
// with a replay script, a data file of our own entries (animations stored
// plain) in a scratch folder that is the current directory, and the states
// the player touches reset.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "session/settings.h"

namespace animtest {

inline constexpr uint8_t kKey = 0x3C;

// A script that runs out ends the run as a closed window does; this one
// keeps the machine going for ten virtual minutes.
inline constexpr const char* kIdleScript = "wait 600000\nmove 1 1";

class AnimRig {
 public:
  explicit AnimRig(const std::string& script = kIdleScript) {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vk14_anim_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);

    host::HeadlessOptions options;
    std::string error;
    host::ParseScript(script, options.script, error);
    options.shots_dir = dir_.string();
    options.audio = false;
    host_ = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host_, {});
    pc::Console().mirror_to_stdout = false;

    vk::ResetScreenState();
    vk::ResetPaletteState();
    vk::ResetPointerState();
    vk::ResetInputState();
    vk::ResetArchiveState();
    vk::ResetSettingsState();
    vk::SetGraphicsMode();
    vk::Input().MousePresent = vk::MouseReset();
  }

  ~AnimRig() {
    vk::ResetArchiveState();
    std::error_code ec;
    std::filesystem::current_path(old_dir_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  AnimRig(const AnimRig&) = delete;
  AnimRig& operator=(const AnimRig&) = delete;

  // Entries go into the data file in the order they are added.
  void Add(const std::string& name, std::vector<uint8_t> bytes) {
    names_.push_back(name);
    entries_.push_back(std::move(bytes));
  }

  // Writes VK#14.DAT (FLI entries plain, the others scrambled), binds its
  // directory and opens it.
  void Bind() {
    std::vector<uint8_t> file;
    rows_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const bool plain = names_[i].size() > 4 && names_[i].substr(names_[i].size() - 4) == ".FLI";
      rows_.push_back({names_[i].c_str(), static_cast<int32_t>(file.size()),
                       static_cast<int32_t>(entries_[i].size()), 0});
      for (uint8_t b : entries_[i]) file.push_back(plain ? b : static_cast<uint8_t>(b ^ kKey));
    }
    std::ofstream(dir_ / "VK#14.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    vk::BindIssue(vk::IssueTable{rows_.data(), rows_.size(), kKey});
    vk::OpenDataFile();
  }

  static uint8_t Pixel(int x, int y) {
    return pc::Vga().memory[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
  }
  static void FillScreen(uint8_t colour) { pc::Vga().memory.fill(colour); }

 private:
  std::filesystem::path dir_, old_dir_;
  std::unique_ptr<host::HeadlessHost> host_;
  std::vector<std::string> names_;
  std::vector<std::vector<uint8_t>> entries_;
  std::vector<vk::CompiledRow> rows_;
};

}  // namespace animtest
