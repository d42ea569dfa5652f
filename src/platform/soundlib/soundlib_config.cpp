// Configuration: defaults, SOUND.CFG (seven little-endian signed 16-bit
// values) and the set-up dialog on the 80x25 text screen.
#include <array>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/vga.h"
#include "platform/soundlib/soundlib_state.h"
#include "format/le.h"

namespace pc {

using soundlib::Fail;
using soundlib::Lib;

namespace {

// What detection finds for each device: card type, port, IRQ, DMA.
struct Detected {
  const char* name;
  int16_t card_type, port, irq, dma;
};
constexpr std::array<Detected, kSoundDeviceCount> kDevices = {{
    {"Gravis UltraSound", 1, 0x240, 11, 5},
    {"Pro Audio Spectrum", 1, 0x388, 10, 5},
    {"Windows Sound System", 1, 0x530, 9, 1},
    {"Sound Blaster", 4, 0x220, 5, 1},
    {"No Sound", -1, -1, -1, -1},
}};

constexpr std::array<int, 6> kRates = {11025, 16000, 22050, 32000, 44100, 48000};
constexpr std::array<int16_t, 2> kModes = {kOutputStereo, kOutputMono};

int16_t GetLe16(const uint8_t* at) { return static_cast<int16_t>(le::Get16(at)); }

bool Plausible(const SoundConfig& c) {
  return c.device >= -1 && c.device < kSoundDeviceCount && c.mixing_rate >= 4000;
}

}  // namespace

void SoundSetDefaults() { Lib().config = SoundConfig{}; }

SoundConfig& SoundCurrentConfig() { return Lib().config; }

int SoundLoadConfig(const char* name) {
  if (name == nullptr) return Fail(kSoundInvalidArgument);
  uint16_t handle = 0;
  if (DosOpen(name, DosAccess::kRead, handle) != kDosOk) return Fail(kSoundFileOpen);
  uint8_t bytes[kSoundConfigBytes] = {};
  uint32_t got = 0;
  const int read = DosRead(handle, bytes, sizeof bytes, got);
  const int closed = DosClose(handle);
  if (read != kDosOk) return Fail(kSoundFileRead);
  if (got < sizeof bytes) return Fail(kSoundEndOfFile);
  if (closed != kDosOk) return Fail(kSoundFileClose);
  SoundConfig c;
  int16_t* fields[] = {&c.device, &c.card_type, &c.port, &c.irq, &c.dma, &c.output_mode};
  const int offsets[] = {0, 2, 4, 6, 8, 12};
  for (int i = 0; i < 6; ++i) *fields[i] = GetLe16(bytes + offsets[i]);
  c.mixing_rate = static_cast<uint16_t>(GetLe16(bytes + 10));
  if (!Plausible(c)) return Fail(kSoundInvalidConfig);
  Lib().config = c;
  return kSoundOk;
}

int SoundSaveConfig(const char* name) {
  if (name == nullptr) return Fail(kSoundInvalidArgument);
  const SoundConfig& c = Lib().config;
  uint8_t bytes[kSoundConfigBytes];
  const int16_t fields[] = {
      c.device, c.card_type, c.port, c.irq, c.dma, static_cast<int16_t>(c.mixing_rate), c.output_mode};
  for (int i = 0; i < 7; ++i) le::Set16(bytes + 2 * i, static_cast<uint16_t>(fields[i]));
  uint16_t handle = 0;
  if (DosCreate(name, handle) != kDosOk) return Fail(kSoundFileWrite);
  uint32_t written = 0;
  const int write = DosWrite(handle, bytes, sizeof bytes, written);
  const int closed = DosClose(handle);
  if (write != kDosOk || written != sizeof bytes) return Fail(kSoundFileWrite);
  if (closed != kDosOk) return Fail(kSoundFileClose);
  return kSoundOk;
}

// ---- The set-up dialog --------------------------------------------------
//
// Drawn straight into text memory (it is not console output), keyboard
// only: Up/Down choose a line, Left/Right (or Space) change it, Enter
// confirms, Esc cancels.

namespace {

constexpr int kLeft = 14, kTop = 6, kWidth = 52, kHeight = 14;
constexpr uint8_t kFrameAttr = 0x1F, kTextAttr = 0x1E, kChosenAttr = 0x70, kInfoAttr = 0x17;

void Put(int x, int y, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int cx = x + static_cast<int>(i);
    if (cx < 0 || cx >= kTextColumns || y < 0 || y >= kTextRows) continue;
    TextCell& cell = Console().cells[static_cast<size_t>(y * kTextColumns + cx)];
    cell.ch = static_cast<uint8_t>(text[i]);
    cell.attr = attr;
  }
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Hex(int value) {
  if (value < 0) return "-";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%Xh", value);
  return buffer;
}
std::string Dec(int value) { return value < 0 ? "-" : std::to_string(value); }

struct Choice {
  int device = kDeviceSoundBlaster;
  int rate = 4;  // index into kRates
  int mode = 0;  // index into kModes
  int line = 0;  // 0 device, 1 rate, 2 mode
};

void Draw(const Choice& c) {
  // Frame in code page 437 box characters.
  Put(kLeft, kTop, "\xC9" + std::string(kWidth - 2, '\xCD') + "\xBB", kFrameAttr);
  for (int y = kTop + 1; y < kTop + kHeight - 1; ++y)
    Put(kLeft, y, "\xBA" + std::string(kWidth - 2, ' ') + "\xBA", kFrameAttr);
  Put(kLeft, kTop + kHeight - 1, "\xC8" + std::string(kWidth - 2, '\xCD') + "\xBC", kFrameAttr);
  Put(kLeft + 16, kTop, " Sound Setup ", kFrameAttr);

  const Detected& d = kDevices[static_cast<size_t>(c.device)];
  const int x = kLeft + 3, value_x = kLeft + 19;
  auto line = [&](int row, const char* label, const std::string& value, int which) {
    Put(x, kTop + row, label, kTextAttr);
    const bool chosen = which == c.line;
    Put(value_x, kTop + row, Padded(chosen ? "< " + value + " >" : "  " + value, 28),
        chosen ? kChosenAttr : kTextAttr);
  };
  line(2, "Sound card", d.name, 0);
  Put(x, kTop + 4, "I/O port", kInfoAttr);
  Put(value_x + 2, kTop + 4, Padded(Hex(d.port), 8), kInfoAttr);
  Put(x, kTop + 5, "IRQ", kInfoAttr);
  Put(value_x + 2, kTop + 5, Padded(Dec(d.irq), 8), kInfoAttr);
  Put(x, kTop + 6, "DMA", kInfoAttr);
  Put(value_x + 2, kTop + 6, Padded(Dec(d.dma), 8), kInfoAttr);
  line(8, "Mixing rate", std::to_string(kRates[static_cast<size_t>(c.rate)]) + " Hz", 1);
  line(9, "Output mode", kModes[static_cast<size_t>(c.mode)] == kOutputMono ? "Mono" : "Stereo", 2);
  Put(x, kTop + 11, "\x18\x19 choose  \x1B\x1A change  Enter OK  Esc cancel", kInfoAttr);
  MarkScreenChanged();
}

void Step(Choice& c, int delta) {
  auto wrap = [delta](int value, int count) { return ((value + delta) % count + count) % count; };
  if (c.line == 0)
    c.device = wrap(c.device, kSoundDeviceCount);
  else if (c.line == 1)
    c.rate = wrap(c.rate, static_cast<int>(kRates.size()));
  else
    c.mode = wrap(c.mode, static_cast<int>(kModes.size()));
}

}  // namespace

int SoundConfigDialog() {
  SoundConfig& config = Lib().config;
  Choice c;
  if (config.device >= 0 && config.device < kSoundDeviceCount) c.device = config.device;
  for (size_t i = 0; i < kRates.size(); ++i)
    if (kRates[i] == config.mixing_rate) c.rate = static_cast<int>(i);
  if (config.output_mode == kOutputMono) c.mode = 1;

  for (;;) {
    Draw(c);
    const uint8_t key = ReadKey();
    if (key == 27) return 0;
    if (key == 13) break;
    if (key == ' ') Step(c, 1);
    if (key != 0) continue;
    switch (ReadKey()) {
      case 0x48: c.line = (c.line + 2) % 3; break;  // Up
      case 0x50: c.line = (c.line + 1) % 3; break;  // Down
      case 0x4B: Step(c, -1); break;                // Left
      case 0x4D: Step(c, 1); break;                 // Right
      default: break;
    }
  }
  const Detected& d = kDevices[static_cast<size_t>(c.device)];
  config.device = static_cast<int16_t>(c.device);
  config.card_type = d.card_type;
  config.port = d.port;
  config.irq = d.irq;
  config.dma = d.dma;
  config.mixing_rate = static_cast<uint16_t>(kRates[static_cast<size_t>(c.rate)]);
  config.output_mode = kModes[static_cast<size_t>(c.mode)];
  return 1;
}

}  // namespace pc
