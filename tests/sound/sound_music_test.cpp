// The music layer and the sound library in process: a headless host whose
// audio output the test pulls itself, the issue's modules in a scratch
// folder that is the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "format/le.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "format/codepage.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/soundlib/soundlib.h"
#include "sound/music.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// SOUND.CFG for a device, 44100 Hz, the given output mode.
std::vector<uint8_t> Config(int16_t device, uint16_t rate = 44100, int16_t mode = pc::kOutputStereo) {
  const int16_t v[7] = {device, 4, 0x220, 5, 1, static_cast<int16_t>(rate), mode};
  std::vector<uint8_t> out;
  for (int16_t x : v) vk::Append16(out, static_cast<uint16_t>(x));
  return out;
}

class MusicRig : public ::testing::Test {
 protected:
  void Boot(bool audio = true, const std::string& script = "", std::vector<std::string> outputs = {}) {
    static int serial = 0;
    dir_ = fs::temp_directory_path() /
           ("vk14_music_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir_);
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* name : {"VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M"})
      fs::copy_file(fs::path(VK14_BUILD_DIR) / name, dir_ / name);
    host::HeadlessOptions options;
    std::string error;
    host::ParseScript(script, options.script, error);
    options.audio = audio;
    options.audio_outputs = std::move(outputs);
    host_ = std::make_unique<host::HeadlessHost>(options);
    pc::BootMachine(*host_, {});
    pc::Console().mirror_to_stdout = false;
    vk::InitSoundModule();
  }
  void TearDown() override {
    vk::CloseSound();
    pc::SoundResetLibrary();
    host_.reset();
    std::error_code ec;
    if (!old_dir_.empty()) fs::current_path(old_dir_, ec);
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Sound set up from a SOUND.CFG naming a real device, as at start-up.
  void StartSound(int16_t mode = pc::kOutputStereo, uint16_t rate = 44100) {
    WriteFile("SOUND.CFG", Config(pc::kDeviceSoundBlaster, rate, mode));
    vk::SetUpSound();
    ASSERT_TRUE(vk::Music().SoundEnabled);
  }
  bool Play(const std::string& name) {
    vk::StopMusic();
    vk::Music().MusicLoaded = vk::PlayModuleFile(name);
    vk::SetMusicVolume(vk::Music().MusicVolume);
    return vk::Music().MusicLoaded;
  }
  static std::vector<int16_t> Mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 512)
      pc::SoundMixForTest(out.data() + 2 * done, std::min(512, frames - done));
    return out;
  }
  static double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
  }

  fs::path dir_, old_dir_;
  std::unique_ptr<host::HeadlessHost> host_;
};

TEST_F(MusicRig, PlaysEachIssueModuleWithTheRightPlayer) {
  Boot();
  StartSound();
  vk::Music().MusicVolume = 63;
  struct Case {
    const char* name;
    int player;  // 0 S3M, 1 MOD
  };
  for (const Case& c : {Case{"VK#14_01.MOD", 1}, Case{"VK#14_02.MOD", 1}, Case{"VK#14_03.S3M", 0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Play(c.name));
    EXPECT_EQ(vk::Music().ChosenPlayer, c.player);
    EXPECT_EQ(pc::SoundOutputRateHz(), 44100);
    EXPECT_EQ(pc::SoundMasterVolume(), 63);
    EXPECT_GT(Rms(Mix(44100 * 3)), 1000.0);
  }
}

TEST_F(MusicRig, VolumeZeroKeepsTheModuleRunning) {
  Boot();
  StartSound();
  vk::Music().MusicVolume = 64;
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  const std::vector<int16_t> straight = Mix(44100 * 2);

  ASSERT_TRUE(Play("VK#14_01.MOD"));  // the same file again starts it from the top
  EXPECT_EQ(Mix(44100), std::vector<int16_t>(straight.begin(), straight.begin() + 2 * 44100));

  ASSERT_TRUE(Play("VK#14_01.MOD"));
  vk::SetMusicVolume(0);
  const std::vector<int16_t> silent = Mix(44100);
  EXPECT_EQ(Rms(silent), 0.0);
  EXPECT_TRUE(pc::SoundPlaying());
  vk::SetMusicVolume(vk::Music().MusicVolume);
  // The second second is the one the module reached meanwhile.
  EXPECT_EQ(Mix(44100), std::vector<int16_t>(straight.begin() + 2 * 44100, straight.end()));
}

// A host that applies the volume itself (the web page's worklet) gets the
// music at full volume whatever the program sets; the program still reads
// its own volume back.
TEST_F(MusicRig, HostThatAppliesTheVolumeGetsFullVolume) {
  Boot();
  StartSound();
  vk::Music().MusicVolume = 64;
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  const std::vector<int16_t> straight = Mix(44100);
  pc::SoundHostAppliesVolume(true);
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  vk::SetMusicVolume(10);
  EXPECT_EQ(Mix(44100), straight);
  EXPECT_EQ(pc::SoundMasterVolume(), 10);
  pc::SoundHostAppliesVolume(false);
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  vk::SetMusicVolume(10);
  EXPECT_LT(Rms(Mix(44100)), Rms(straight) / 4);
}

// The sound is mixed a second ahead, so the stream a device hears must not
// depend on how it asks for it, and what changes the music must not wait
// for that second to run out: a volume step lands in the next buffer, a
// new module starts at once.
TEST_F(MusicRig, MixedAheadSoundFollowsEveryChangeAtTheNextBuffer) {
  Boot();
  StartSound();
  vk::Music().MusicVolume = 64;
  ASSERT_TRUE(Play("VK#14_02.MOD"));
  const std::vector<int16_t> second = Mix(4096);
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  const std::vector<int16_t> straight = Mix(44100 * 3);

  ASSERT_TRUE(Play("VK#14_01.MOD"));
  std::vector<int16_t> pulled;
  for (int frames : {1, 7, 1856, 5000, 44101, 20000, 1856, 60000}) {
    std::vector<int16_t> buffer(2 * static_cast<size_t>(frames));
    pc::SoundMixForTest(buffer.data(), frames);
    pulled.insert(pulled.end(), buffer.begin(), buffer.end());
  }
  pulled.resize(straight.size());
  EXPECT_TRUE(pulled == straight) << "buffer sizes changed the stream";

  struct Step {
    int volume;
    const char* what;
  };
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  size_t at = 2 * 1856;
  Mix(1856);
  for (const Step& step : {Step{32, "half"}, Step{0, "silent"}, Step{64, "full again"}}) {
    SCOPED_TRACE(step.what);
    vk::SetMusicVolume(static_cast<uint8_t>(step.volume));
    const std::vector<int16_t> heard = Mix(1856);
    for (size_t i = 0; i < heard.size(); ++i)
      ASSERT_EQ(heard[i], static_cast<int16_t>(straight[at + i] * step.volume / 64)) << i;
    at += heard.size();
  }

  ASSERT_TRUE(Play("VK#14_02.MOD"));
  EXPECT_TRUE(Mix(4096) == second) << "the new module waited for the old one's mixed sound";
  vk::StopMusic();
  EXPECT_EQ(Rms(Mix(1856)), 0.0) << "stopped music went on from the mixed second";
}

TEST_F(MusicRig, RestartComesBackAtTheCurrentVolume) {
  Boot();
  StartSound();
  vk::Music().MusicVolume = 64;
  ASSERT_TRUE(Play("VK#14_02.MOD"));
  const std::vector<int16_t> full = Mix(2048);

  vk::Music().MusicVolume = 16;
  vk::SetMusicVolume(16);
  ASSERT_TRUE(Play("VK#14_02.MOD"));
  // From the very first buffer: no burst at full volume before the caller
  // sets the volume again.
  const std::vector<int16_t> quiet = Mix(2048);
  ASSERT_GT(Rms(full), 0.0);
  for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(quiet[i], full[i] * 16 / 64) << i;
}

TEST_F(MusicRig, MonoOutputAndTheGrantedRate) {
  Boot();
  StartSound(pc::kOutputMono, 22050);
  vk::Music().MusicVolume = 64;
  ASSERT_TRUE(Play("VK#14_03.S3M"));
  EXPECT_EQ(pc::SoundOutputRateHz(), 22050);
  const std::vector<int16_t> s = Mix(22050);
  EXPECT_GT(Rms(s), 500.0);
  for (size_t i = 0; i < s.size(); i += 2) ASSERT_EQ(s[i], s[i + 1]);
}

// Files our identify test refuses, or that are too short for a header:
// no music, nothing written, the library not even initialised.
TEST_F(MusicRig, NonModulesLeaveTheMusicOff) {
  Boot();
  StartSound();
  std::vector<uint8_t> mod = ReadFile("VK#14_01.MOD");
  std::vector<uint8_t> six = mod;
  std::memcpy(six.data() + 1080, "6CHN", 4);
  std::vector<uint8_t> xm(4000, 0);
  std::memcpy(xm.data(), "Extended Module: ", 17);
  WriteFile("SIX.MOD", six);
  WriteFile("XM.MOD", xm);
  WriteFile("SHORT.MOD", std::vector<uint8_t>(mod.begin(), mod.begin() + 1083));
  WriteFile("EMPTY.S3M", {});
  WriteFile("TEXT.MOD", std::vector<uint8_t>(3000, 'a'));
  const std::string before = pc::Console().captured;
  for (const char* name : {"MISSING.MOD", "SIX.MOD", "XM.MOD", "SHORT.MOD", "EMPTY.S3M", "TEXT.MOD"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play("VK#14_01.MOD"));
    EXPECT_FALSE(Play(name));
    EXPECT_FALSE(pc::SoundInitialised());
    EXPECT_FALSE(pc::SoundPlaying());
    vk::SetMusicVolume(30);  // with the music off the volume calls do nothing
  }
  EXPECT_EQ(pc::Console().captured, before);
  EXPECT_TRUE(Play("VK#14_01.MOD"));  // and a real module plays again afterwards
}

TEST_F(MusicRig, NoSoundSwitchTouchesNothing) {
  Boot();
  WriteFile("SOUND.CFG", {1, 2, 3});  // would be a fatal error if it were read
  vk::Music().SoundEnabled = false;
  vk::SetUpSound();  // no dialog either: the empty script would end the run
  EXPECT_FALSE(vk::PlayModuleFile("VK#14_01.MOD"));
  EXPECT_FALSE(pc::SoundInitialised());
}

TEST_F(MusicRig, NoSoundDeviceRunsSilent) {
  Boot();
  WriteFile("SOUND.CFG", Config(pc::kDeviceNoSound));
  vk::SetUpSound();
  EXPECT_FALSE(vk::Music().SoundEnabled);
  EXPECT_FALSE(vk::PlayModuleFile("VK#14_01.MOD"));
}

TEST_F(MusicRig, NoOutputDeviceIsNotAnError) {
  Boot(/*audio=*/false);
  StartSound();
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  EXPECT_TRUE(pc::SoundOutputSilent());
  ASSERT_TRUE(Play("VK#14_03.S3M"));
  const std::string& out = pc::Console().captured;
  const std::string notice = "Nincs hangkimenet, a zene kikapcsolva.";
  ASSERT_NE(out.find(notice), std::string::npos);
  EXPECT_EQ(out.find(notice), out.rfind(notice)) << "written once per run";
}

std::string ExitMessage(int expected_code, const std::function<void()>& action) {
  const size_t before = pc::Console().captured.size();
  try {
    action();
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, expected_code);
    return pc::Console().captured.substr(before);
  }
  ADD_FAILURE() << "the run did not end";
  return {};
}

TEST_F(MusicRig, LibraryErrorsEndTheRunWithExitCodeOne) {
  Boot();
  StartSound();
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  // The module's header cannot be read.
  pc::Dos().fault = [](pc::DosOp op, std::string_view path) {
    return op == pc::DosOp::kRead && path.find("VK#14_02") != std::string_view::npos ? pc::kDosReadFault : 0;
  };
  const std::string message = ExitMessage(1, [this] { Play("VK#14_02.MOD"); });
  pc::Dos().fault = nullptr;
  EXPECT_NE(message.find("MIDAS Error: Unable to read file"), std::string::npos) << message;
  EXPECT_FALSE(pc::SoundInitialised());
}

TEST_F(MusicRig, DamagedConfigurationIsRefusedByTheLibrary) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<uint8_t> bad_device = Config(9);
  for (const Case& c : {Case{{3, 0, 4, 0}, "MIDAS Error: Unexpected end of file"},
                        Case{bad_device, "MIDAS Error: Invalid configuration file"}}) {
    Boot();
    WriteFile("SOUND.CFG", c.bytes);
    // Loaded by the library itself, it ends the run; the program's set-up
    // never gets that far (it asks again).
    EXPECT_FALSE(pc::SoundConfigFileUsable("sound.cfg"));
    EXPECT_NE(ExitMessage(1, [] { pc::SoundLoadConfig("sound.cfg"); }).find(c.message), std::string::npos);
    TearDown();
  }
}

TEST_F(MusicRig, ModuleFileAttributesComeBack) {
  Boot();
  StartSound();
  ASSERT_EQ(pc::DosSetAttributes("VK#14_01.MOD", pc::kAttrReadOnly), pc::kDosOk);
  ASSERT_TRUE(Play("VK#14_01.MOD"));
  uint16_t attributes = 0;
  ASSERT_EQ(pc::DosGetAttributes("VK#14_01.MOD", attributes), pc::kDosOk);
  EXPECT_EQ(attributes & pc::kAttrReadOnly, pc::kAttrReadOnly);
}

// The text of one row of the text screen, as the display shows it.
std::string ScreenRow(int row) {
  std::string bytes;
  for (int x = 0; x < pc::kTextColumns; ++x)
    bytes.push_back(static_cast<char>(pc::Console().cells[row * 80 + x].ch));
  return vk::Utf8FromCp852(bytes);
}

std::string Screen() {
  std::string text;
  for (int y = 0; y < pc::kTextRows; ++y) text += ScreenRow(y) + "\n";
  return text;
}

TEST_F(MusicRig, TheDialogOffersEveryOutputAndKeepsItsName) {
  const std::string long_name =
      "USB fejhallgat\xC3\xB3 \xE2\x80\x94 a very long name that cannot fit in the box";
  const std::vector<std::string> outputs = {"Be\xC3\xA9p\xC3\xADtett hangk\xC3\xA1rtya", "HDMI 1", "HDMI 2",
                                            long_name, "A fifth output"};
  const struct {
    const char* keys;
    int device;
    std::string name;   // kept for the next run
    const char* shown;  // on the output line at the end
    bool scrolled;      // the list's first line is no longer the default
  } cases[] = {
      {"key Enter\n", 0, "", "< Be\xC3\xA9p\xC3\xADtett hangk\xC3\xA1rtya >", false},
      {"key Right\nkey Right\nkey Right\nkey Enter\n", 3, long_name, "< USB fejhallgat\xC3\xB3 ? a very long name",
       false},
      // Past four lines the list scrolls: the fifth output is there to choose,
      // and a device past the library's outputs is not (3 with its name).
      {"key Right\nkey Right\nkey Right\nkey Right\nkey Enter\n", 3, "A fifth output", "< A fifth output >", true},
      {"key Left\nkey Enter\n", 4, "", "< Nincs hang >", true},
      {"key Left\nkey Left\nkey Enter\n", 3, "A fifth output", "< A fifth output >", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Boot(true, c.keys, outputs);
    pc::SoundSetDefaults();
    ASSERT_EQ(pc::SoundConfigDialog(), 1);
    const std::string screen = Screen();
    EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Be\xC3\xA9p\xC3\xADtett") == std::string::npos, c.scrolled) << screen;
    EXPECT_NE(screen.find("Esc: kil\xC3\xA9p\xC3\xA9s"), std::string::npos);
    const pc::SoundConfig& config = pc::SoundCurrentConfig();
    EXPECT_EQ(config.device, c.device);
    EXPECT_EQ(config.mixing_rate, 44100);
    for (int16_t detected : {config.card_type, config.port, config.irq, config.dma}) EXPECT_EQ(detected, -1);
    EXPECT_EQ(config.output_mode, pc::kOutputAuto);
    ASSERT_EQ(pc::SoundSaveConfig("SOUND.CFG"), pc::kSoundOk);
    EXPECT_EQ(ReadFile("SOUND.CFG").size(), 14u);
    EXPECT_EQ(host_->SavedAudioOutput(), c.name);
    if (c.device < pc::kDeviceNoSound) {
      ASSERT_EQ(pc::SoundInit(), pc::kSoundOk);
      EXPECT_EQ(host_->opened_output(), c.name);
    }
    TearDown();
  }
}

// The next run: the output kept by name plays wherever it now stands in the
// list; when it is gone, the default plays and one console line says so. A
// SOUND.CFG from before names were kept still means the output's place.
TEST_F(MusicRig, TheNamedOutputPlaysOrTheDefaultWithANotice) {
  const std::string missing_line =
      "A v\u00e1lasztott hangkimenet nincs meg: USB_Fejhallgato - az alap\u00e9rtelmezett sz\u00f3l.";
  const struct {
    const char* what;
    std::vector<std::string> outputs;
    int16_t device;
    std::string saved;
    std::string opened;
    bool notice;
  } cases[] = {
      {"moved up a place", {"Default", "USB_Fejhallgato", "Bluetooth"}, 2, "USB_Fejhallgato", "USB_Fejhallgato",
       false},
      {"unplugged", {"Default", "HDMI", "Bluetooth"}, 2, "USB_Fejhallgato", "", true},
      {"no name kept: the place", {"Default", "HDMI", "USB_Fejhallgato"}, 2, "", "USB_Fejhallgato", false},
      {"the default", {"Default", "HDMI"}, 0, "USB_Fejhallgato", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Boot(true, "", c.outputs);
    host_->SaveAudioOutput(c.saved);
    WriteFile("SOUND.CFG", Config(c.device));
    ASSERT_EQ(pc::SoundLoadConfig("SOUND.CFG"), pc::kSoundOk);
    ASSERT_EQ(pc::SoundInit(), pc::kSoundOk);
    EXPECT_EQ(host_->opened_output(), c.opened);
    const std::string console = pc::Console().captured;
    EXPECT_EQ(console.find(missing_line) != std::string::npos, c.notice) << console;
    EXPECT_EQ(host_->notices(), c.notice ? std::vector<std::string>{missing_line} : std::vector<std::string>{});
    pc::SoundClose();
    ASSERT_EQ(pc::SoundInit(), pc::kSoundOk);  // a second opening says nothing more
    const std::string again = pc::Console().captured;
    EXPECT_EQ(again.find(missing_line), again.rfind(missing_line));
    TearDown();
  }
}

}  // namespace
