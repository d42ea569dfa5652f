// Whole-program runs of the reader for tests: the real vk14 binary with the
// headless host, in a folder of the test's own; the demo issue's folders,
// rows and patches for the damage, soak and window tests, and what every
// such run must show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "format/le.h"
#include "support/screenshot.h"

namespace vktest {

struct ReaderRun {
  int exit_code = -1;
  std::string out;  // standard output (the console mirror), UTF-8
  std::string err;  // standard error
};

struct ReaderOptions {
  std::string cwd;                // run folder (must exist)
  std::string script;             // replay script text ("" = none)
  std::vector<std::string> args;  // extra arguments (host options, switches)
  std::string binary;             // default: the demo issue's vk14
  bool headless = true;
  std::string shell_prefix;  // shell words run before the reader, e.g. "ulimit -f 0 &&"
};

// Runs the reader; screenshots of `shot NAME` lines land in cwd/NAME.png.
// VK14_TEST_READER and VK14_TEST_RUNNER put another build in place of the
// demo issue's vk14 (the Windows one, run through Wine).
ReaderRun RunReader(const ReaderOptions& options);
// Whether the reader runs through VK14_TEST_RUNNER on another system, to
// which this machine's symbolic links are plain files.
bool ReaderSeesLinksAsFiles();

// The screenshot `shot NAME` left in dir (empty, and a failed check, when missing).
inline Image Shot(const std::string& dir, const std::string& name) {
  Image image;
  EXPECT_TRUE(ReadPng(dir + "/" + name + ".png", image)) << name;
  return image;
}

// A fresh, empty folder under the test temp folder.
std::string MakeTempDir(const std::string& tag);
// Copies a file (e.g. the built VK#14.DAT) into a folder; returns the copy's path.
std::string CopyInto(const std::string& file, const std::string& folder);
// The demo issue's files in the build folder.
std::string BuildPath(const std::string& name);
bool FileExists(const std::string& path);
uint64_t FileSize(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A folder ready for a demo-issue run: VK#14.DAT, VK#14.TBL and the
// modules copied in, and a private drive C.
std::string PrepareDemoRun(const std::string& tag);

struct IssueRow {
  std::string name;
  int64_t offset = 0;
  int64_t size = 0;
};

struct IssueRows {
  uint8_t key = 0;
  std::vector<IssueRow> rows;
  const IssueRow& operator[](const std::string& name) const {
    for (const auto& r : rows)
      if (r.name == name) return r;
    ADD_FAILURE() << name << " is not in the demo issue";
    static const IssueRow none;
    return none;
  }
};

// The rows of the issue's VK#14.TBL.
inline IssueRows LoadRows(const std::string& table_path) {
  IssueRows t;
  std::istringstream in(ReadWholeFile(table_path));
  std::string word;
  unsigned key = 0;
  in >> word >> std::hex >> key >> std::dec;
  t.key = static_cast<uint8_t>(key);
  IssueRow r;
  int pages = 0;
  while (in >> r.name >> r.offset >> r.size >> pages) t.rows.push_back(r);
  return t;
}

inline const IssueRows& DemoRows() {
  static const IssueRows rows = LoadRows(BuildPath("VK#14.TBL"));
  return rows;
}

// Sound Blaster with every hardware item detected, 44100 Hz: no set-up
// dialog at start.
inline std::string SoundCfg() {
  const unsigned char bytes[14] = {3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x44, 0xAC, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A demo-issue folder with SOUND.CFG.
inline std::string DemoFolder(const std::string& tag) {
  const std::string dir = PrepareDemoRun(tag);
  WriteWholeFile(dir + "/SOUND.CFG", SoundCfg());
  return dir;
}

// Overwrites plain bytes of an entry inside the data file (stored XOR-ed
// with the key, FLI entries as they are).
inline void PatchEntry(const std::string& dat, const IssueRow& row, int64_t at, const std::string& plain,
                       uint8_t key) {
  std::string bytes = ReadWholeFile(dat);
  const bool scrambled = row.name.size() < 4 || row.name.substr(row.name.size() - 4) != ".FLI";
  for (size_t i = 0; i < plain.size(); ++i) {
    const size_t pos = static_cast<size_t>(row.offset + at) + i;
    if (pos < bytes.size()) bytes[pos] = static_cast<char>(scrambled ? plain[i] ^ key : plain[i]);
  }
  WriteWholeFile(dat, bytes);
}

inline std::string Le16(uint16_t v) {
  std::string s;
  vk::Append16(s, v);
  return s;
}
inline std::string Le32(uint32_t v) {
  std::string s;
  vk::Append32(s, v);
  return s;
}

// Runs the reader headless (without audio unless asked); a run that hangs is cut off by
// the host's own timeout.
inline ReaderRun RunDemo(const std::string& dir, const std::string& script,
                         std::vector<std::string> args = {}, bool audio = false) {
  ReaderOptions o;
  o.cwd = dir;
  o.script = script;
  o.args = {"--timeout", "120"};
  if (!audio) o.args.insert(o.args.end(), {"--audio", "off"});
  o.args.insert(o.args.end(), args.begin(), args.end());
  return RunReader(o);
}

inline const std::string kMotto = "Az igazság felismeréséhez néha inkább bátorság kell, nem lángész...";

// A run that ended the normal way: exit code 0, the quit screen's motto as
// the last console line, no sanitizer report.
inline void ExpectCleanEnd(const ReaderRun& run) {
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(kMotto), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}

// Past the logo and the opening animation to the main menu.
inline constexpr const char* kToMenu = "wait 15000\nkey Home\nwait 1000\n";

// A short session: pages, a link, back, search, bookmark list, help, exit.
inline constexpr const char* kSession =
    "key PgDn\nkey PgUp\nkey Down\nkey Enter\nwait 200\nkey PgDn\nkey End\nkey Home\n"
    "key Backspace\nwait 200\nkey F1\nwait 200\nkey Esc\nkey Backspace\nkey `\nwait 200\nkey Backspace\n"
    "key k\ntext ada\nkey Enter\nwait 500\nkey Enter\nwait 200\nkey Backspace\nkey Backspace\n"
    "click 320 240\nwait 200\nkey Esc\nwait 200\nkey i\n";

}  // namespace vktest
