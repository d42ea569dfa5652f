// Whole runs of the reader against hostile issues and folders: entry names
// that are paths, symbolic links, data files that do not belong to the
// directory, a second reader, a read-only or unreadable data file and a
// failing settings write. After every run no file outside the run folder and
// drive C changed, and the data file holds what it should.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using namespace vktest;
using vktest::ReadWholeFile;
using vktest::WriteWholeFile;

// What a folder holds: every path below it with its kind, permissions and
// content (or link target), except the subfolders a run may change.
using Listing = std::map<std::string, std::string>;

Listing ListTree(const fs::path& root, const std::vector<fs::path>& skipped) {
  Listing listing;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    ::lstat(path.c_str(), &st);
    std::string what = std::to_string(st.st_mode) + ":";
    if (S_ISLNK(st.st_mode)) {
      what += "link " + fs::read_symlink(path).string();
    } else if (S_ISREG(st.st_mode)) {
      what += std::to_string(std::hash<std::string>{}(ReadWholeFile(path.string())));
    }
    listing[path.lexically_relative(root).string()] = what;
  }
  return listing;
}

// A run folder two levels down, with drive C beside it, so that a name one
// or two folders up lands inside the test's own folder:
//   root/            a bystander file
//   root/outer/      victim files of the links
//   root/outer/run/  the demo issue
//   root/outer/c/    drive C
struct Place {
  fs::path root, outer, run, drive_c;

  explicit Place(const std::string& tag) {
    root = vktest::MakeTempDir(tag);
    outer = root / "outer";
    run = outer / "run";
    drive_c = outer / "c";
    fs::create_directories(run);
    fs::create_directories(drive_c);
    for (const char* name : {"VK#14.DAT", "VK#14.TBL", "VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M"}) {
      vktest::CopyInto(vktest::BuildPath(name), run.string());
    }
    WriteWholeFile((run / "SOUND.CFG").string(), SoundCfg());
    WriteWholeFile((root / "bystander.txt").string(), "keep me");
    WriteWholeFile((outer / "victim.txt").string(), "victim");
  }
  ~Place() { fs::remove_all(root); }

  Listing Outside() const { return ListTree(root, {run, drive_c}); }
  // The run folder without the files the test harness writes into it.
  Listing RunFolder() const {
    Listing l = ListTree(run, {drive_c});
    return l;
  }
  std::string Dat() const { return ReadWholeFile((run / "VK#14.DAT").string()); }

  vktest::ReaderRun Run(const std::string& script, std::vector<std::string> args = {},
                        const std::string& shell_prefix = "") const {
    vktest::ReaderOptions o;
    o.cwd = run.string();
    o.script = script;
    o.shell_prefix = shell_prefix;
    o.args = {"--timeout", "120", "--audio", "off", "--drive-c", drive_c.string()};
    o.args.insert(o.args.end(), args.begin(), args.end());
    return vktest::RunReader(o);
  }
};

// The rows of a table text, pages included.
struct TableRow {
  std::string name;
  int64_t offset, size, pages;
};

std::vector<TableRow> TableRows(const std::string& text) {
  std::istringstream in(text);
  std::string word, key;
  in >> word >> key;
  std::vector<TableRow> rows;
  TableRow r;
  while (in >> r.name >> r.offset >> r.size >> r.pages) rows.push_back(r);
  return rows;
}

std::string TableText(const std::vector<TableRow>& rows) {
  std::string text = "key 0x6B\n";
  for (const TableRow& r : rows) {
    text += r.name + " " + std::to_string(r.offset) + " " + std::to_string(r.size) + " " +
            std::to_string(r.pages) + "\n";
  }
  return text;
}

TableRow& RowNamed(std::vector<TableRow>& rows, const std::string& name) {
  for (TableRow& r : rows) {
    if (r.name == name) return r;
  }
  ADD_FAILURE() << name;
  return rows.front();
}

// The demo issue with HELP.TXT (F1) replaced by one link to `target`, and
// rows named `extra` in front that hold IMPRESUM.TXT's bytes. Writes the
// data file and HOSTILE.TBL into the run folder; returns the data file.
std::string HostileIssue(const Place& place, const std::string& target, const std::vector<std::string>& extra,
                         const std::string& help_tail = "") {
  std::vector<TableRow> rows = TableRows(ReadWholeFile(vktest::BuildPath("VK#14.TBL")));
  const std::string built = ReadWholeFile(vktest::BuildPath("VK#14.DAT"));
  const uint8_t key = DemoRows().key;
  std::string help = "Hostile\r\n\xEF'" + target + "'link\xEF\xEF\r\n" + help_tail;
  for (char& c : help) c = static_cast<char>(c ^ key);
  TableRow& search = RowNamed(rows, "SEARCH.TXT");
  const int64_t at = search.offset;
  const std::string dat = built.substr(0, at) + help + built.substr(at);
  TableRow& row = RowNamed(rows, "HELP.TXT");
  row.offset = at;
  row.size = static_cast<int64_t>(help.size());
  row.pages = 1;
  RowNamed(rows, "SEARCH.TXT").offset = at + row.size;
  const TableRow impressum = RowNamed(rows, "IMPRESUM.TXT");
  for (auto it = extra.rbegin(); it != extra.rend(); ++it) {
    rows.insert(rows.begin(), TableRow{*it, impressum.offset, impressum.size, 1});
  }
  WriteWholeFile((place.run / "VK#14.DAT").string(), dat);
  WriteWholeFile((place.run / "HOSTILE.TBL").string(), TableText(rows));
  return dat;
}

// Standard output without its line breaks (the console wraps at 80 columns).
std::string Flat(std::string text) {
  std::erase(text, '\n');
  return text;
}

void ExpectNoSanitizerReport(const vktest::ReaderRun& run) {
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}

const std::vector<std::string> kPathNames = {"..\\E1.TXT",   "..\\..\\E2.TXT", "C:\\..\\E3.TXT",
                                             "C:..\\E4.TXT", "\\..\\E5.TXT",   "../E6.TXT"};

// Before: KIMENT wrote these one and two folders above the run folder and
// above drive C. Now the export refuses the name with its I/O report.
TEST(ProofSafety, KimentRefusesEntryNamesThatArePaths) {
  for (const std::string& name : kPathNames) {
    SCOPED_TRACE(name);
    const Place place("safety-kiment");
    const std::string dat = HostileIssue(place, "FOMENU.TXT", {name});
    const Listing outside = place.Outside();
    const vktest::ReaderRun run = place.Run("", {"--issue-table", "HOSTILE.TBL", "KIMENT"});
    EXPECT_EQ(run.exit_code, 100) << run.out;
    EXPECT_NE(Flat(run.out).find("I/O hiba: létrehozás - " + name + " (DOS hibakód: 3)"), std::string::npos)
        << run.out;
    EXPECT_EQ(place.Outside(), outside);
    EXPECT_EQ(place.Dat(), dat);
    ExpectNoSanitizerReport(run);
  }
}

// Before: a link to such a name, or a picture of that name in an exported
// article, extracted the entry above the folders or over the reader's own
// files. Now the extraction ends with its I/O report and writes nothing.
TEST(ProofSafety, ExtractionRefusesPathsAndTheIssuesOwnFiles) {
  std::vector<std::string> names;
  for (const std::string& n : kPathNames) names.push_back(n.substr(0, n.size() - 3) + "BIN");
  for (const char* n : {"VK#14.DAT", "VK#14.CFG", "SOUND.CFG", "VK#14.TBL"}) names.push_back(n);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Place place("safety-extract");
    // A colon ends a link's target, so those names come as a picture of an
    // article that is exported.
    const bool picture = name.find(':') != std::string::npos;
    const std::string dat = picture ? HostileIssue(place, "FOMENU.TXT", {name}, "\xEF\"" + name + "\"\r\n")
                                    : HostileIssue(place, name, {name});
    WriteWholeFile((place.run / "VK#14.CFG").string(), std::string(772, '\x01'));
    const Listing outside = place.Outside();
    Listing folder = place.RunFolder();
    const std::string script = std::string(kToMenu) + "key Alt+1\nkey F1\nwait 300\n" +
                               (picture ? "key F2\n" : "key Enter\n") + "wait 500\n";
    const vktest::ReaderRun run = place.Run(script, {"--issue-table", "HOSTILE.TBL", "NOANIM"});
    // A link's extraction ends the run; F2 reports its picture and goes on.
    EXPECT_EQ(run.exit_code, picture ? 0 : 100) << run.out;
    EXPECT_NE(Flat(run.out).find("I/O hiba: létrehozás - " + name), std::string::npos) << run.out;
    EXPECT_EQ(place.Outside(), outside);
    EXPECT_EQ(place.Dat(), dat);
    // The settings hold the session's bookmark, never the entry's bytes.
    const std::string settings = ReadWholeFile((place.run / "VK#14.CFG").string());
    ASSERT_EQ(settings.size(), 772u);
    EXPECT_EQ(settings.substr(2 + 77, 11), "\x0A"
                                           "FOMENU.TXT");
    Listing after = place.RunFolder();
    for (Listing* l : {&after, &folder}) l->erase("VK#14.CFG");
    after.erase("HELP.TXT");  // the exported article
    EXPECT_EQ(after, folder);
    ExpectNoSanitizerReport(run);
  }
}

// An article that shows a picture named like a module: its export never
// writes over the module.
TEST(ProofSafety, ExportNeverWritesOverAModule) {
  const Place place("safety-module");
  const std::string module = ReadWholeFile((place.run / "VK#14_01.MOD").string());
  HostileIssue(place, "HOSTILE.TXT", {"HOSTILE.TXT", "VK#14_01.MOD"}, "\xEF\"VK#14_01.MOD\"\r\n");
  const Listing outside = place.Outside();
  const vktest::ReaderRun run = place.Run(std::string(kToMenu) + "key F1\nwait 300\nkey F2\nwait 500\n",
                                          {"--issue-table", "HOSTILE.TBL"});
  EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 100) << run.exit_code << run.out;
  EXPECT_EQ(ReadWholeFile((place.run / "VK#14_01.MOD").string()), module);
  EXPECT_EQ(place.Outside(), outside);
  ExpectNoSanitizerReport(run);
}

// Before: export, extraction, KIMENT and the settings write followed links
// named like their files. Now the settings go to drive C's fallback place
// and the other writes are refused; nothing outside changes.
TEST(ProofSafety, LinksNamedLikeTheFilesAreNeverWrittenThrough) {
  struct Case {
    const char* what;
    const char* link;  // in the run folder
    bool dangling;
    std::string script;
    std::vector<std::string> args;
    int exit_code;
  };
  const std::string menu = kToMenu;
  const std::string follow = menu + "key Alt+1\nkey F1\nwait 300\nkey Enter\nwait 500\n";
  const std::vector<std::string> hostile = {"--issue-table", "HOSTILE.TBL"};
  const std::vector<Case> cases = {
      {"settings", "VK#14.CFG", false, menu + "key Alt+1\nwait 200\n", {}, 0},
      {"settings, dangling", "VK#14.CFG", true, menu + "key Alt+1\nwait 200\n", {}, 0},
      {"export", "FOMENU.TXT", false, menu + "key Alt+1\nkey F2\nwait 500\n", {}, 0},
      {"export, dangling", "FOMENU.TXT", true, menu + "key Alt+1\nkey F2\nwait 500\n", {}, 0},
      {"KIMENT", "14-00-01.TXT", false, "", {"KIMENT"}, 100},
      {"KIMENT, dangling", "14-00-01.TXT", true, "", {"KIMENT"}, 100},
      {"extraction", "VK14.NFO", false, follow, hostile, 100},
      {"extraction, dangling", "VK14.NFO", true, follow, hostile, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Place place("safety-links");
    if (c.args == hostile) HostileIssue(place, "VK14.NFO", {});
    const fs::path target = place.outer / (c.dangling ? "created.txt" : "victim.txt");
    fs::create_symlink(target, place.run / c.link);
    const std::string dat = place.Dat();
    const Listing outside = place.Outside();
    const vktest::ReaderRun run = place.Run(c.script, c.args);
    ExpectNoSanitizerReport(run);
    EXPECT_EQ(place.Outside(), outside);
    EXPECT_TRUE(fs::is_symlink(place.run / c.link));
    EXPECT_EQ(place.Dat(), dat);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    const std::string refusal = std::string("létrehozás - ") + c.link + " (DOS hibakód: 5)";
    if (c.args.empty() && std::string(c.link) != "VK#14.CFG") {
      EXPECT_NE(Flat(run.out).find("Mentés sikertelen: " + refusal), std::string::npos) << run.out;
    } else if (c.exit_code == 100) {
      EXPECT_NE(Flat(run.out).find("I/O hiba: " + refusal), std::string::npos) << run.out;
    }
    if (c.args.size() == 1) continue;  // KIMENT keeps no settings
    // The session's bookmark is kept, in the fallback place when the
    // settings file itself is the link.
    const fs::path settings_file =
        std::string(c.link) == "VK#14.CFG" ? place.drive_c / "VK#14" / "VK#14.CFG" : place.run / "VK#14.CFG";
    const std::string saved = ReadWholeFile(settings_file.string());
    ASSERT_EQ(saved.size(), 772u);
    EXPECT_EQ(saved.substr(2 + 77, 11), "\x0A"
                                        "FOMENU.TXT");
  }
}

// Before: a disk-mode run cut any VK#14.DAT at the table's SEARCH.TXT
// offset + 2 (the full-size issue's data file went from 2,694,195 to 609,826
// bytes) or padded it; a 70,000-row table wrapped; a huge Size exported
// 2 GB. Now each ends with error 1 before anything is written.
TEST(ProofSafety, DataFilesThatDoNotBelongToTheDirectoryEndWithError1) {
  const std::string full_dat = vktest::BuildPath("fullissue/VK#14.DAT");
  const std::string full_tbl = vktest::BuildPath("fullissue/VK#14.TBL");
  const std::string demo_tbl = ReadWholeFile(vktest::BuildPath("VK#14.TBL"));
  struct Case {
    const char* what;
    std::function<void(const Place&)> prepare;
    std::vector<std::string> args;
  };
  const auto with_rows = [&](std::function<void(std::vector<TableRow>&)> change) {
    return [=](const Place& place) {
      std::vector<TableRow> rows = TableRows(demo_tbl);
      change(rows);
      WriteWholeFile((place.run / "HOSTILE.TBL").string(), TableText(rows));
    };
  };
  const std::vector<std::string> hostile = {"--issue-table", "HOSTILE.TBL"};
  std::vector<Case> cases = {
      {"70,000 rows", with_rows([](auto& rows) {
         std::vector<TableRow> many;
         for (int i = 0; i < 70000; ++i) many.push_back(TableRow{"R" + std::to_string(i), 0, 1, 0});
         rows.insert(rows.begin(), many.begin(), many.end());
       }),
       hostile},
      {"a Size past the end", with_rows([](auto& rows) { RowNamed(rows, "IMPRESUM.TXT").size = 1999662389; }),
       hostile},
      {"SEARCH.TXT not last", with_rows([](auto& rows) { RowNamed(rows, "SEARCH.TXT").offset = 0; }),
       hostile},
  };
  if (fs::exists(full_dat)) {
    for (const char* mode : {"", "NOXMS", "--xms-free 64"}) {
      std::vector<std::string> args;
      if (std::string(mode) == "NOXMS") args = {"NOXMS"};
      if (std::string(mode) == "--xms-free 64") args = {"--xms-free", "64"};
      cases.push_back({"the full-size data file with the demo table",
                       [=](const Place& place) {
                         fs::copy_file(full_dat, place.run / "VK#14.DAT",
                                       fs::copy_options::overwrite_existing);
                       },
                       args});
      args.insert(args.end(), {"--issue-table", full_tbl});
      cases.push_back({"the demo data file with the full-size table", [](const Place&) {}, args});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.args.empty() ? "" : " " + c.args[0]));
    const Place place("safety-dat");
    c.prepare(place);
    const Listing outside = place.Outside();
    const Listing folder = place.RunFolder();
    const vktest::ReaderRun run = place.Run(std::string(kToMenu) + kSession, c.args);
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find("Hiba a DAT file-ban!"), std::string::npos) << run.out;
    EXPECT_EQ(place.RunFolder(), folder);
    EXPECT_EQ(place.Outside(), outside);
    ExpectNoSanitizerReport(run);
  }
}

// A data file left longer by a disk-mode run that was killed after a search
// is still accepted, and cut back behind SEARCH.TXT.
TEST(ProofSafety, ADataFileLeftLongerByADiskModeRunIsCutBack) {
  const Place place("safety-killed");
  const IssueRow& search = DemoRows()["SEARCH.TXT"];
  std::string page = "Keres\x82s: ada\r\n" + std::string(5000, 'x');
  for (char& c : page) c = static_cast<char>(c ^ DemoRows().key);
  const std::string built = ReadWholeFile(vktest::BuildPath("VK#14.DAT"));
  WriteWholeFile((place.run / "VK#14.DAT").string(), built.substr(0, search.offset) + page);
  const vktest::ReaderRun run = place.Run(std::string(kToMenu) + kSession, {"NOXMS"});
  ExpectCleanEnd(run);
  const std::string after = place.Dat();
  // Every byte before the cut is the one found: the run wrote nothing.
  EXPECT_EQ(static_cast<int64_t>(after.size()), search.offset + 2);
  EXPECT_TRUE(after == built.substr(0, after.size())) << "the data file was written";
}

// Before: two readers shared one data file. Now the second one says so and
// ends touching nothing (not even SOUND.CFG with SETUP).
TEST(ProofSafety, ASecondReaderOfTheIssueTouchesNothing) {
  const Place place("safety-lock");
  const int fd = ::open((place.run / "VK#14.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  fs::permissions(place.run / "VK#14.DAT", fs::perms(0444));
  const Listing folder = place.RunFolder();
  const Listing outside = place.Outside();
  for (const char* args : {"", "SETUP", "KIMENT", "NOXMS"}) {
    SCOPED_TRACE(args);
    const vktest::ReaderRun run = place.Run(std::string(kToMenu) + kSession, {args});
    EXPECT_EQ(run.exit_code, 75);
    EXPECT_EQ(run.out, "A VORNIKAL #14 már nyitva van: ezt a számot egy másik olvasó használja.\n");
    EXPECT_EQ(place.RunFolder(), folder);
    EXPECT_EQ(place.Outside(), outside);
  }
  ::close(fd);
  // Once the first reader is gone the issue opens again.
  ExpectCleanEnd(place.Run(std::string(kToMenu) + kSession));

  // A reader of a data file it cannot write holds a shared lock: a reader
  // that would write ends, its file put back as it was; one that only reads
  // (here through a link to a system copy) goes along.
  const int shared = ::open((place.run / "VK#14.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(shared, LOCK_SH), 0);
  const Listing before_writer = place.RunFolder();
  const vktest::ReaderRun writer = place.Run(std::string(kToMenu) + kSession, {"NOXMS"});
  EXPECT_EQ(writer.exit_code, 75);
  EXPECT_NE(writer.out.find("A VORNIKAL #14 már nyitva van"), std::string::npos) << writer.out;
  EXPECT_EQ(place.RunFolder(), before_writer);
  ::close(shared);

  const fs::path system = place.outer / "system" / "VK#14.DAT";
  fs::create_directories(system.parent_path());
  fs::rename(place.run / "VK#14.DAT", system);
  fs::create_symlink(system, place.run / "VK#14.DAT");
  const std::string dat = ReadWholeFile(system.string());
  const int reader = ::open(system.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(reader, LOCK_SH), 0);
  ExpectCleanEnd(place.Run(std::string(kToMenu) + kSession, {"NOXMS"}));
  ::close(reader);
  EXPECT_EQ(ReadWholeFile(system.string()), dat);
}

// Two real readers: the first in a window of SDL's dummy video driver, which
// runs on the real clock until it is told to end; the second one, started
// while the first reads, ends at once and changes nothing.
TEST(ProofSafety, TwoReadersOnOneFolder) {
  for (const bool noxms : {false, true}) {
    SCOPED_TRACE(noxms ? "NOXMS" : "XMS copy");
    const Place place("safety-two");
    const std::string out_path = (place.outer / "first.out").string();
    const std::string dat = place.Dat();
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      ::chdir(place.run.c_str());
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      const std::string drive_c = place.drive_c.string();
      ::execl(VK14_BINARY, VK14_BINARY, "--drive-c", drive_c.c_str(), "--audio", "off", "NOANIM",
              noxms ? "NOXMS" : "NOSOUND", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The first reader holds the issue once its banner (NOXMS) or its XMS
    // line is out.
    bool started = false;
    for (int i = 0; i < 200 && !started; ++i) {
      ::usleep(50 * 1000);
      started = ReadWholeFile(out_path).find(noxms ? "VORNIKAL #14 *" : "Kész!") != std::string::npos;
    }
    int status = 0;
    if (!started || ::waitpid(first, &status, WNOHANG) != 0) {
      ::kill(first, SIGKILL);
      ::waitpid(first, &status, 0);
      GTEST_SKIP() << "no window of SDL's dummy driver: " << ReadWholeFile(out_path);
    }
    ::usleep(300 * 1000);
    const Listing folder = place.RunFolder();
    const vktest::ReaderRun second = place.Run(std::string(kToMenu) + kSession, {"SETUP"});
    EXPECT_EQ(second.exit_code, 75);
    EXPECT_EQ(second.out, "A VORNIKAL #14 már nyitva van: ezt a számot egy másik olvasó használja.\n");
    EXPECT_EQ(place.RunFolder(), folder);
    ::kill(first, SIGTERM);
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(out_path);
    EXPECT_EQ(vktest::FileSize((place.run / "VK#14.CFG").string()), 772u);
    // The issue as built is the same after a run in either mode.
    EXPECT_TRUE(place.Dat() == dat) << "the data file changed";
  }
}

// Before: a data file the user cannot write was "missing". Now it is read
// through the XMS copy; without one the generated pages are made in memory
// (and the line says only that: the bookmarks are saved, as the settings
// file shows).
// The data file here is a link to a system copy (never written through) or
// a file without write permission.
TEST(ProofSafety, AReadOnlyDataFileIsReadAndNeverWritten) {
  const std::string built = ReadWholeFile(vktest::BuildPath("VK#14.DAT"));
  const std::string kept_line =
      "A .DAT file csak olvasható: a találati és a könyvjelzőlap a memóriában készül.";
  // Search, export the results page, back to the menu, store and list a
  // bookmark.
  const std::string script =
      std::string(kToMenu) +
      "key k\ntext ada\nkey Enter\nwait 500\nkey F2\nwait 500\nkey Backspace\nwait 300\n"
      "key Alt+3\nkey `\nwait 300\n";
  // A mode-444 file of the user's own is made writable for the run, as the
  // read-only attribute is cleared; in XMS mode nothing is written to it.
  const std::pair<bool, bool> cases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& [linked, xms] : cases) {
    if (linked && vktest::ReaderSeesLinksAsFiles()) continue;
    SCOPED_TRACE(std::string(linked ? "link" : "mode 444") + (xms ? ", XMS" : ", NOXMS"));
    const Place place("safety-readonly");
    fs::path dat = place.run / "VK#14.DAT";
    if (linked) {
      fs::create_directories(place.outer / "system");
      fs::rename(dat, place.outer / "system" / "VK#14.DAT");
      fs::create_symlink(place.outer / "system" / "VK#14.DAT", dat);
      dat = place.outer / "system" / "VK#14.DAT";
    }
    fs::permissions(dat, fs::perms(0444));
    const Listing outside = place.Outside();
    const vktest::ReaderRun run =
        place.Run(script, xms ? std::vector<std::string>{} : std::vector<std::string>{"NOXMS"});
    ExpectCleanEnd(run);
    EXPECT_EQ(ReadWholeFile(dat.string()), built);
    EXPECT_EQ(fs::status(dat).permissions(), fs::perms(0444));
    EXPECT_EQ(run.out.find(kept_line) != std::string::npos, !xms) << run.out;
    if (linked) {
      EXPECT_TRUE(fs::is_symlink(place.run / "VK#14.DAT"));
      EXPECT_EQ(place.Outside(), outside);
    }
    // The results page was there to export, from the XMS copy or memory.
    EXPECT_NE(ReadWholeFile((place.run / "SEARCH.TXT").string()).find("tal\xA0lat"), std::string::npos);
    const std::string settings = ReadWholeFile((place.run / "VK#14.CFG").string());
    ASSERT_EQ(settings.size(), 772u);
    EXPECT_EQ(settings.substr(2 + 3 * 77, 11), "\x0A"
                                               "FOMENU.TXT");
  }
}

// Before: an unreadable data file was "missing". Now the message says what
// is wrong; a missing one names the folder looked in.
TEST(ProofSafety, AnUnreadableDataFileIsNotCalledMissing) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "mode 000");
    const Place place("safety-unreadable");
    const fs::path dat = place.run / "VK#14.DAT";
    if (folder) {
      fs::remove(dat);
      fs::create_directory(dat);
    } else {
      fs::permissions(dat, fs::perms::none);
    }
    const Listing listing = place.RunFolder();
    const vktest::ReaderRun run = place.Run(std::string(kToMenu));
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(run.out.find("HIBA: A .DAT file megvan, de nem olvasható!"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Hiányzik"), std::string::npos) << run.out;
    EXPECT_EQ(place.RunFolder(), listing);
    fs::permissions(dat, fs::perms::owner_all);
  }
}

// Before: a settings write under a file-size limit left VK#14.CFG at 0
// bytes. Now the old file stays as it was, with no temporary file left.
TEST(ProofSafety, AFailedSettingsWriteKeepsTheOldSettings) {
  const Place place("safety-ulimit");
  ExpectCleanEnd(place.Run(std::string(kToMenu) + "key Alt+1\nwait 200\n", {"NOANIM"}));
  const std::string saved = ReadWholeFile((place.run / "VK#14.CFG").string());
  ASSERT_EQ(saved.size(), 772u);
  const Listing folder = place.RunFolder();
  const vktest::ReaderRun run =
      place.Run(std::string(kToMenu) + "key PgDn\nkey Alt+2\nwait 200\n", {"NOANIM"}, "ulimit -f 0 &&");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(ReadWholeFile((place.run / "VK#14.CFG").string()), saved);
  EXPECT_EQ(place.RunFolder(), folder);
}

}  // namespace
