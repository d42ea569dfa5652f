// Whole runs of the reader over damaged files: the data file, its pictures
// and animations, the settings file, an unwritable folder and the modules.
// Each ends the way the program promises (a silent fallback, or its message
// and exit code), never with a crash, a hang or a sanitizer report.
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using namespace vktest;
using vktest::FileSize;
using vktest::ReadWholeFile;
using vktest::WriteWholeFile;

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

const std::string kFullSession = std::string(kToMenu) + kSession;

TEST(ProofDamaged, TruncatedOrRandomDataFileEndsNormally) {
  const std::string built = ReadWholeFile(vktest::BuildPath("VK#14.DAT"));
  struct Case {
    const char* what;
    std::string bytes;
    bool fits;  // long enough for the directory
  };
  const Case cases[] = {
      {"empty", "", false},
      {"first kilobyte", built.substr(0, 1024), false},
      {"first half", built.substr(0, built.size() / 2), false},
      {"random bytes", RandomBytes(built.size(), 14), true},
  };
  for (const auto& c : cases) {
    for (const bool xms : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (xms ? ", XMS copy" : ", data file"));
      const std::string dir = DemoFolder("damaged_dat");
      WriteWholeFile(dir + "/VK#14.DAT", c.bytes);
      std::vector<std::string> args;
      if (!xms) args.push_back("NOXMS");
      const vktest::ReaderRun run = RunDemo(dir, kFullSession, args);
      const std::string after = ReadWholeFile(dir + "/VK#14.DAT");
      if (!c.fits) {
        // Error 1 before anything is written: the file stays as it was.
        EXPECT_EQ(run.exit_code, 1) << run.out;
        EXPECT_NE(run.out.find("Hiba a DAT file-ban!"), std::string::npos) << run.out;
        EXPECT_EQ(after, c.bytes);
        continue;
      }
      ExpectCleanEnd(run);
      // Random bytes of the built length hold no search page left behind:
      // nothing is written or cut in either mode.
      EXPECT_TRUE(after == c.bytes) << "the data file changed";
    }
  }
}

TEST(ProofDamaged, PicturesAndAnimationsWhoseHeadersLie) {
  const IssueRows& rows = DemoRows();
  struct Patch {
    const char* entry;
    int64_t at;
    std::string bytes;
  };
  const std::string huge = Le16(0) + Le16(0) + Le16(0xFFFF) + Le16(0xFFFF);
  const std::vector<Patch> cases = {
      // PCX: extent of 65536 x 65536 pixels; a window whose left edge lies
      // right of its right edge; no bytes per line; four planes; 16 bits.
      {"ZKLOGO.PCX", 4, huge},
      {"MENUKEP.PCX", 4, Le16(0x8000) + Le16(0x8000) + Le16(1) + Le16(1)},
      {"MENUKEP.PCX", 66, Le16(0)},
      {"MENUKEP.PCX", 66, Le16(0xFFFF)},
      {"ANIMKEP.PCX", 65, std::string(1, 4)},
      {"ZKLOGO.PCX", 3, std::string(1, 16)},
      {"ZKLOGO.PCX", 2, std::string(1, 0)},
      // FLI: 65535 frames at the slowest speed; a first frame claiming 4 GB
      // and 65535 chunks; a first chunk of a size past the file's end.
      {"URHAJO1.FLI", 6, Le16(0xFFFF)},
      {"URHAJO1.FLI", 16, Le16(0xFFFF)},
      {"URHAJO1.FLI", 128, Le32(0xFFFFFFFF)},
      {"URHAJO1.FLI", 134, Le16(0xFFFF)},
      {"URHAJO1.FLI", 144, Le32(0x7FFFFFFF)},
      {"URHAJO1.FLI", 4, Le16(0x1234)},
  };
  for (const auto& p : cases) {
    SCOPED_TRACE(std::string(p.entry) + " at " + std::to_string(p.at));
    const std::string dir = DemoFolder("damaged_pictures");
    PatchEntry(dir + "/VK#14.DAT", rows[p.entry], p.at, p.bytes, rows.key);
    ExpectCleanEnd(RunDemo(dir, kFullSession));
  }
}

TEST(ProofDamaged, SettingsFileOfWrongSizes) {
  const std::string long_file = RandomBytes(10000, 3);
  struct Case {
    const char* what;
    std::string bytes;
    bool defaults;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"771 bytes", RandomBytes(771, 2), true},
      {"10000 bytes", long_file, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = DemoFolder("damaged_cfg");
    WriteWholeFile(dir + "/VK#14.CFG", c.bytes);
    // No animations: the record's first byte then stays as read.
    ExpectCleanEnd(RunDemo(dir, kFullSession, {"NOANIM"}));
    const std::string after = ReadWholeFile(dir + "/VK#14.CFG");
    ASSERT_EQ(after.size(), 772u);
    if (c.defaults) {
      EXPECT_EQ(static_cast<uint8_t>(after[1]), 180);
    } else {
      // The first record is used; the bookmark list of it was shown.
      EXPECT_EQ(after, c.bytes.substr(0, 772));
    }
  }
}

TEST(ProofDamaged, UnwritableFolder) {
  const std::string dir = DemoFolder("readonly_dir");
  ::chmod(dir.c_str(), 0555);
  // The settings go to drive C's fallback folder.
  ExpectCleanEnd(RunDemo(dir, kFullSession));
  EXPECT_FALSE(fs::exists(dir + "/VK#14.CFG"));
  EXPECT_EQ(FileSize(dir + "/drive_c/VK#14/VK#14.CFG"), 772u);
  // Exporting the article cannot create its file: one line says so and the
  // reading goes on; a bookmark stored after it reaches the settings.
  fs::remove_all(dir + "/drive_c/VK#14");
  const vktest::ReaderRun run =
      RunDemo(dir, std::string(kToMenu) +
                       "key Enter\nwait 200\nkey F2\nwait 500\nkey Alt+3\nwait 200\nkey Esc\nkey i\n");
  ::chmod(dir.c_str(), 0755);
  ExpectCleanEnd(run);
  EXPECT_NE(run.out.find("Mentés sikertelen: létrehozás - 1.TXT (DOS hibakód: 5)\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Kimentve"), std::string::npos) << run.out;
  const std::string settings = ReadWholeFile(dir + "/drive_c/VK#14/VK#14.CFG");
  ASSERT_EQ(settings.size(), 772u);
  EXPECT_EQ(settings.substr(2 + 3 * 77, 6), std::string("\x05"
                                                        "1.TXT"));
}

TEST(ProofDamaged, MissingOrForeignModules) {
  {
    SCOPED_TRACE("first module missing: silent, no music");
    const std::string dir = DemoFolder("no_module");
    fs::remove(dir + "/VK#14_01.MOD");
    const vktest::ReaderRun run = RunDemo(dir, kFullSession, {}, true);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  }
  {
    // Neither player knows it: the music stays off and the reading goes on.
    SCOPED_TRACE("first module of random bytes");
    const std::string dir = DemoFolder("bad_module");
    WriteWholeFile(dir + "/VK#14_01.MOD", RandomBytes(5000, 9));
    ExpectCleanEnd(RunDemo(dir, kFullSession, {}, true));
  }
  // A module whose signature is whole but whose sample table is garbage:
  // the player recognises it, the module library refuses it. The music
  // stays off (a silent WAV) and the reading goes on.
  auto damage = [](const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    bytes.replace(20, 950, RandomBytes(950, 1));
    WriteWholeFile(path, bytes);
  };
  auto silent = [](const std::string& wav, size_t from_byte) {
    const std::string bytes = ReadWholeFile(wav);
    if (bytes.size() <= from_byte) return false;
    return bytes.find_first_not_of('\0', from_byte) == std::string::npos;
  };
  {
    SCOPED_TRACE("first module refused by the library");
    const std::string dir = DemoFolder("refused_first_module");
    damage(dir + "/VK#14_01.MOD");
    const vktest::ReaderRun run = RunDemo(dir, kFullSession, {"--wav", "music.wav"}, true);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    EXPECT_TRUE(silent(dir + "/music.wav", 44));
  }
  {
    SCOPED_TRACE("module from the music list refused by the library");
    const std::string dir = DemoFolder("refused_listed_module");
    damage(dir + "/VK#14_02.MOD");
    const vktest::ReaderRun run = RunDemo(
        dir,
        std::string(kToMenu) + "key F4\nwait 300\nkey Down\nkey Enter\nwait 3000\nkey Esc\nwait 200\nkey i\n",
        {"--wav", "music.wav"}, true);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    // The first module played until the choice, nothing in the last two
    // seconds after it.
    const std::string wav = ReadWholeFile(dir + "/music.wav");
    EXPECT_FALSE(silent(dir + "/music.wav", 44));
    EXPECT_TRUE(silent(dir + "/music.wav", wav.size() - 44100 * 4 * 2));
  }
}

}  // namespace
