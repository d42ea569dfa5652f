/*
 * Sets up program state for tests and looks at the results. A Machine boots the emulated PC and
 * resets the program; a FixtureIssue writes a data file into the current directory and builds the
 * matching table, which is then bound and opened. Rig joins these steps for graphics tests: add
 * entries, call Bind, then Open a page and inspect the video memory. The program's state is
 * global, so the helpers reach it through accessors such as vk::Viewer() and pc::Vga(), and the
 * order of reset, bind and open matters.
 */
#include "support/rig.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "archive/archive.h"
#include "graphics/screen.h"
#include "host/headless/script.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "reader/page.h"
#include "shell/shell.h"

namespace vktest {

// A linear congruential generator in wrapping 32-bit arithmetic, so a seed gives the same bytes on
// each run. The + 1 keeps seed 0 from starting at 0; its first byte is C6.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Lines(int count, int first) {
  std::string s;
  for (int i = first; i < first + count; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

TempDir::TempDir() : old_(fs::current_path()) {
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string tmpl = (fs::temp_directory_path() / "vk14-rig-XXXXXX").string();
  path_ = mkdtemp(tmpl.data());
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Leave the folder before deleting it.
  fs::current_path(old_, ec);
  // Tests may have taken permissions away, and a folder without them could be neither listed nor
  // emptied. Each entry gets them back before the iterator steps into it.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto& entry : fs::recursive_directory_iterator(path_, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

host::HeadlessOptions QuietHostOptions() {
  host::HeadlessOptions options;
  host::ScriptEvent wait;
  wait.kind = host::ScriptEvent::Kind::kWait;
  // About eleven and a half days in milliseconds.
  wait.wait_ms = 1000u * 1000u * 1000u;
  options.script.push_back(wait);
  return options;
}

Machine::Machine(const std::string& script, std::vector<std::string> args)
    : Machine(MachineOptions{script, std::move(args)}) {}

Machine::Machine(MachineOptions options) {
  host::HeadlessOptions host_options;
  std::string error;
  host::ParseScript(options.script, host_options.script, error);
  host_options.audio = false;
  // Taken at construction, so a TempDir meant to receive the screenshots must exist before the
  // Machine.
  host_options.shots_dir = fs::current_path().string();
  host_ = std::make_unique<host::HeadlessHost>(std::move(host_options));
  pc::BootMachine(*host_, std::move(options.args));
  pc::Console().mirror_to_stdout = false;
  pc::Vga().config.granularity_kb = options.granularity_kb;
  pc::MouseDriver().installed = options.mouse;
  vk::UnbindIssue();
  vk::ResetProgram();
}

// The body runs before host_ is destroyed, so the program is reset while its host still exists.
Machine::~Machine() {
  vk::UnbindIssue();
  vk::ResetProgram();
}

std::string Machine::console() const { return pc::Console().captured; }

FixtureIssue::FixtureIssue(std::vector<FixtureEntry> entries, int32_t data_file_cut) {
  std::vector<vk::DataEntry> data;
  for (auto& e : entries) {
    // The bytes are copied into data before the next line moves them away.
    data.push_back({e.name, std::string(e.plain.begin(), e.plain.end()), e.pages});
    plain_.push_back(std::move(e.plain));
  }
  rows_ = vk::DataRows(data);
  std::string bytes = vk::DataFileBytes(data, kKey);
  // Only the file is cut: the rows were made from the full entries, so the table can point past
  // the end of the file. 0 leaves an empty file.
  if (data_file_cut >= 0) bytes.resize(static_cast<size_t>(data_file_cut));
  WriteBytes(kDat, Bytes(bytes));
  vk::TableOfRows(rows_, kKey, *table_);
}

void FixtureIssue::WriteTable(const fs::path& path) const {
  std::ofstream(path) << vk::TableText(rows_, kKey);
}

namespace {

std::vector<FixtureEntry> ToFixture(const std::vector<TextEntry>& entries) {
  std::vector<FixtureEntry> f;
  for (const auto& e : entries) f.push_back({e.name, Bytes(e.bytes), e.pages});
  return f;
}

}  // namespace

bool OpenIssue(const vk::IssueTable& table, vk::DataFileOpening* how) {
  // Clears what an earlier test left before the new table is bound.
  vk::ResetProgram();
  vk::BindIssue(table);
  return vk::OpenDataFile(how);
}

TextIssue::TextIssue(const std::vector<TextEntry>& entries) : issue_(ToFixture(entries)) {
  opened_ = OpenIssue(issue_.table());
}

TextIssue::~TextIssue() {
  // A test may have closed the file itself.
  if (vk::Archive().DataFileOpen) vk::CloseDataFile();
}

std::string EntryBytes(const std::string& name) {
  const uint16_t r = vk::FindEntry(name);
  // FindEntry gives 0 for an unknown name, so row numbers of real entries are not 0.
  if (r == 0) return "<missing>";
  const vk::DirectoryEntry& row = vk::Row(r);
  std::string out(static_cast<size_t>(row.Size), '\0');
  // Reads at most WindowSize bytes at a time; an entry of two and a half windows takes three
  // reads, an empty one none.
  for (int32_t done = 0; done < row.Size;) {
    const int32_t n = std::min<int32_t>(row.Size - done, vk::WindowSize);
    vk::ReadArchive(row.Offset + done, out.data() + done, n);
    done += n;
  }
  return out;
}

void LoadTable(const std::string& path, LoadedTable& t) {
  t.ok = vk::LoadIssueTable(path, t) && !t.rows.empty();
}

namespace {

MachineOptions RigMachine(const RigOptions& o) {
  MachineOptions m;
  // The script must end with a newline, or its last line would run into the closing wait: "move 1
  // 1" would become "move 1 1wait 5000".
  m.script = o.frame_script ? "wait 20\n" + o.script + "wait 5000\n" : o.script;
  m.mouse = o.mouse;
  m.granularity_kb = o.granularity_kb;
  return m;
}

}  // namespace

// dir_ is declared before machine_, so the scratch folder is already current when the machine
// boots and goes only after the machine.
Rig::Rig(const RigOptions& options) : machine_(RigMachine(options)) {
  vk::SetGraphicsMode();
  vk::Input().MousePresent = vk::MouseReset();
}

Rig::~Rig() = default;

void Rig::Add(const std::string& name, std::vector<uint8_t> bytes, uint16_t pages) {
  entries_.push_back({name, std::move(bytes), pages});
}

void Rig::AddText(const std::string& name, const std::string& bytes, uint16_t pages) {
  Add(name, Bytes(bytes), pages);
}

void Rig::Bind() {
  // Passes a copy of the entries, so entries added later reach the file only through another Bind.
  // Unlike OpenIssue, this does not call ResetProgram.
  issue_ = std::make_unique<FixtureIssue>(entries_);
  vk::BindIssue(issue_->table());
  vk::OpenDataFile();
}

// Needs a bound issue that has this entry. The data file keeps its bytes.
void Rig::SetSize(const std::string& name, int32_t size) { vk::Row(vk::FindEntry(name)).Size = size; }

uint8_t Rig::Pixel(int x, int y) {
  // Coordinates count from 0 and 640 bytes make a line: (3, 2) is byte 1283.
  return pc::Vga().memory[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}
void Rig::FillScreen(uint8_t colour) { pc::Vga().memory.fill(colour); }
std::array<uint8_t, 3> Rig::Dac(int index) { return pc::Vga().dac[index]; }

// Call Bind first. The viewer fields are set before the title is read and the page drawn, so
// values from an earlier page do not carry over.
void Rig::Open(const std::string& name) {
  vk::ViewerState& v = vk::Viewer();
  vk::Archive().CurrentEntry = vk::FindEntry(name);
  vk::LoadTextWindow();
  v.EntryPos = 1;
  v.WindowPos = 1;
  v.TextColour = 100;
  v.HighlightCountdown = -1;
  vk::ReadTitle();
  vk::RenderPage();
}

std::set<uint8_t> Rig::Ink(int row, int column) {
  std::set<uint8_t> ink;
  // CellX and CellY count pixels from 1, Pixel from 0. The x < 640 limit matters because x = 640
  // would read the first pixel of the next line.
  const int x0 = vk::CellX(column) - 1, y0 = vk::CellY(row) - 1;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 8 && x < 640; ++x)
      if (Pixel(x, y) != 0) ink.insert(Pixel(x, y));
  return ink;
}

bool Rig::RowErased(int row) {
  const int y0 = vk::CellY(row) - 1;
  // Checks 16 lines from the left edge of column 0 to the right edge of the screen; pixels left of
  // column 0 are not looked at.
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = vk::CellX(0) - 1; x < 640; ++x)
      if (Pixel(x, y) != 0) return false;
  return true;
}

}  // namespace vktest
