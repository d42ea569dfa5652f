// Without a display the window host opens no invisible window: the program
// finds no display adapter and ends with its error 5, and one line of the
// host's says what is missing; KIMENT, which draws nothing, runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

// Unsets variables for the life of the object.
class WithoutEnv {
 public:
  explicit WithoutEnv(std::vector<std::string> names) {
    for (const std::string& name : names) {
      const char* value = std::getenv(name.c_str());
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
  }
  ~WithoutEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(NoDisplay, EndsWithErrorFiveAndSaysWhatIsMissing) {
  const WithoutEnv env({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  const std::string dir = vktest::PrepareDemoRun("nodisplay");
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.headless = false;
  options.args = {"--drive-c", dir + "/drive_c", "NOSOUND", "NOANIM"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 5);
  // The program's own line, then ours naming what is missing and what
  // runs without it.
  EXPECT_EQ(run.out,
            "HIBA: Nem tal\u00e1ltam VESA SVGA-t (T\u00f6lts be egy drivert, pl. UNIVBE)\n"
            "vk14: nincs grafikus kijelz\u0151: sem a DISPLAY, sem a WAYLAND_DISPLAY nincs be\u00e1ll\u00edtva. "
            "A KIMENT kijelz\u0151 n\u00e9lk\u00fcl is fut (vk14 KIMENT), az olvas\u00e1shoz ablak kell.\n");
  EXPECT_EQ(run.err, "");
}

// KIMENT draws nothing: over ssh, without a display and without
// --headless, it exports as it does in a window.
TEST(NoDisplay, KimentRunsWithoutOne) {
  const WithoutEnv env({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  const std::string dir = vktest::PrepareDemoRun("nodisplay-kiment");
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.headless = false;
  options.args = {"--drive-c", dir + "/drive_c", "KIMENT"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("100%"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("HIBA"), std::string::npos) << run.out;
  EXPECT_TRUE(vktest::FileExists(dir + "/FOMENU.TXT"));
}

TEST(NoDisplay, AnOffscreenDriverOnlyWhenNamed) {
  // Named by the user, SDL's offscreen driver opens its window nobody sees,
  // and the reader runs in it; the end of this run is a closed window.
  const WithoutEnv env({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir = vktest::PrepareDemoRun("offscreen");
  vktest::ReaderOptions options;
  options.cwd = dir;
  options.headless = false;
  options.binary = std::string("/usr/bin/timeout");
  options.args = {"--preserve-status", "-s",      "TERM", "3",     VK14_BINARY, "--drive-c",
                  dir + "/drive_c",    "--audio", "off",  "NOANIM"};
  const vktest::ReaderRun run = vktest::RunReader(options);
  unsetenv("SDL_VIDEODRIVER");
  // SIGTERM ends the run as closing the window does: exit 0, quit screen.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("HIBA"), std::string::npos);
  EXPECT_NE(run.out.find("VORNIKAL #14 *"), std::string::npos);
}

}  // namespace
