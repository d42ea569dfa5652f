// An emulated PC for graphics tests, in process: the headless host with a
// replay script (framed by a short wait, so that keys arrive after the code
// under test has started and discarded old ones, and a long one, so that
// finishing the script does not close the window under a poll), a small data file of our own entries in a
// scratch folder (which becomes the current directory), and every subsystem state reset.
#pragma once

#include <algorithm>
#include <unistd.h>

#include <array>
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
#include "graphics/transition.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "input/input.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "sound/music.h"

namespace vktest {

inline constexpr uint8_t kRigKey = 0x5A;

class GraphicsRig {
 public:
  explicit GraphicsRig(const std::string& script = "", bool mouse = true, uint8_t granularity_kb = 64) {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vk14_graphics_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);

    host::HeadlessOptions options;
    std::string error;
    host::ParseScript("wait 20\n" + script + "wait 5000\n", options.script, error);
    options.shots_dir = dir_.string();
    options.audio = false;
    host_ = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host_, {});
    pc::Vga().config.granularity_kb = granularity_kb;
    pc::MouseDriver().installed = mouse;

    vk::ResetScreenState();
    vk::ResetPaletteState();
    vk::ResetPointerState();
    vk::ResetInputState();
    vk::ResetArchiveState();
    vk::ResetTransitionState();
    vk::ResetMusicState();
    vk::SetGraphicsMode();
    vk::Input().MousePresent = vk::MouseReset();
  }

  ~GraphicsRig() {
    vk::ResetArchiveState();
    std::error_code ec;
    std::filesystem::current_path(old_dir_, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  // Entries go into the data file in the order they are added.
  void Add(const std::string& name, std::vector<uint8_t> bytes) {
    entries_.push_back({name, std::move(bytes)});
  }

  // Writes VK#14.DAT (scrambled), binds its directory and opens it.
  void Bind() {
    std::vector<uint8_t> file;
    rows_.clear();
    names_.clear();
    for (const auto& e : entries_) names_.push_back(e.name);
    for (size_t i = 0; i < entries_.size(); ++i) {
      rows_.push_back({names_[i].c_str(), static_cast<int32_t>(file.size()),
                       static_cast<int32_t>(entries_[i].bytes.size()), 0});
      for (uint8_t b : entries_[i].bytes) file.push_back(b ^ kRigKey);
    }
    std::ofstream(dir_ / "VK#14.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    vk::BindIssue(vk::IssueTable{rows_.data(), rows_.size(), kRigKey});
    vk::OpenDataFile();
  }

  // Changes a row's size after binding (for damaged directory rows).
  void SetSize(const std::string& name, int32_t size) { vk::Row(vk::FindEntry(name)).Size = size; }

  const std::filesystem::path& dir() const { return dir_; }

  static uint8_t Pixel(int x, int y) {
    return pc::Vga().memory[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
  }
  static void FillScreen(uint8_t colour) { pc::Vga().memory.fill(colour); }
  static std::array<uint8_t, 3> Dac(int index) { return pc::Vga().dac[index]; }

 private:
  struct Entry {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::filesystem::path dir_, old_dir_;
  std::unique_ptr<host::HeadlessHost> host_;
  std::vector<Entry> entries_;
  std::vector<std::string> names_;
  std::vector<vk::CompiledRow> rows_;
};

// A PCX entry built by hand: header with the given extent and fields, the
// stream bytes as given, the byte before the palette, and a palette whose
// entry i is (i, 255 - i, i / 2).
struct PcxSpec {
  uint16_t width = 1, height = 1;
  std::vector<uint8_t> stream;
  uint16_t bytes_per_line = 0;  // 0: the width rounded up to even
  uint8_t encoding = 1, bits_per_pixel = 8, planes = 1;
  uint8_t before_palette = 12;
};

inline std::vector<uint8_t> MakePcx(const PcxSpec& s) {
  std::vector<uint8_t> out(128, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = s.encoding;
  out[3] = s.bits_per_pixel;
  put16(8, static_cast<uint16_t>(s.width - 1));
  put16(10, static_cast<uint16_t>(s.height - 1));
  out[65] = s.planes;
  put16(66, s.bytes_per_line ? s.bytes_per_line : static_cast<uint16_t>(s.width + (s.width & 1)));
  out.resize(128 + s.stream.size());
  std::copy(s.stream.begin(), s.stream.end(), out.begin() + 128);
  out.push_back(s.before_palette);
  for (int i = 0; i < 256; ++i) {
    out.push_back(static_cast<uint8_t>(i));
    out.push_back(static_cast<uint8_t>(255 - i));
    out.push_back(static_cast<uint8_t>(i / 2));
  }
  return out;
}

// Literal pixels (values below C0h) and runs, as stream bytes.
inline void AppendRun(std::vector<uint8_t>& s, int count, uint8_t value) {
  while (count > 0) {
    const int n = count > 63 ? 63 : count;
    if (n == 1 && value < 0xC0) {
      s.push_back(value);
    } else {
      s.push_back(static_cast<uint8_t>(0xC0 + n));
      s.push_back(value);
    }
    count -= n;
  }
}

}  // namespace vktest
