// The music through whole runs of the reader: SOUND.CFG and the set-up
// dialog, the switches, the first module, the fade-out heard in the WAV the
// headless host renders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "format/le.h"
#include "format/codepage.h"
#include "session/session.h"
#include "shell/shell.h"
#include "support/run.h"

namespace {

using namespace vktest;
namespace fs = std::filesystem;

const std::string kBanner = vk::Utf8FromCp852(vk::ConsoleBanner);
const std::string kCancelled = "Hangkártya-beállítás megszakítva...";

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

const std::string kSoundBlaster = Bytes({3, 0, 4, 0, 0x20, 2, 5, 0, 1, 0, 0x44, 0xAC, 8, 0});
const std::string kNoSound = Bytes({4, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x44, 0xAC, 8, 0});
// What the dialog saves: the output's place in the list (the default output
// is 0, "Nincs hang" 4), the rate, every other value at its default.
std::string Chosen(int device, int rate) {
  return Bytes({device, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, rate & 0xFF, rate >> 8, 0, 0});
}
const std::string kDefaultOutput = Chosen(0, 44100);
const std::string kQuestionLine =
    "A hangbe\xC3\xA1ll\xC3\xADt\xC3\xA1s k\xC3\xA9rd\xC3\xA9se az ablakban v\xC3\xA1r";

struct Outcome {
  std::string dir;
  ReaderRun result;
};

Outcome Start(const std::string& tag, const std::string& script, std::vector<std::string> args = {},
              const std::string& config = "") {
  Outcome r{PrepareDemoRun(tag), {}};
  if (!config.empty()) WriteWholeFile(r.dir + "/SOUND.CFG", config);
  args.insert(args.begin(), {"--wav", "music.wav", "--issue-table", "VK#14.TBL"});
  r.result = RunReader({r.dir, script, args});
  return r;
}
Outcome Again(const Outcome& before, const std::string& script, std::vector<std::string> args = {}) {
  Outcome r{before.dir, {}};
  std::remove((before.dir + "/music.wav").c_str());
  args.insert(args.begin(), {"--wav", "music.wav", "--issue-table", "VK#14.TBL"});
  r.result = RunReader({r.dir, script, args});
  return r;
}

std::string Config(const Outcome& r) {
  return FileExists(r.dir + "/SOUND.CFG") ? ReadWholeFile(r.dir + "/SOUND.CFG") : "(none)";
}

// Interleaved stereo samples of the rendered WAV (44-byte header).
std::vector<int16_t> WavAt(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<int16_t> out;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<int16_t>(vk::Get16(bytes, i)));
  return out;
}
std::vector<int16_t> Wav(const Outcome& r) { return WavAt(r.dir + "/music.wav"); }

double Rms(const std::vector<int16_t>& s, size_t from_frame, size_t frames) {
  double sum = 0;
  for (size_t i = 2 * from_frame; i < 2 * (from_frame + frames) && i < s.size(); ++i)
    sum += double(s[i]) * s[i];
  return std::sqrt(sum / (2.0 * static_cast<double>(frames)));
}

TEST(SoundRun, TheDialogSavesTheSevenValues) {
  struct Case {
    const char* keys;
    std::string saved;
  };
  // The headless machine has only its default output: the list is that and
  // "Nincs hang".
  const Case cases[] = {
      {"key Enter\n", kDefaultOutput},
      {"key Down\nkey Left\nkey Up\nkey Right\nkey Right\nkey Enter\n", Chosen(0, 32000)},
      {"key Right\nkey Enter\n", Chosen(4, 44100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Outcome r = Start("sound_dialog", std::string(c.keys) + "wait 3000\nclose\n");
    EXPECT_EQ(r.result.exit_code, 0) << r.result.out;
    EXPECT_EQ(Config(r), c.saved);
    // The dialog's end clears the screen and writes the banner again.
    EXPECT_EQ(Count(r.result.out, kBanner), 3) << r.result.out;  // + the quit screen
    // The terminal hears once that the window asks.
    EXPECT_EQ(Count(r.result.out, kQuestionLine), 1) << r.result.out;
  }
}

// Before: a folder that takes no SOUND.CFG ended every start at the
// question with "MIDAS Error: Unable to write file" and exit code 1. Now
// the music plays with the choice, one line says it was not kept, and the
// next start asks again.
TEST(SoundRun, AFolderThatTakesNoSoundCfgPlaysWithTheChoice) {
  const std::string not_kept =
      "A hangbeállítás nem maradt meg: a SOUND.CFG nem írható, most ezzel szól.";
  const std::string dir = PrepareDemoRun("sound_readonly");
  fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first start" : "second start");
    const std::string wav = dir + ".wav";
    const ReaderRun r = RunReader({dir, "key Enter\nwait 2000\nclose\n", {"--wav", wav}});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("MIDAS"), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, not_kept + "\n"), 1) << r.out;
    EXPECT_EQ(Count(r.out, kQuestionLine), 1) << r.out;
    EXPECT_FALSE(FileExists(dir + "/SOUND.CFG"));
    EXPECT_GT(Rms(WavAt(wav), 0, 44100), 1000.0) << "the music did not play";
    std::remove(wav.c_str());
  }
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
}

TEST(SoundRun, ASavedConfigurationIsUsedWithoutAsking) {
  const Outcome first = Start("sound_saved", "key Enter\nwait 2000\nclose\n");
  ASSERT_EQ(Config(first), kDefaultOutput);
  const Outcome second = Again(first, "wait 2000\nclose\n");
  EXPECT_EQ(second.result.exit_code, 0);
  EXPECT_EQ(Config(second), kDefaultOutput);
  EXPECT_EQ(Count(second.result.out, kQuestionLine), 0);
  EXPECT_EQ(Count(second.result.out, kBanner), 2) << second.result.out;  // start and quit screen
  EXPECT_GT(Rms(Wav(second), 0, 44100 * 2), 1000.0);
}

TEST(SoundRun, NoSoundIsRememberedAndSetupAsksAgain) {
  const Outcome silent = Start("sound_none", "wait 2000\nclose\n", {}, kNoSound);
  EXPECT_EQ(silent.result.exit_code, 0);
  EXPECT_FALSE(FileExists(silent.dir + "/music.wav")) << "the output was opened";
  EXPECT_EQ(Config(silent), kNoSound);

  // SETUP deleted the file: the dialog starts on the default output.
  const Outcome setup = Again(silent, "key Enter\nwait 2000\nclose\n", {"/setup"});
  EXPECT_EQ(setup.result.exit_code, 0);
  EXPECT_EQ(Config(setup), kDefaultOutput);
  EXPECT_TRUE(FileExists(setup.dir + "/music.wav"));
}

TEST(SoundRun, NoSoundSwitchUsesNeitherFileNorDialog) {
  const Outcome r = Start("sound_switch", "wait 2000\nclose\n", {"xnosoundx"}, Bytes({1}));
  EXPECT_EQ(r.result.exit_code, 0) << r.result.out;
  EXPECT_EQ(Config(r), Bytes({1}));  // a damaged file, never read
  EXPECT_FALSE(FileExists(r.dir + "/music.wav"));
  EXPECT_EQ(r.result.out.find("MIDAS"), std::string::npos);
}

TEST(SoundRun, CancelledDialogEndsWithZero) {
  const Outcome r = Start("sound_cancel", "key Esc\n");
  EXPECT_EQ(r.result.exit_code, 0);
  EXPECT_NE(r.result.out.find(kBanner + "\n\n" + kCancelled), std::string::npos) << r.result.out;
  EXPECT_EQ(Config(r), "(none)");
  EXPECT_FALSE(FileExists(r.dir + "/music.wav"));
}

TEST(SoundRun, ADamagedConfigurationAsksAgain) {
  // Too short, too long, a device past the table, a rate no output plays:
  // as if there were no file, the dialog asks and saves a good one.
  std::string long_file = kSoundBlaster + "x";
  std::string bad_rate = kSoundBlaster;
  bad_rate[10] = bad_rate[11] = 0;
  for (const std::string& bad : {Bytes({3, 0, 4}), long_file, Chosen(9, 44100), bad_rate}) {
    const Outcome r = Start("sound_damaged", "key Enter\nwait 2000\nclose\n", {}, bad);
    EXPECT_EQ(r.result.exit_code, 0) << r.result.out;
    EXPECT_EQ(r.result.out.find("MIDAS"), std::string::npos) << r.result.out;
    EXPECT_EQ(Config(r), kDefaultOutput);
    EXPECT_GT(Rms(Wav(r), 0, 44100), 1000.0);
  }
}

// A missing first module, or one that is no module, leaves the reader silent.
TEST(SoundRun, FirstModuleMissingOrNotAModule) {
  for (const char* content : {"", "This is no music.\n"}) {
    Outcome r{PrepareDemoRun("sound_nomod"), {}};
    WriteWholeFile(r.dir + "/SOUND.CFG", kSoundBlaster);
    std::remove((r.dir + "/VK#14_01.MOD").c_str());
    if (*content) WriteWholeFile(r.dir + "/VK#14_01.MOD", std::string(content) + std::string(2000, '.'));
    r.result = RunReader({r.dir, "wait 2000\nclose\n", {"--wav", "music.wav", "--issue-table", "VK#14.TBL"}});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_FALSE(FileExists(r.dir + "/music.wav"));
    EXPECT_EQ(r.result.out.find("Error"), std::string::npos) << r.result.out;
  }
}

TEST(SoundRun, MusicFadesOutAtTheEnd) {
  const Outcome r = Start("sound_fade", "wait 6000\nclose\n", {}, kSoundBlaster);
  ASSERT_EQ(r.result.exit_code, 0);
  const std::vector<int16_t> s = Wav(r);
  const size_t frames = s.size() / 2;
  ASSERT_GT(frames, 44100u * 6);
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767) << "clipping";
  EXPECT_GT(Rms(s, 0, frames), 800.0);  // the quiet intro included
  // The output ends with 63 steps of 10 ms from 63 down to 1.
  const size_t fade = 441 * 63;
  const double before = Rms(s, frames - fade - 44100 / 2, 44100 / 2);
  const double first_steps = Rms(s, frames - fade, 441 * 10);
  const double last_steps = Rms(s, frames - 441 * 10, 441 * 10);
  EXPECT_GT(first_steps, before * 0.4);
  EXPECT_LT(last_steps, before * 0.15);
  EXPECT_GT(last_steps, 0.0);  // volume 1 is still music, not silence
}

}  // namespace
