// The test rig: the emulated PC on a headless host inside the test process,
// a scratch folder that is the current directory, small issues made of the
// test's own entries (written by the program's data file writer), and the
// program's whole state reset before and after. Whole-program runs of the
// real binary live in support/run.h, screenshots in support/screenshot.h.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What the tests on the rig work with.
#include "archive/archive.h"
#include "archive/issue_table.h"
#include "format/data_file.h"
#include "graphics/palette.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "graphics/transition.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "reader/page.h"
#include "reader/search.h"
#include "reader/viewer_input.h"
#include "session/history.h"
#include "session/session.h"
#include "session/settings.h"
#include "shell/shell.h"
#include "sound/music.h"

namespace vktest {

namespace fs = std::filesystem;

// --- bytes -----------------------------------------------------------------

// Reproducible pseudo-random bytes.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed);
std::vector<uint8_t> ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
inline std::string Sp(size_t n) { return std::string(n, ' '); }
// Body lines "line 1", "line 2", ... each ended by CR LF.
std::string Lines(int count, int first = 1);

// --- folder and machine ----------------------------------------------------

// A temporary folder that is the current directory while it lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path old_;
  fs::path path_;
};

// Host options without script input, with a long wait so that polls do not
// end the run.
host::HeadlessOptions QuietHostOptions();

struct MachineOptions {
  std::string script;  // replay script, as given
  std::vector<std::string> args;
  bool mouse = true;
  uint8_t granularity_kb = 64;  // the VESA window granularity
};

// The emulated PC booted on a headless host (no audio, screenshots into the
// current directory, the console captured and not mirrored), with every
// program state reset; the states are reset again when it goes.
class Machine {
 public:
  explicit Machine(const std::string& script = "", std::vector<std::string> args = {});
  explicit Machine(MachineOptions options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  std::string console() const;
  host::HeadlessHost& host() { return *host_; }

 private:
  std::unique_ptr<host::HeadlessHost> host_;
};

// --- issues ----------------------------------------------------------------

inline constexpr uint8_t kKey = 0x5A;

// SEARCH.TXT as a killed run of a reader that wrote its results into the
// data file left it: a search page, which the end of a disk-mode run cuts
// behind its first two bytes.
inline std::vector<uint8_t> LeftSearchPage(size_t size) {
  std::vector<uint8_t> page = {'K', 'e', 'r', 'e', 's', 0x82, 's', ':', ' '};
  page.resize(std::max(size, page.size()), 'x');
  return page;
}

struct FixtureEntry {
  std::string name;
  std::vector<uint8_t> plain;
  uint16_t pages = 0;
};

// An issue in the current directory: VK#14.DAT with the entries back to
// back, every entry but FLI scrambled, and its table.
class FixtureIssue {
 public:
  static constexpr uint8_t kKey = vktest::kKey;
  static inline const char* kDat = "VK#14.DAT";

  // data_file_cut >= 0 cuts the written data file to that many bytes.
  explicit FixtureIssue(std::vector<FixtureEntry> entries, int32_t data_file_cut = -1);
  FixtureIssue(FixtureIssue&&) = default;
  FixtureIssue& operator=(FixtureIssue&&) = default;

  const vk::IssueTable& table() const { return table_->table; }
  // The table as the issue builder writes it, for --issue-table.
  void WriteTable(const fs::path& path) const;
  const std::vector<uint8_t>& plain(size_t index) const { return plain_[index]; }
  int32_t offset(size_t index) const { return rows_[index].offset; }

 private:
  std::vector<std::vector<uint8_t>> plain_;
  std::vector<vk::DataRow> rows_;
  std::unique_ptr<vk::LoadedIssueTable> table_ = std::make_unique<vk::LoadedIssueTable>();
};

struct TextEntry {
  std::string name;
  std::string bytes;
  uint16_t pages = 1;
};

// Text entries bound as the issue and its data file opened.
class TextIssue {
 public:
  explicit TextIssue(const std::vector<TextEntry>& entries);
  ~TextIssue();
  bool opened() const { return opened_; }
  const FixtureIssue& issue() const { return issue_; }

 private:
  FixtureIssue issue_;
  bool opened_ = false;
};

// Every program state reset, the table bound as the issue and its data file
// opened (how it opened into *how); false when it does not open.
bool OpenIssue(const vk::IssueTable& table, vk::DataFileOpening* how = nullptr);

// The plain bytes of an entry as the directory now describes it.
std::string EntryBytes(const std::string& name);

// A directory table as the issue builder writes it (VK#14.TBL).
struct LoadedTable : vk::LoadedIssueTable {
  bool ok = false;
};
void LoadTable(const std::string& path, LoadedTable& t);

// --- the graphics rig ------------------------------------------------------

// A script that runs out ends the run as a closed window does; this one
// keeps the machine going for ten virtual minutes.
inline constexpr const char* kIdleScript = "wait 600000\nmove 1 1";

struct RigOptions {
  std::string script;
  // Frames the script with a short wait (keys arrive after the code under
  // test has started and discarded old ones) and a long one (finishing the
  // script does not close the window under a poll).
  bool frame_script = true;
  bool mouse = true;
  uint8_t granularity_kb = 64;
};

// Options for code that runs until the script ends (the animation player):
// the script as given, by default the idle one.
inline RigOptions Unframed(const std::string& script = kIdleScript) { return {script, false}; }

// The machine in the 640x480 mode with the mouse reset, in a scratch folder,
// with a data file of the test's own entries.
class Rig {
 public:
  explicit Rig(const std::string& script = "", bool mouse = true, uint8_t granularity_kb = 64)
      : Rig(RigOptions{script, true, mouse, granularity_kb}) {}
  explicit Rig(const RigOptions& options);
  ~Rig();

  // Entries go into the data file in the order they are added.
  void Add(const std::string& name, std::vector<uint8_t> bytes, uint16_t pages = 0);
  void AddText(const std::string& name, const std::string& bytes, uint16_t pages = 1);
  // Writes VK#14.DAT, binds its directory and opens it.
  void Bind();
  // Changes a row's size after binding (for damaged directory rows).
  void SetSize(const std::string& name, int32_t size);

  const fs::path& dir() const { return dir_.path(); }
  std::string console() const { return machine_.console(); }

  static uint8_t Pixel(int x, int y);
  static void FillScreen(uint8_t colour);
  static std::array<uint8_t, 3> Dac(int index);

  // Reads the title and renders page 1 of `name`, as the viewer does.
  static void Open(const std::string& name);
  // The colours other than 0 inside the text cell (row 1..18, column).
  static std::set<uint8_t> Ink(int row, int column);
  // True when every pixel of the row's cells (columns 0..79, on screen) is 0.
  static bool RowErased(int row);

 private:
  TempDir dir_;
  Machine machine_;
  std::vector<FixtureEntry> entries_;
  std::unique_ptr<FixtureIssue> issue_;
};

}  // namespace vktest
