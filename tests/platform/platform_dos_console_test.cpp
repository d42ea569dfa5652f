// DOS files and the console mirror of the emulated PC.
#include <gtest/gtest.h>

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

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::BootMachine(host_, {});
    dir_ = vktest::MakeTempDir("dos");
    pc::Dos().drive_c_root = dir_ + "/c";
    pc::Console().mirror_to_stdout = false;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    pc::DosCloseAll();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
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
  EXPECT_EQ(pc::DosHostPath("later.txt"), "LATER.TXT");
  EXPECT_FALSE(pc::DosExists("LATER.TXT"));

  // A folder made here and a mixed-case file inside it made elsewhere.
  ASSERT_EQ(pc::DosMkDir("sub"), pc::kDosOk);
  touch(dir_ + "/SUB/Inner.pcx");
  fs::last_write_time(dir_ + "/SUB", fs::last_write_time(dir_ + "/SUB") + std::chrono::seconds(2));
  EXPECT_EQ(pc::DosHostPath("Sub\\INNER.PCX"), "SUB/Inner.pcx");
  EXPECT_TRUE(pc::DosExists("SUB\\inner.PCX"));
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 5u);  // Vk#14.cfg, ART0..2.TXT and SUB; C: is not made yet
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
  fs::create_directory(dir_ + "/ro");
  fs::permissions(dir_ + "/ro", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  uint16_t h = 0;
  EXPECT_EQ(pc::DosCreate("RO\\X.TXT", h), pc::kDosAccessDenied);
  EXPECT_EQ(pc::DosMkDir("RO\\SUB"), pc::kDosAccessDenied);
  fs::permissions(dir_ + "/ro", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(DosTest, MemoryBlocks) {
  pc::Dos().free_memory_bytes = 30001;
  EXPECT_TRUE(pc::DosAllocate(30000));
  EXPECT_EQ(pc::DosLargestFreeBlock(), 1u);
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
  EXPECT_EQ(pc::Console().captured, "");
  pc::ConsoleGotoXY(x + 7, y);
  pc::ConsoleWriteLine("Done! ");
  EXPECT_EQ(pc::Console().captured, "Bar: [...  ] Done! \n");
  // The display shows code page 852: FBh reads u with double acute.
  pc::ConsoleWriteLine("billenty\xFB");
  EXPECT_EQ(pc::Console().captured.substr(pc::Console().captured.size() - 11), "billenty\xC5\xB1\n");
}

TEST_F(DosTest, ConsoleScrollsAndFlushesPendingRows) {
  for (int i = 0; i < 30; ++i) pc::ConsoleWriteLine("line " + std::to_string(i));
  pc::ConsoleWrite("tail");
  pc::ConsoleFlushMirror();
  const std::string& out = pc::Console().captured;
  EXPECT_EQ(out.find("line 0\nline 1\n"), 0u);
  EXPECT_NE(out.find("line 29\ntail\n"), std::string::npos);
  EXPECT_EQ(pc::Console().cells[24 * 80].ch, 't');
}

}  // namespace
