// The settings file: where it is read from and written to, its size rule.
#include <gtest/gtest.h>

#include <cstring>

#include "support/rig.h"
#include "graphics/palette.h"
#include "platform/dos.h"
#include "session/program_options.h"
#include "session/settings.h"

namespace {

using namespace vktest;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Dos().drive_c_root = (dir_.path() / "c").string();
    fs::create_directories(dir_.path() / "c");
  }
  // A record whose grey and first bookmark tell it apart.
  static std::vector<uint8_t> Record(uint8_t grey, size_t size = 772) {
    std::vector<uint8_t> bytes(800, 0);
    bytes[1] = grey;
    bytes[2] = 5;
    std::memcpy(&bytes[3], "1.TXT", 5);
    bytes.resize(size);
    return bytes;
  }
  fs::path C(const char* name) const { return dir_.path() / "c" / name; }

  // Declared before machine_, so the folder is made first and removed last.
  TempDir dir_;
  Machine machine_;
};

TEST_F(SettingsFile, FirstRunGivesDefaultsAndLeavesAFullRecord) {
  vk::ReadSettings();
  const auto& r = vk::Settings().Record;
  EXPECT_EQ(r.TextGrey, 180);
  EXPECT_EQ(vk::Palette().UiColours[0].r, 180);
  for (const auto& slot : r.Bookmarks) EXPECT_TRUE(vk::SlotEmpty(slot));
  // Slot 9 starts at 2 + 9 * 77 = 695 and its 77 bytes end at 772, exactly the file size, so a
  // wrong slot size or count would show here.
  vk::SetSlot(vk::Settings().Record.Bookmarks[9], "14-01-02.TXT", "Title", 0x1234, 4);
  vk::WriteSettings();
  const auto bytes = ReadBytes("VK#14.CFG");
  ASSERT_EQ(bytes.size(), 772u);
  const uint8_t* slot9 = &bytes[2 + 9 * 77];
  EXPECT_EQ(slot9[0], 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot9 + 1), 12), "14-01-02.TXT");
  // The title's length byte follows the 12-character name field; the page at 74 is stored low byte
  // first.
  EXPECT_EQ(slot9[13], 5);
  EXPECT_EQ(slot9[74], 0x34);
  EXPECT_EQ(slot9[75], 0x12);
  EXPECT_EQ(slot9[76], 4);
}

TEST_F(SettingsFile, SizeDecidesBetweenRecordAndDefaults) {
  // One byte short gives the defaults, while surplus bytes are accepted. The empty file comes
  // after a good one, so the 77 already loaded must be replaced by 180.
  const std::pair<size_t, int> cases[] = {{771, 180}, {772, 77}, {800, 77}, {0, 180}};
  for (auto [size, grey] : cases) {
    WriteBytes("VK#14.CFG", Record(77, size));
    vk::ReadSettings();
    EXPECT_EQ(vk::Settings().Record.TextGrey, grey) << size;
    EXPECT_EQ(vk::Palette().UiColours[0].g, grey) << size;
  }
}

TEST_F(SettingsFile, DriveCFileIsPreferredForReadingAndWriting) {
  WriteBytes("VK#14.CFG", Record(10));
  WriteBytes(C("VK#14.CFG"), Record(20));
  fs::permissions(C("VK#14.CFG"), fs::perms::owner_write, fs::perm_options::remove);  // read-only
  vk::ReadSettings();
  EXPECT_EQ(vk::Settings().Record.TextGrey, 20);
  // Reading must leave the read-only mark alone; the test itself lifts it before writing.
  EXPECT_EQ(fs::status(C("VK#14.CFG")).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(C("VK#14.CFG"), fs::perms::owner_write, fs::perm_options::add);
  vk::Settings().Record.TextGrey = 21;
  vk::WriteSettings();
  EXPECT_EQ(ReadBytes(C("VK#14.CFG"))[1], 21);
  EXPECT_EQ(ReadBytes("VK#14.CFG")[1], 10);
}

TEST_F(SettingsFile, UnwritableDirectoryGoesToTheFallbackAndIsReadBackFromIt) {
  // Needed first, since a write without an earlier read leaves no file.
  vk::ReadSettings();
  vk::Settings().Record.TextGrey = 99;
  // This stops new files directly in the folder, but "c" below it has its own permissions, so the
  // fallback can still be created there.
  fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::remove);
  vk::WriteSettings();
  ASSERT_EQ(ReadBytes(C("VK#14/VK#14.CFG")).size(), 772u);
  EXPECT_FALSE(fs::exists("VK#14.CFG"));

  // The next run finds it there and keeps it there.
  vk::ResetSettingsState();
  // The reset dropped the 99 from memory, so it can only come back from the fallback file.
  vk::ReadSettings();
  EXPECT_EQ(vk::Settings().Record.TextGrey, 99);
  vk::Settings().Record.TextGrey = 98;
  vk::WriteSettings();
  EXPECT_EQ(ReadBytes(C("VK#14/VK#14.CFG"))[1], 98);

  // A file in the current directory wins over the fallback place.
  fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
  // The fallback still holds 98, so a grey of 30 proves which file was read.
  WriteBytes("VK#14.CFG", Record(30));
  vk::ReadSettings();
  EXPECT_EQ(vk::Settings().Record.TextGrey, 30);
}

// Before: a write that failed after the file was created (a full medium)
// was silent and the fallback place was never tried, so the session's
// bookmarks were lost. Now any failed step goes to the fallback, an old file
// keeps its bytes, and a fallback that fails too is said in one line.
TEST_F(SettingsFile, AFailedWriteOrCloseGoesToTheFallback) {
  for (const pc::DosOp op : {pc::DosOp::kWrite, pc::DosOp::kClose}) {
    for (const bool old_file : {false, true}) {
      SCOPED_TRACE(std::string(op == pc::DosOp::kWrite ? "write" : "close") + (old_file ? ", old file" : ""));
      fs::remove_all(dir_.path() / "c" / "VK#14");
      fs::remove("VK#14.CFG");
      if (old_file) WriteBytes("VK#14.CFG", Record(10));
      vk::ResetSettingsState();
      vk::ReadSettings();
      vk::Settings().Record.TextGrey = 44;
      // The medium of the current folder is full.
      pc::Dos().fault = [&](pc::DosOp o, std::string_view path) {
        return o == op && path.find("/c/") == std::string_view::npos ? pc::kDosWriteFault : 0;
      };
      vk::WriteSettings();
      pc::Dos().fault = nullptr;
      EXPECT_EQ(ReadBytes(C("VK#14/VK#14.CFG")).size(), 772u);
      EXPECT_EQ(ReadBytes(C("VK#14/VK#14.CFG"))[1], 44);
      if (old_file) {
        EXPECT_EQ(ReadBytes("VK#14.CFG"), Record(10));
      } else {
        EXPECT_FALSE(fs::exists("VK#14.CFG"));
      }
      for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".vk14-new-", 0), std::string::npos) << entry.path();
      }
    }
  }
  // Both places full: one console line names the fallback and the error.
  vk::ResetSettingsState();
  vk::ReadSettings();
  pc::Dos().fault = [](pc::DosOp o, std::string_view) { return o == pc::DosOp::kWrite ? pc::kDosWriteFault : 0; };
  vk::WriteSettings();
  pc::Dos().fault = nullptr;
  EXPECT_NE(machine_.console().find("A beállítások nem menthetők: C:\\VK#14\\VK#14.CFG (DOS hibakód: 29)"),
            std::string::npos)
      << machine_.console();
}

TEST_F(SettingsFile, NothingIsWrittenWhenTheFileWasNeverRead) {
  vk::WriteSettings();
  EXPECT_FALSE(fs::exists("VK#14.CFG"));
}

// Two readers of one settings file: what the other wrote while this run
// went on is kept, except where this run changed the same value.
TEST_F(SettingsFile, ASaveKeepsWhatAnotherRunWroteMeanwhile) {
  struct Case {
    const char* what;
    bool file_at_start;
    bool other_writes;     // the other run saves slot 3, slot 5 and grey 60
    bool ours_changes_5;   // this run sets slot 5 and grey 70
    const char* slot5;     // expected afterwards ("" empty)
    const char* slot3;
    const char* slot9;     // set by this run in every case
    uint8_t grey;
  };
  const Case cases[] = {
      {"other wrote other slots", true, true, false, "OTHER5.TXT", "OTHER3.TXT", "OURS9.TXT", 60},
      {"both changed slot 5: ours saves last", true, true, true, "OURS5.TXT", "OTHER3.TXT", "OURS9.TXT", 70},
      {"no file at start", false, true, false, "OTHER5.TXT", "OTHER3.TXT", "OURS9.TXT", 60},
      {"nobody else wrote", true, false, true, "OURS5.TXT", "", "OURS9.TXT", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("VK#14.CFG");
    if (c.file_at_start) WriteBytes("VK#14.CFG", std::vector<uint8_t>(772, 0));
    vk::ResetSettingsState();
    vk::ReadSettings();
    if (c.other_writes) {
      vk::SettingsRecord other{};
      other.TextGrey = 60;
      vk::SetSlot(other.Bookmarks[3], "OTHER3.TXT", "t", 1, 0);
      vk::SetSlot(other.Bookmarks[5], "OTHER5.TXT", "t", 1, 0);
      const auto* bytes = reinterpret_cast<const uint8_t*>(&other);
      WriteBytes("VK#14.CFG", std::vector<uint8_t>(bytes, bytes + sizeof other));
    }
    vk::SetSlot(vk::Settings().Record.Bookmarks[9], "OURS9.TXT", "t", 2, 0);
    if (c.ours_changes_5) {
      vk::SetSlot(vk::Settings().Record.Bookmarks[5], "OURS5.TXT", "t", 2, 0);
      vk::Settings().Record.TextGrey = 70;
    }
    vk::WriteSettings();
    const auto bytes = ReadBytes("VK#14.CFG");
    ASSERT_EQ(bytes.size(), 772u);
    vk::SettingsRecord saved;
    std::memcpy(&saved, bytes.data(), sizeof saved);
    EXPECT_EQ(vk::SlotName(saved.Bookmarks[5]), c.slot5);
    EXPECT_EQ(vk::SlotName(saved.Bookmarks[3]), c.slot3);
    EXPECT_EQ(vk::SlotName(saved.Bookmarks[9]), c.slot9);
    if (c.file_at_start || c.other_writes) {
      EXPECT_EQ(saved.TextGrey, c.grey);
    }
  }
}

// A second save of the same run (the session kept after an error, then the
// normal end) merges against what the first one wrote, not against the
// start: a slot the other run changed after the first save stays.
TEST_F(SettingsFile, ASecondSaveMergesAgainstTheFirst) {
  vk::ReadSettings();
  vk::SetSlot(vk::Settings().Record.Bookmarks[1], "OURS1.TXT", "t", 2, 0);
  vk::WriteSettings();
  vk::SettingsRecord other;
  std::memcpy(&other, ReadBytes("VK#14.CFG").data(), sizeof other);
  vk::SetSlot(other.Bookmarks[1], "OTHER1.TXT", "t", 1, 0);
  const auto* raw = reinterpret_cast<const uint8_t*>(&other);
  WriteBytes("VK#14.CFG", std::vector<uint8_t>(raw, raw + sizeof other));
  vk::WriteSettings();
  vk::SettingsRecord saved;
  std::memcpy(&saved, ReadBytes("VK#14.CFG").data(), sizeof saved);
  EXPECT_EQ(vk::SlotName(saved.Bookmarks[1]), "OTHER1.TXT");
}

// A save that cannot be made anywhere says so in the console and, the same
// line, in the window.
TEST_F(SettingsFile, AFailedSaveIsSaid) {
  vk::ReadSettings();
  pc::Dos().fault = [](pc::DosOp op, std::string_view path) {
    return op == pc::DosOp::kCreate && path.find("VK#14.CFG") != std::string_view::npos ? pc::kDosWriteFault : 0;
  };
  vk::WriteSettings();
  pc::Dos().fault = nullptr;
  const std::string line = "A be\u00e1ll\u00edt\u00e1sok nem menthet\u0151k: C:\\VK#14\\VK#14.CFG (DOS hibak\u00f3d: 29)";
  EXPECT_NE(machine_.console().find(line), std::string::npos) << machine_.console();
  ASSERT_EQ(machine_.host().notices().size(), 1u);
  EXPECT_EQ(machine_.host().notices()[0], line);
}

}  // namespace

// With the program option a web page sets, a change of the record reaches the
// file at once, and only a change does; without it the file waits for the
// way out, as under DOS.
TEST_F(SettingsFile, AChangeIsWrittenAtOnceOnlyWithTheProgramOption) {
  struct OptionsBack {
    ~OptionsBack() { vk::TheProgramOptions() = vk::ProgramOptions{}; }
  } back;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "written on change" : "written on the way out");
    fs::remove("VK#14.CFG");
    vk::ResetSettingsState();
    vk::TheProgramOptions().write_settings_on_change = on;
    vk::ReadSettings();
    vk::Settings().Record.TextGrey = 99;
    vk::SettingsChanged();
    EXPECT_EQ(fs::exists("VK#14.CFG"), on);
    if (!on) continue;
    EXPECT_EQ(ReadBytes("VK#14.CFG")[1], 99);
    // Nothing new: the file is not written again.
    fs::remove("VK#14.CFG");
    vk::SettingsChanged();
    EXPECT_FALSE(fs::exists("VK#14.CFG"));
  }
}
