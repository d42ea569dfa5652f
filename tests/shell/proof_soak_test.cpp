// A long headless run of the demo issue driven by a seeded random script:
// keys of every command, typing, mouse moves, clicks and drags anywhere,
// pauses, and the window closed at the end; with the XMS copy and with the
// data file itself. VK14_SOAK_EVENTS sets the number of events (10000 by
// default; scripts/ci-soak-long.sh runs 100000), VK14_SOAK_SEED the seed.
#include <cstdlib>
#include <random>

#include "support/run.h"

namespace {

using namespace vktest;

uint32_t EnvNumber(const char* name, uint32_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) : fallback;
}

// The exit question's yes button: the soak never points there, and never
// types I, so that the run goes on until the window is closed.
bool InYesButton(int x, int y) { return x >= 350 && x <= 380 && y >= 210 && y <= 260; }

// Keys of every command of the viewer, its dialogs and the screens around
// it; no I or i.
const char* const kKeys[] = {
    "PgDn",  "PgUp",  "Up",    "Down",  "Left",  "Right", "Home",  "End",   "Enter", "Backspace",
    "Tab",   "Space", "F1",    "F2",    "F3",    "F4",    "F5",    "F10",   "Esc",   "?",
    "+",     "-",     "[",     "]",     "`",     "k",     "K",     "o",     "O",     "u",
    "U",     "f",     "F",     "n",     "N",     "0",     "1",     "2",     "3",     "4",
    "5",     "6",     "7",     "8",     "9",     "Alt+0", "Alt+1", "Alt+2", "Alt+3", "Alt+4",
    "Alt+5", "Alt+6", "Alt+7", "Alt+8", "Alt+9", "Alt+Q", "a",     "z",     "x",     "q"};
const char* const kWords[] = {"ada", "zene",  "hold", "bolygó", "őrség", "ütős", "VORNIKAL", "  ",  "123",
                              "#14", "árvíz", "Ő",    "kör",    "a",     "zz",   "999",      "$ff", "-5"};

struct Soak {
  std::string script;
  int events = 0;
};

Soak SoakScript(uint32_t seed, int events) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto point = [&](int& x, int& y) {
    do {
      x = pick(640);
      y = pick(480);
    } while (InYesButton(x, y));
  };
  Soak s;
  s.script = kToMenu;
  s.events = 3;
  int x = 0, y = 0;
  while (s.events < events) {
    const int r = pick(100);
    if (r < 42) {
      s.script += std::string("key ") + kKeys[pick(std::size(kKeys))] + "\n";
    } else if (r < 46) {
      int byte = 0;
      do byte = 1 + pick(255);
      while (byte == 'i' || byte == 'I');
      char line[16];
      std::snprintf(line, sizeof line, "key 0x%02X\n", byte);
      s.script += line;
    } else if (r < 54) {
      s.script += std::string("text ") + kWords[pick(std::size(kWords))] + "\n";
    } else if (r < 72) {
      point(x, y);
      s.script += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    } else if (r < 90) {
      point(x, y);
      s.script += "click " + std::to_string(x) + " " + std::to_string(y) + (pick(4) == 0 ? " right\n" : "\n");
    } else if (r < 95) {
      // A drag: press, move, release.
      point(x, y);
      s.script += "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\n";
      point(x, y);
      s.script += "move " + std::to_string(x) + " " + std::to_string(y) + "\nup left\n";
      s.events += 3;
    } else {
      s.script += "wait " + std::to_string(10 + pick(2000)) + "\n";
    }
    ++s.events;
  }
  // The last screen proves that the program was still reading input.
  s.script += "shot soak_end\nclose\n";
  ++s.events;
  return s;
}

class ProofSoak : public ::testing::TestWithParam<bool> {};

TEST_P(ProofSoak, RandomSessionEndsCleanAndLeavesTheFilesSound) {
  const bool xms = GetParam();
  const uint32_t seed = EnvNumber("VK14_SOAK_SEED", 1414);
  const Soak soak = SoakScript(seed + (xms ? 0 : 1), static_cast<int>(EnvNumber("VK14_SOAK_EVENTS", 10000)));
  const std::string dir = DemoFolder(xms ? "soak_xms" : "soak_disk");
  std::vector<std::string> args;
  if (!xms) args.push_back("NOXMS");
  // With the sound output open: module links, volume keys and fade-out run too.
  const vktest::ReaderRun run = RunDemo(dir, soak.script, args, true);
  RecordProperty("events", soak.events);
  ExpectCleanEnd(run);
  EXPECT_TRUE(vktest::FileExists(dir + "/soak_end.png")) << "the run ended before its last event";
  if (!xms) {
    EXPECT_EQ(run.out.find("XMS"), std::string::npos) << run.out;
  }

  const std::string built = vktest::ReadWholeFile(vktest::BuildPath("VK#14.DAT"));
  const std::string after = vktest::ReadWholeFile(dir + "/VK#14.DAT");
  // Searches and bookmark pages in either mode leave the issue as built.
  EXPECT_TRUE(after == built) << "the data file changed";

  // The settings file: one record whose bookmarks name entries of the issue.
  const std::string cfg = vktest::ReadWholeFile(dir + "/VK#14.CFG");
  ASSERT_EQ(cfg.size(), 772u);
  for (int slot = 0; slot < 10; ++slot) {
    const size_t at = 2 + 77 * static_cast<size_t>(slot);
    const auto name_length = static_cast<uint8_t>(cfg[at]);
    const auto title_length = static_cast<uint8_t>(cfg[at + 13]);
    EXPECT_LE(name_length, 12) << "slot " << slot;
    EXPECT_LE(title_length, 60) << "slot " << slot;
    if (name_length == 0 || name_length > 12) continue;
    const std::string name = cfg.substr(at + 1, name_length);
    bool known = false;
    for (const auto& row : DemoRows().rows) known = known || row.name == name;
    EXPECT_TRUE(known) << "slot " << slot << " names " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ProofSoak, ::testing::Values(true, false),
                         [](const auto& param_info) { return param_info.param ? "XmsCopy" : "DataFile"; });

}  // namespace
