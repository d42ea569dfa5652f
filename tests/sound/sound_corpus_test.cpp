// Modules nobody here made: the players identify them, they play, and the
// player test cases sound as their makers say they should. The not-M.K.
// files are refused and leave the music off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"

namespace {

namespace fs = std::filesystem;

class SoundCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_ = fs::path(VK14_CORPUS_DIR);
    if (!fs::exists(corpus_ / "mod")) GTEST_SKIP() << "no corpus at " << corpus_;
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("vk14_corpus_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    host::HeadlessOptions options;
    host_ = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host_, {});
    pc::Console().mirror_to_stdout = false;
    vk::InitSoundModule();
    // No SOUND.CFG here: configure the library as a confirmed dialog would.
    pc::SoundSetDefaults();
    pc::SoundCurrentConfig().device = pc::kDeviceSoundBlaster;
    pc::SoundCurrentConfig().output_mode = pc::kOutputStereo;
  }
  void TearDown() override {
    vk::CloseSound();
    pc::SoundResetLibrary();
    host_.reset();
    if (!old_dir_.empty()) fs::current_path(old_dir_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Plays a copy of a corpus file (from the scratch folder, by its name);
  // 'pad_to' zero bytes are added behind a file shorter than that.
  bool Play(const std::string& relative, size_t pad_to = 0) {
    const std::string name = fs::path(relative).filename().string();
    std::ifstream in(corpus_ / relative, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < pad_to) bytes.resize(pad_to, '\0');
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    vk::StopMusic();
    vk::Music().MusicLoaded = vk::PlayModuleFile(name);
    vk::Music().MusicVolume = 64;
    vk::SetMusicVolume(64);
    return vk::Music().MusicLoaded;
  }
  struct Rendered {
    double rms = 0, side_rms = 0;
  };
  static Rendered Render(double seconds) {
    const int frames = static_cast<int>(44100 * seconds);
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 512)
      pc::SoundMixForTest(s.data() + 2 * done, std::min(512, frames - done));
    double sum = 0, side = 0;
    for (size_t i = 0; i < s.size(); i += 2) {
      sum += static_cast<double>(s[i]) * s[i] + static_cast<double>(s[i + 1]) * s[i + 1];
      const double d = static_cast<double>(s[i]) - s[i + 1];
      side += d * d;
    }
    return {std::sqrt(sum / static_cast<double>(s.size())), std::sqrt(side / frames)};
  }
  static std::vector<std::string> Files(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(VK14_CORPUS_DIR) / folder))
      if (e.path().extension() == ext) out.push_back(folder + "/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path corpus_, old_dir_, dir_;
  std::unique_ptr<host::HeadlessHost> host_;
};

TEST_F(SoundCorpus, SongsAreIdentifiedAndPlay) {
  struct Folder {
    const char* path;
    const char* ext;
    int player;
  };
  int played = 0;
  for (const Folder& f : {Folder{"mod", ".mod", 1}, Folder{"s3m", ".s3m", 0}}) {
    for (const std::string& file : Files(f.path, f.ext)) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(Play(file));
      EXPECT_EQ(vk::Music().ChosenPlayer, f.player);
      EXPECT_GT(Render(8.0).rms, 300.0);
      ++played;
    }
  }
  EXPECT_GE(played, 8);
}

TEST_F(SoundCorpus, PlayerTestCasesSoundAsDescribed) {
  enum Expect { kSound, kSilent, kCentred };
  struct Case {
    const char* file;
    int player;
    Expect expect;
  };
  const Case cases[] = {
      {"mod/player-tests/PatternJump.mod", 1, kSound},
      {"mod/player-tests/TempoChange.mod", 1, kSound},
      {"mod/player-tests/ptoffset.mod", 1, kSound},
      {"s3m/player-tests/OxxMemory.s3m", 0, kSilent},            // "should stay silent"
      {"s3m/player-tests/VibratoTypeChange.s3m", 0, kSilent},    // "should remain silent"
      {"s3m/player-tests/RetrigAfterNoteCut.s3m", 0, kCentred},  // "Left = Right Channel"
      {"s3m/player-tests/AdlibZeroVolumeNote.s3m", 0, kSound},   // AdLib: "should hear two notes"
      {"s3m/player-tests/NOP.s3m", 0, kSound},                   // AdLib arpeggio
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!fs::exists(corpus_ / c.file)) continue;
    // Some are smaller than a module header: refused as they are, played
    // once padded (trailing zeros do not change an S3M).
    const bool small = fs::file_size(corpus_ / c.file) < pc::kModuleHeaderBytes;
    EXPECT_EQ(Play(c.file), !small);
    ASSERT_TRUE(Play(c.file, pc::kModuleHeaderBytes));
    EXPECT_EQ(vk::Music().ChosenPlayer, c.player);
    const Rendered r = Render(3.0);
    switch (c.expect) {
      // Silent means below -55 dBFS here (a trace of interpolation is
      // left where two channels cancel); the sounding ones are 20 dB above.
      case kSound: EXPECT_GT(r.rms, 300.0); break;
      case kSilent: EXPECT_LT(r.rms, 60.0); break;
      case kCentred:
        EXPECT_GT(r.rms, 300.0);
        EXPECT_LT(r.side_rms, r.rms * 0.02);
        break;
    }
  }
}

TEST_F(SoundCorpus, NotFourChannelModulesAreRefused) {
  for (const std::string& file : Files("mod/not-mk", ".mod")) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(Play("mod/freedroid_AnarchyMenu1.mod"));
    EXPECT_FALSE(Play(file));
    EXPECT_FALSE(pc::SoundInitialised());
  }
}

}  // namespace
