// DOS files and the console mirror of the emulated PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// Checks the DOS file calls, memory blocks and console of the emulated PC against real files in a
// temporary folder. SetUp boots the machine, then makes that folder the current one and names its
// subfolder c as drive C, so plain names land in dir_ and C: names below dir_/c. The subfolder is
// only named there, not made. The current folder belongs to the whole process, so TearDown closes
// the handles and goes back to old_ before it deletes the folder.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::BootMachine(host_, {});
    dir_ = vktest::MakeTempDir("dos");
    pc::Dos().drive_c_root = dir_ + "/c";
    // The console tests read the mirrored text from captured instead.
    pc::Console().mirror_to_stdout = false;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    pc::DosCloseAll();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the machine booted on it
  // has its host for the whole test.
  host::HeadlessHost host_{host::HeadlessOptions{}};
  std::string dir_;
  fs::path old_;
};

TEST_F(DosTest, NamesMatchWithoutCaseAndNewFilesAreUpperCase) {
  uint16_t h = 0;
  ASSERT_EQ(pc::DosCreate("sound.cfg", h), pc::kDosOk);
  uint32_t n = 0;
  ASSERT_EQ(pc::DosWrite(h, "abc", 3, n), pc::kDosOk);
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  EXPECT_TRUE(fs::exists(dir_ + "/SOUND.CFG"));
  EXPECT_TRUE(pc::DosExists("Sound.Cfg"));
  ASSERT_EQ(pc::DosOpen("SOUND.cfg", pc::DosAccess::kRead, h), pc::kDosOk);
  char buffer[8] = {};
  ASSERT_EQ(pc::DosRead(h, buffer, 8, n), pc::kDosOk);
  // Asking for 8 bytes of a 3-byte file succeeds and reports the shorter count; the end of the
  // file is no error.
  EXPECT_EQ(n, 3u);
  pc::DosClose(h);
  EXPECT_EQ(pc::DosDelete("sound.cfg"), pc::kDosOk);
  EXPECT_FALSE(pc::DosExists("SOUND.CFG"));
  EXPECT_EQ(pc::DosDelete("SOUND.CFG"), pc::kDosFileNotFound);
}

// Names are looked up the quick way first (as given, then upper-cased) and
// through a remembered folder listing otherwise; the listing must follow
// changes made by this program and by others.
TEST_F(DosTest, MixedCaseNamesResolveAsTheFolderStandsNow) {
  auto touch = [](const std::string& path) { std::ofstream(path) << "x"; };
  touch(dir_ + "/Vk#14.cfg");
  // A plain name resolves relative to the current folder and takes the spelling found on disk. A
  // name without a match comes back in upper case, the form a new file would get.
  EXPECT_EQ(pc::DosHostPath("VK#14.CFG"), "Vk#14.cfg");
  EXPECT_EQ(pc::DosHostPath("vk#14.CFG"), "Vk#14.cfg");
  EXPECT_EQ(pc::DosHostPath("NEW.TXT"), "NEW.TXT");  // the listing is held now

  // Another program adds a file: the folder's time moves on (set here, as
  // the file system keeps it only to a few milliseconds), so it is found.
  touch(dir_ + "/later.Txt");
  fs::last_write_time(dir_, fs::last_write_time(dir_) + std::chrono::seconds(2));
  EXPECT_EQ(pc::DosHostPath("LATER.TXT"), "later.Txt");

  // Files this program creates and deletes, looked up in other cases.
  for (int i = 0; i < 3; ++i) {
    uint16_t h = 0;
    const std::string name = "art" + std::to_string(i) + ".txt";
    ASSERT_EQ(pc::DosCreate(name, h), pc::kDosOk);
    pc::DosClose(h);
    EXPECT_EQ(pc::DosHostPath("Art" + std::to_string(i) + ".TXT"), "ART" + std::to_string(i) + ".TXT");
  }
  EXPECT_EQ(pc::DosDelete("later.txt"), pc::kDosOk);
  // The delete above removed later.Txt through another spelling. The old spelling must be
  // forgotten with it, so the name now resolves like that of a new file.
  EXPECT_EQ(pc::DosHostPath("later.txt"), "LATER.TXT");
  EXPECT_FALSE(pc::DosExists("LATER.TXT"));

  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 4u);  // Vk#14.cfg and ART0..2.TXT; C: is not made yet

  // A folder made on drive C and a mixed-case file inside it made elsewhere.
  ASSERT_EQ(pc::DosMkDir("C:\\sub"), pc::kDosOk);
  // DosMkDir made the folder in upper case, and drive C's own folder along with it, hence c/SUB in
  // the host path.
  touch(dir_ + "/c/SUB/Inner.pcx");
  fs::last_write_time(dir_ + "/c/SUB", fs::last_write_time(dir_ + "/c/SUB") + std::chrono::seconds(2));
  EXPECT_EQ(pc::DosHostPath("C:\\Sub\\INNER.PCX"), dir_ + "/c/SUB/Inner.pcx");
  EXPECT_TRUE(pc::DosExists("C:\\SUB\\inner.PCX"));
}

TEST_F(DosTest, ReadOnlyAttributeIsTheWritePermission) {
  uint16_t h = 0;
  ASSERT_EQ(pc::DosCreate("VK#14.DAT", h), pc::kDosOk);
  pc::DosClose(h);
  ASSERT_EQ(pc::DosSetAttributes("VK#14.DAT", pc::kAttrReadOnly), pc::kDosOk);
  uint16_t attributes = 0;
  ASSERT_EQ(pc::DosGetAttributes("VK#14.DAT", attributes), pc::kDosOk);
  EXPECT_TRUE(attributes & pc::kAttrReadOnly);
  // Refused even when the tests run as root.
  EXPECT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kReadWrite, h), pc::kDosAccessDenied);
  // Creating over an existing file would replace its content, so the attribute blocks that as well
  // as opening for writing, while reading stays possible.
  EXPECT_EQ(pc::DosCreate("VK#14.DAT", h), pc::kDosAccessDenied);
  EXPECT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kRead, h), pc::kDosOk);
  pc::DosClose(h);
  ASSERT_EQ(pc::DosSetAttributes("VK#14.DAT", 0), pc::kDosOk);
  EXPECT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kReadWrite, h), pc::kDosOk);
  pc::DosClose(h);
}

TEST_F(DosTest, TruncateCutsAtTheCurrentPosition) {
  uint16_t h = 0;
  uint32_t n = 0;
  ASSERT_EQ(pc::DosCreate("F.BIN", h), pc::kDosOk);
  pc::DosWrite(h, "0123456789", 10, n);
  // The write left the position at 10; going back to 4 keeps "0123" and drops the other six bytes.
  pc::DosSeek(h, 4);
  ASSERT_EQ(pc::DosTruncate(h), pc::kDosOk);
  pc::DosClose(h);
  EXPECT_EQ(fs::file_size(dir_ + "/F.BIN"), 4u);
}

TEST_F(DosTest, DriveCMapsToItsFolder) {
  ASSERT_EQ(pc::DosMkDir("C:\\VK#14"), pc::kDosOk);
  EXPECT_NE(pc::DosMkDir("C:\\VK#14"), pc::kDosOk);  // exists already
  uint16_t h = 0;
  ASSERT_EQ(pc::DosCreate("C:\\VK#14\\VK#14.CFG", h), pc::kDosOk);
  pc::DosClose(h);
  EXPECT_TRUE(fs::exists(dir_ + "/c/VK#14/VK#14.CFG"));
  EXPECT_TRUE(pc::DosExists("c:\\vk#14\\vk#14.cfg"));
}

TEST_F(DosTest, UnwritableFolderRefusesNewFiles) {
  fs::create_directories(dir_ + "/c/ro");
  fs::permissions(dir_ + "/c/ro", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  uint16_t h = 0;
  // The folder on disk is ro and the name says RO, so the refusal also depends on finding the
  // folder without regard to case.
  EXPECT_EQ(pc::DosCreate("C:\\RO\\X.TXT", h), pc::kDosAccessDenied);
  EXPECT_EQ(pc::DosMkDir("C:\\RO\\SUB"), pc::kDosAccessDenied);
  fs::permissions(dir_ + "/c/ro", fs::perms::owner_write, fs::perm_options::add);
}

// Every file the program touches lies in the current folder or inside drive
// C's folder, whatever name it is given.
TEST_F(DosTest, NamesThatLeaveTheFolderAreRefused) {
  fs::create_directories(dir_ + "/c");
  const char* names[] = {"..\\E1.TXT",
                         "..\\..\\E2.TXT",
                         "C:\\..\\E3.TXT",
                         "C:..\\E4.TXT",
                         "\\..\\E5.TXT",
                         "../E6.TXT",
                         "SUB\\E7.TXT",
                         "D:\\E8.TXT",
                         "C:E9.TXT",
                         "\\E10.TXT",
                         "C:\\.\\E11.TXT",
                         "C:\\",
                         ".",
                         "..",
                         // Device names, which on Windows open a device.
                         "NUL",
                         "con.txt",
                         "C:\\COM1",
                         "C:\\LPT1\\E13.TXT",
                         ""};
  for (const std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(pc::DosNameAllowed(name));
    uint16_t h = 0;
    EXPECT_EQ(pc::DosCreate(name, h), pc::kDosPathNotFound);
    EXPECT_EQ(pc::DosOpen(name, pc::DosAccess::kRead, h), pc::kDosPathNotFound);
    EXPECT_EQ(pc::DosMkDir(name), pc::kDosPathNotFound);
    EXPECT_EQ(pc::DosSetAttributes(name, 0), pc::kDosPathNotFound);
    EXPECT_FALSE(pc::DosExists(name));
  }
  EXPECT_FALSE(pc::DosNameAllowed(std::string_view("E12\0.TXT", 8)));
  // Only the test's own folder and drive C are there; nothing was made.
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    found.push_back(entry.path().lexically_relative(dir_).string());
  }
  EXPECT_EQ(found, std::vector<std::string>{"c"});
  for (const char* name : {"E1.TXT", "E2.TXT", "E3.TXT", "E4.TXT", "E5.TXT", "E6.TXT"}) {
    EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / name)) << name;
  }
  for (const std::string_view name : {"VK#14.CFG", "c:\\VK#14\\VK#14.CFG", "C:\\A.TXT"}) {
    EXPECT_TRUE(pc::DosNameAllowed(name)) << name;
  }
}

TEST_F(DosTest, LinksAreNeverWrittenThrough) {
  const std::string outside = vktest::MakeTempDir("dos-outside");
  vktest::WriteWholeFile(outside + "/victim", "victim");
  fs::create_symlink(outside + "/victim", dir_ + "/LINK.TXT");
  // The target does not exist, so a create that followed this link would make a file outside.
  fs::create_symlink(outside + "/created", dir_ + "/DANGLING.TXT");
  fs::create_directories(dir_ + "/c");
  // Here the link is a folder on the way and the last part of the name is ordinary, so checking
  // the last part alone would not be enough.
  fs::create_directory_symlink(outside, dir_ + "/c/VK#14");
  uint16_t h = 0;
  for (const char* name :
       {"LINK.TXT", "link.txt", "DANGLING.TXT", "C:\\VK#14\\VK#14.CFG", "C:\\VK#14\\victim"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pc::DosCreate(name, h), pc::kDosAccessDenied);
    EXPECT_NE(pc::DosOpen(name, pc::DosAccess::kReadWrite, h), pc::kDosOk);
    // Changing permissions through a link would change its target, which is why the victim's write
    // permission is looked at below.
    EXPECT_NE(pc::DosSetAttributes(name, pc::kAttrReadOnly), pc::kDosOk);
  }
  EXPECT_NE(pc::DosMkDir("C:\\VK#14\\SUB"), pc::kDosOk);
  // Reading through a link is harmless.
  ASSERT_EQ(pc::DosOpen("LINK.TXT", pc::DosAccess::kRead, h), pc::kDosOk);
  pc::DosClose(h);
  EXPECT_EQ(vktest::ReadWholeFile(outside + "/victim"), "victim");
  EXPECT_EQ(fs::status(outside + "/victim").permissions() & fs::perms::owner_write, fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(outside + "/created"));
  // One entry, the victim, means that no file, folder or temporary was left on the far side of the
  // links.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  // TearDown deletes dir_ alone, and remove_all removes a link without following it, so this
  // folder has to go here.
  fs::remove_all(outside);
}

TEST_F(DosTest, ReplacingAFileKeepsTheOldOneUntilTheCloseSucceeds) {
  const auto names_in_folder = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  vktest::WriteWholeFile(dir_ + "/VK#14.CFG", "old");
  fs::permissions(dir_ + "/VK#14.CFG", fs::perms(0640));
  uint16_t h = 0;
  uint32_t n = 0;
  ASSERT_EQ(pc::DosCreate("VK#14.CFG", h), pc::kDosOk);
  ASSERT_EQ(pc::DosWrite(h, "new!", 4, n), pc::kDosOk);
  // New content goes elsewhere while the handle is open and takes over the name at the close,
  // together with the old file's permissions.
  EXPECT_EQ(vktest::ReadWholeFile(dir_ + "/VK#14.CFG"), "old");
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  EXPECT_EQ(vktest::ReadWholeFile(dir_ + "/VK#14.CFG"), "new!");
  EXPECT_EQ(fs::status(dir_ + "/VK#14.CFG").permissions(), fs::perms(0640));

  // A failed write, a failed close and a run that ends with the handle
  // open all keep the old content and leave no temporary file.
  for (const pc::DosOp failing : {pc::DosOp::kWrite, pc::DosOp::kClose, pc::DosOp::kOpen}) {
    // A nonzero result makes the chosen operation fail and 0 lets the others go on. kOpen stands
    // for the run that ends early: DosCreate still succeeds under it, and DosCloseAll then has to
    // drop the new content.
    pc::Dos().fault = [failing](pc::DosOp op, std::string_view) { return op == failing ? 29 : 0; };
    ASSERT_EQ(pc::DosCreate("VK#14.CFG", h), pc::kDosOk);
    pc::DosWrite(h, "lost", 4, n);
    if (failing == pc::DosOp::kOpen) {
      pc::DosCloseAll();
    } else {
      // After a failed write the close must fail too, or incomplete content would replace the old
      // file.
      EXPECT_NE(pc::DosClose(h), pc::kDosOk);
    }
    pc::Dos().fault = nullptr;
    EXPECT_EQ(vktest::ReadWholeFile(dir_ + "/VK#14.CFG"), "new!");
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{"VK#14.CFG"});
  }
}

// A host that keeps the files elsewhere hears of every file written whole
// (a new one, a replaced one, one rewritten in place) and of every delete,
// never of a read, a failed replacement or a run ended with the handle open;
// it is asked before a name is read, so that it can fetch it first.
TEST_F(DosTest, HostHearsOfWrittenFilesAndIsAskedBeforeReads) {
  std::vector<std::string> heard, asked;
  pc::Dos().changed = [&](const std::string& path, bool deleted) {
    heard.push_back((deleted ? "-" : "+") + fs::path(path).filename().string());
  };
  pc::Dos().before_read = [&](std::string_view name) {
    asked.emplace_back(name);
    if (name == "LATE.MOD") vktest::WriteWholeFile(dir_ + "/LATE.MOD", "mod");
  };
  uint16_t h = 0;
  uint32_t n = 0;
  ASSERT_EQ(pc::DosCreate("new.txt", h), pc::kDosOk);
  ASSERT_EQ(pc::DosWrite(h, "abc", 3, n), pc::kDosOk);
  EXPECT_TRUE(heard.empty());  // not before the close
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  ASSERT_EQ(pc::DosCreate("NEW.TXT", h), pc::kDosOk);  // a replacement
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  ASSERT_EQ(pc::DosOpen("NEW.TXT", pc::DosAccess::kReadWrite, h), pc::kDosOk);
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  ASSERT_EQ(pc::DosOpen("NEW.TXT", pc::DosAccess::kRead, h), pc::kDosOk);
  ASSERT_EQ(pc::DosClose(h), pc::kDosOk);
  pc::Dos().fault = [](pc::DosOp op, std::string_view) { return op == pc::DosOp::kWrite ? 29 : 0; };
  ASSERT_EQ(pc::DosCreate("NEW.TXT", h), pc::kDosOk);
  pc::DosWrite(h, "lost", 4, n);
  EXPECT_NE(pc::DosClose(h), pc::kDosOk);
  pc::Dos().fault = nullptr;
  ASSERT_EQ(pc::DosCreate("OPEN.TXT", h), pc::kDosOk);
  pc::DosCloseAll();
  ASSERT_EQ(pc::DosDelete("new.txt"), pc::kDosOk);
  EXPECT_EQ(heard, (std::vector<std::string>{"+NEW.TXT", "+NEW.TXT", "+NEW.TXT", "-NEW.TXT"}));

  EXPECT_TRUE(pc::DosExists("LATE.MOD"));
  EXPECT_EQ(pc::DosOpen("LATE.MOD", pc::DosAccess::kRead, h), pc::kDosOk);
  pc::DosClose(h);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "LATE.MOD"), 2);
  pc::Dos().changed = nullptr;
  pc::Dos().before_read = nullptr;
}

TEST_F(DosTest, SharedLocksGoTogetherAnExclusiveOneAlone) {
  vktest::WriteWholeFile(dir_ + "/VK#14.DAT", "data");
  uint16_t first = 0, second = 0;
  ASSERT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kRead, first), pc::kDosOk);
  ASSERT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kRead, second), pc::kDosOk);
  // Both handles are in one process and still exclude each other below, so a lock belongs to its
  // handle, not to the process.
  ASSERT_EQ(pc::DosLock(first, pc::DosLockMode::kShared), pc::kDosOk);
  EXPECT_EQ(pc::DosLock(second, pc::DosLockMode::kShared), pc::kDosOk);
  EXPECT_EQ(pc::DosLock(second, pc::DosLockMode::kExclusive), pc::kDosSharingViolation);
  pc::DosClose(second);
  // With the other handle closed, the holder of a shared lock can turn it into an exclusive one
  // without unlocking first.
  ASSERT_EQ(pc::DosLock(first, pc::DosLockMode::kExclusive), pc::kDosOk);
  ASSERT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kRead, second), pc::kDosOk);
  EXPECT_EQ(pc::DosLock(second, pc::DosLockMode::kShared), pc::kDosSharingViolation);
  pc::DosClose(first);
  EXPECT_EQ(pc::DosLock(second, pc::DosLockMode::kExclusive), pc::kDosOk);
  pc::DosClose(second);
}

TEST_F(DosTest, MemoryBlocks) {
  pc::Dos().free_memory_bytes = 30001;
  EXPECT_TRUE(pc::DosAllocate(30000));
  EXPECT_EQ(pc::DosLargestFreeBlock(), 1u);
  // Only 1 byte is left, so this fails, and it must take nothing: the release below brings the
  // count back to 30001.
  EXPECT_FALSE(pc::DosAllocate(30000));
  pc::DosRelease(30000);
  EXPECT_EQ(pc::DosLargestFreeBlock(), 30001u);
}

TEST_F(DosTest, ConsoleMirrorsEachRowOnceAsItFinallyStands) {
  // A progress bar: the cursor goes back and the dots fill the bracket.
  pc::ConsoleWrite("Bar: [");
  const int x = pc::ConsoleWhereX(), y = pc::ConsoleWhereY();
  pc::ConsoleWrite("     ]");
  pc::ConsoleGotoXY(x, y);
  pc::ConsoleWrite("...");
  // The cursor has not left the row yet, so nothing is mirrored; otherwise the half-drawn bar
  // would appear in the output.
  EXPECT_EQ(pc::Console().captured, "");
  // From x come five places for dots, the bracket and one blank, so "Done!" starts at x + 7.
  pc::ConsoleGotoXY(x + 7, y);
  pc::ConsoleWriteLine("Done! ");
  EXPECT_EQ(pc::Console().captured, "Bar: [...  ] Done! \n");
  // The display shows code page 852: FBh reads u with double acute.
  pc::ConsoleWriteLine("billenty\xFB");
  // The last 11 bytes are eight letters, two bytes of UTF-8 for the accented one and the newline.
  EXPECT_EQ(pc::Console().captured.substr(pc::Console().captured.size() - 11), "billenty\xC5\xB1\n");
}

TEST_F(DosTest, ConsoleScrollsAndFlushesPendingRows) {
  for (int i = 0; i < 30; ++i) pc::ConsoleWriteLine("line " + std::to_string(i));
  pc::ConsoleWrite("tail");
  // "tail" has no line end, so it stays pending until the flush, which adds the newline.
  pc::ConsoleFlushMirror();
  const std::string& out = pc::Console().captured;
  EXPECT_EQ(out.find("line 0\nline 1\n"), 0u);
  EXPECT_NE(out.find("line 29\ntail\n"), std::string::npos);
  // Scrolling keeps the cursor on the bottom row, number 24 counted from 0, so "tail" starts in
  // that row's first cell.
  EXPECT_EQ(pc::Console().cells[24 * 80].ch, 't');
}

}  // namespace
