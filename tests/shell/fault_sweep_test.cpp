// The fault sweep: a whole session of the reader on the demo issue, run
// again and again with the N-th file call failing, for every N the clean
// session makes (and once more with every write cut short instead). After
// each run the issue's data file is the one built, the settings are their
// old or their new bytes, no temporary file is left, every export there is
// is whole, and the run ended normally or with one of its messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "support/rig.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using namespace vktest;

// The session: the menu, an article, a search, bookmarks set and listed,
// F2 of an article, the end as a closed window ends.
const std::string kSweepSession = std::string(kToMenu) +
                                  "key Down\nkey Enter\nwait 200\nkey Alt+3\nkey F2\nwait 300\n"
                                  "key Backspace\nwait 200\nkey `\nwait 200\nkey Backspace\n"
                                  "key k\ntext ada\nkey Enter\nwait 500\nkey Alt+4\nkey Backspace\n";

// A settings file of an earlier run: grey 123, a bookmark in slot 9.
std::string OldSettings() {
  std::string record(772, '\0');
  record[1] = static_cast<char>(123);
  record[2 + 9 * 77] = 10;
  record.replace(2 + 9 * 77 + 1, 10, "FOMENU.TXT");
  return record;
}

struct Outcome {
  int exit_code = -1;
  std::string console;
  int calls = 0;         // file calls the run made
  std::string settings;  // the record the run meant to keep ("" when it read none)
};

// One run in the scratch folder (the current directory), made afresh: the
// demo issue, SOUND.CFG, the old settings, an empty drive C.
Outcome RunOnce(const std::vector<std::string>& args, const std::string& script, int fail_at, bool short_write) {
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  // The issue's files are links to one copy beside the scratch folder: a
  // run that wrote to one would change its modification time (checked after
  // every run) and the copy (compared with the built file at the end).
  const fs::path master = fs::current_path().parent_path() / (fs::current_path().filename().string() + "-issue");
  if (!fs::exists(master)) {
    fs::create_directories(master);
    for (const char* name : {"VK#14.DAT", "VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M", "VK#14_04.MOD"}) {
      if (fs::exists(BuildPath(name))) fs::copy_file(BuildPath(name), master / name);
    }
  }
  for (const auto& entry : fs::directory_iterator(master)) {
    fs::create_hard_link(entry.path(), entry.path().filename());
  }
  WriteWholeFile("SOUND.CFG", SoundCfg());
  WriteWholeFile("VK#14.CFG", OldSettings());
  fs::create_directories("drive_c");

  static vk::LoadedIssueTable table;
  static const bool loaded = vk::LoadIssueTable(BuildPath("VK#14.TBL"), table);
  EXPECT_TRUE(loaded);
  Outcome out;
  {
    Machine machine(script, args);
    pc::Dos().drive_c_root = "drive_c";
    vk::BindIssue(table.table);
    pc::Dos().fault = [&](pc::DosOp op, std::string_view) -> int {
      // The short-write sweep counts the writes only.
      if (short_write && op != pc::DosOp::kWrite) return 0;
      if (++out.calls != fail_at) return 0;
      switch (op) {
        case pc::DosOp::kWrite: return short_write ? pc::kDosFaultShortWrite : pc::kDosWriteFault;
        case pc::DosOp::kRead:
        case pc::DosOp::kSeek: return pc::kDosReadFault;
        case pc::DosOp::kTruncate:
        case pc::DosOp::kClose: return pc::kDosWriteFault;
        default: return pc::kDosAccessDenied;
      }
    };
    out.exit_code = vk::RunReader();
    pc::Dos().fault = nullptr;
    out.console = machine.console();
    const vk::SettingsState& kept = vk::Settings();
    if (kept.Read) out.settings.assign(reinterpret_cast<const char*>(&kept.Record), sizeof kept.Record);
  }
  return out;
}

// The files a run wrote, by name (the issue's own files are checked apart).
std::map<std::string, std::string> FilesHere() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), ".").string();
    if (name == "VK#14.DAT" || vk::KindOfEntry(name) == vk::EntryKind::kMusic) continue;
    files[name] = ReadWholeFile(entry.path());
  }
  return files;
}

// The data file's modification time (and length): a write or a cut moves it.
std::pair<int64_t, uintmax_t> DataStamp() {
  struct stat st {};
  ::stat("VK#14.DAT", &st);
  return {int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, static_cast<uintmax_t>(st.st_size)};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Sweeps one kind of session; returns the number of injection points.
int Sweep(const std::vector<std::string>& args, const std::string& script, bool short_write) {
  SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
  const std::string built = ReadWholeFile(BuildPath("VK#14.DAT"));
  const auto stamp = [] {
    struct stat st {};
    ::stat(BuildPath("VK#14.DAT").c_str(), &st);
    return static_cast<uintmax_t>(st.st_size);
  }();
  const Outcome clean = RunOnce(args, script, 0, short_write);
  EXPECT_EQ(clean.exit_code, 0) << clean.console;
  const std::map<std::string, std::string> whole = FilesHere();
  const int64_t first_stamp = DataStamp().first;
  EXPECT_GT(clean.calls, short_write ? 2 : 20);

  int points = 0;
  for (int n = 1; n <= clean.calls; ++n) {
    const Outcome run = RunOnce(args, script, n, short_write);
    SCOPED_TRACE("file call " + std::to_string(n) + " of " + std::to_string(clean.calls) +
                 (short_write ? " (short write)" : ""));
    ++points;
    // Ended normally, or with a message that says what went wrong.
    const bool said = Contains(run.console, "I/O hiba: ") || Contains(run.console, "Mentés sikertelen: ") ||
                      Contains(run.console, "nem menthetők") || Contains(run.console, "nem olvasható") ||
                      Contains(run.console, "MIDAS Error: ") || Contains(run.console, "Hiba a DAT file-ban!") ||
                      Contains(run.console, "csak olvasható");
    if (run.exit_code == 0) {
      EXPECT_TRUE(Contains(run.console, kMotto) || Contains(run.console, "kimentése")) << run.console;
    } else {
      EXPECT_TRUE(said) << "exit " << run.exit_code << " without a message:\n" << run.console;
    }
    const std::map<std::string, std::string> files = FilesHere();
    const auto [modified, length] = DataStamp();
    EXPECT_EQ(length, stamp) << "the data file changed its length";
    EXPECT_EQ(modified, first_stamp) << "the data file was written";
    // The settings: the old bytes or the record this run meant to keep, and
    // the old ones only with a line that says why.
    const std::string settings = files.count("VK#14.CFG") ? files.at("VK#14.CFG") : "(none)";
    const std::string fallback = files.count("drive_c/VK#14/VK#14.CFG") ? files.at("drive_c/VK#14/VK#14.CFG") : "";
    EXPECT_TRUE(settings == OldSettings() || settings == run.settings) << "settings neither old nor new";
    EXPECT_TRUE(fallback.empty() || fallback == run.settings) << "the fallback settings are not the run's";
    if (!run.settings.empty() && run.settings != OldSettings() && settings != run.settings &&
        fallback != run.settings) {
      EXPECT_TRUE(Contains(run.console, "nem menthetők") || Contains(run.console, "nem olvasható"))
          << "settings lost without a word:\n" << run.console;
    }
    for (const auto& [name, bytes] : files) {
      EXPECT_EQ(fs::path(name).filename().string().rfind(".vk14-new-", 0), std::string::npos)
          << "temporary file left: " << name;
      if (name == "VK#14.CFG" || name == "VK#14.DAT" || name == "drive_c/VK#14/VK#14.CFG") continue;
      if (name == "SOUND.CFG") {
        EXPECT_EQ(bytes.size(), 14u) << "SOUND.CFG is not whole";
        continue;
      }
      // An export the clean session writes too is its whole bytes. (A run
      // whose flow went another way, a sound set-up asked again say, may
      // export other entries.)
      if (whole.count(name)) {
        EXPECT_TRUE(whole.at(name) == bytes) << name << " is not whole";
      }
    }
    if (::testing::Test::HasFailure()) break;  // one failing point says enough
  }
  // Every run's data file was this one copy: still the built bytes.
  EXPECT_TRUE(ReadWholeFile("VK#14.DAT") == built) << "the data file changed";
  return points;
}

// The sweep's scratch folder: in memory where the machine has a tmpfs, since
// every file the reader writes is flushed to the disk and the sweep writes
// thousands.
struct SweepFolder {
  SweepFolder() {
    struct stat st {};
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0) {
      ::setenv("TMPDIR", "/dev/shm", 1);
    }
    dir = std::make_unique<TempDir>();
  }
  // The scratch folder goes with the TempDir, the issue's one copy here.
  ~SweepFolder() {
    std::error_code ec;
    const fs::path issue = dir->path().parent_path() / (dir->path().filename().string() + "-issue");
    dir.reset();
    fs::remove_all(issue, ec);
  }
  std::unique_ptr<TempDir> dir;
};

// The figures are printed, and each has a floor: a session that shrank
// would leave the parts that write untried.
TEST(FaultSweep, EveryFileCallOfADiskModeSessionFailsInTurn) {
  SweepFolder dir;
  const int points = Sweep({"NOANIM", "NOXMS"}, kSweepSession, false);
  RecordProperty("injection_points", points);
  std::printf("fault sweep, disk mode: %d injection points\n", points);
  EXPECT_GE(points, 250);
}

TEST(FaultSweep, EveryFileCallOfAnXmsSessionFailsInTurn) {
  SweepFolder dir;
  const int points = Sweep({"NOANIM"}, kSweepSession, false);
  RecordProperty("injection_points", points);
  std::printf("fault sweep, XMS copy: %d injection points\n", points);
  EXPECT_GE(points, 60);
}

TEST(FaultSweep, EveryFileCallOfKimentFailsInTurn) {
  SweepFolder dir;
  const int points = Sweep({"KIMENT"}, "", false);
  RecordProperty("injection_points", points);
  std::printf("fault sweep, KIMENT: %d injection points\n", points);
  EXPECT_GE(points, 700);
}

TEST(FaultSweep, EveryWriteOfASessionIsCutShortInTurn) {
  SweepFolder dir;
  const int points = Sweep({"NOANIM", "NOXMS"}, kSweepSession, true);
  const int export_points = Sweep({"KIMENT"}, "", true);
  RecordProperty("injection_points", points + export_points);
  std::printf("short-write sweep: %d + %d injection points\n", points, export_points);
  EXPECT_GE(points, 3);  // the F2 export, SOUND.CFG untouched, the settings
  EXPECT_GE(export_points, 180);
}

}  // namespace
