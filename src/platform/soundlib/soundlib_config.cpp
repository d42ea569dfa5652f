// Configuration: defaults, SOUND.CFG (seven little-endian signed 16-bit
// values) and the set-up dialog on the 80x25 text screen.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "format/codepage.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "platform/soundlib/soundlib_state.h"
#include "format/le.h"

namespace pc {

using soundlib::Fail;
using soundlib::Lib;

namespace {

constexpr std::array<int, 6> kRates = {11025, 16000, 22050, 32000, 44100, 48000};

int16_t GetLe16(const uint8_t* at) { return static_cast<int16_t>(vk::Get16(at)); }

SoundConfig Decode(const uint8_t* bytes) {
  SoundConfig c;
  int16_t* fields[] = {&c.device, &c.card_type, &c.port, &c.irq, &c.dma, &c.output_mode};
  const int offsets[] = {0, 2, 4, 6, 8, 12};
  for (int i = 0; i < 6; ++i) *fields[i] = GetLe16(bytes + offsets[i]);
  c.mixing_rate = static_cast<uint16_t>(GetLe16(bytes + 10));
  return c;
}

// Every value in the range the library knows: a device of its table, the
// hardware items detected (-1) or plausible for a PC card, a mixing rate
// an output can play and the output mode's four flag bits.
bool InRange(const SoundConfig& c) {
  return c.device >= -1 && c.device < kSoundDeviceCount && c.card_type >= -1 && c.card_type <= 15 &&
         c.port >= -1 && c.irq >= -1 && c.irq <= 15 && c.dma >= -1 && c.dma <= 7 && c.mixing_rate >= 4000 &&
         c.mixing_rate <= 48000 && c.output_mode >= 0 && c.output_mode <= 15;
}

}  // namespace

bool SoundConfigFileUsable(const char* name) {
  uint16_t handle = 0;
  if (name == nullptr || DosOpen(name, DosAccess::kRead, handle) != kDosOk) return false;
  uint8_t bytes[kSoundConfigBytes + 1] = {};
  uint32_t got = 0;
  const int read = DosRead(handle, bytes, sizeof bytes, got);
  DosClose(handle);
  return read == kDosOk && got == kSoundConfigBytes && InRange(Decode(bytes));
}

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
  const SoundConfig c = Decode(bytes);
  if (!InRange(c)) return Fail(kSoundInvalidConfig);
  Lib().config = c;
  return kSoundOk;
}

int SoundSaveConfig(const char* name) {
  if (name == nullptr) return Fail(kSoundInvalidArgument);
  const SoundConfig& c = Lib().config;
  uint8_t bytes[kSoundConfigBytes];
  const int16_t fields[] = {
      c.device, c.card_type, c.port, c.irq, c.dma, static_cast<int16_t>(c.mixing_rate), c.output_mode};
  for (int i = 0; i < 7; ++i) vk::Set16(bytes + 2 * i, static_cast<uint16_t>(fields[i]));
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
// Asks what a user of today can answer: which of the machine's sound
// outputs plays the music (the default output first, "Nincs hang" last) and
// the mixing rate. The output's place in the list is the device number (the
// first four outputs are devices 0..3, "Nincs hang" is device 4); the
// hardware items stay to be detected and the output mode automatic, as the
// defaults have them. Drawn straight into text memory in the display's code
// page 852 (it is not console output), keyboard only: Up/Down choose a
// line, Left/Right (or Space) change it, Enter confirms, Esc ends the
// program.

namespace {

constexpr int kLeft = 9, kTop = 7, kWidth = 62, kHeight = 12;
constexpr int kValueWidth = 38;
constexpr uint8_t kFrameAttr = 0x1F, kTextAttr = 0x1E, kChosenAttr = 0x70, kInfoAttr = 0x17;
constexpr int kOutputDevices = kDeviceNoSound;  // devices 0..3 are outputs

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

// A host's UTF-8 name in code page 852, '?' for what it lacks, cut to fit.
std::string DisplayName(const std::string& utf8, size_t width) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size() && out.size() < width) {
    const char32_t c = vk::DecodeUtf8(utf8, pos);
    char byte = '?';
    if (c >= 0x20 && c < 0x7F) {
      byte = static_cast<char>(c);
    } else {
      for (int b = 0x80; b < 0x100; ++b) {
        if (vk::kCp852ToUnicode[b] == c) byte = static_cast<char>(b);
      }
    }
    out.push_back(byte);
  }
  if (pos < utf8.size() && width > 3) out.replace(width - 3, 3, "...");
  return out;
}

struct Choice {
  std::vector<std::string> outputs;  // code page 852, at most four
  int entry = 0;                     // 0..outputs.size(): the last is "Nincs hang"
  int rate = 4;                      // index into kRates
  int line = 0;                      // 0 output, 1 rate
  int Entries() const { return static_cast<int>(outputs.size()) + 1; }
  bool NoSound() const { return entry == static_cast<int>(outputs.size()); }
};

void Draw(const Choice& c) {
  Put(kLeft, kTop, "\xC9" + std::string(kWidth - 2, '\xCD') + "\xBB", kFrameAttr);
  for (int y = kTop + 1; y < kTop + kHeight - 1; ++y)
    Put(kLeft, y, "\xBA" + std::string(kWidth - 2, ' ') + "\xBA", kFrameAttr);
  Put(kLeft, kTop + kHeight - 1, "\xC8" + std::string(kWidth - 2, '\xCD') + "\xBC", kFrameAttr);
  Put(kLeft + 23, kTop, " Hangbe\xA0ll\xA1t\xA0s ", kFrameAttr);

  const int x = kLeft + 3, value_x = kLeft + 17;
  auto line = [&](int row, const char* label, const std::string& value, int which) {
    Put(x, kTop + row, label, kTextAttr);
    const bool chosen = which == c.line;
    Put(value_x, kTop + row, Padded(chosen ? "< " + value + " >" : "  " + value, kValueWidth + 4),
        chosen ? kChosenAttr : kTextAttr);
  };
  const std::string output = c.NoSound() ? "Nincs hang" : c.outputs[static_cast<size_t>(c.entry)];
  line(2, "Hangkimenet", output, 0);
  const char* note = c.NoSound()    ? "(zene n\x82lk\x81l)"
                     : c.entry == 0 ? "(a rendszer alap\x82rtelmezett kimenete)"
                                    : "";
  Put(value_x + 2, kTop + 3, Padded(note, kValueWidth), kInfoAttr);
  line(5, "Mintav\x82tel", std::to_string(kRates[static_cast<size_t>(c.rate)]) + " Hz", 1);
  Put(x, kTop + 8,
      "\x18\x19 v\xA0laszt   \x1B\x1A m\xA2"
      "dos\xA1t   Enter: rendben   Esc: kil\x82p\x82s",
      kInfoAttr);
  MarkScreenChanged();
}

void Step(Choice& c, int delta) {
  auto wrap = [delta](int value, int count) { return ((value + delta) % count + count) % count; };
  if (c.line == 0)
    c.entry = wrap(c.entry, c.Entries());
  else
    c.rate = wrap(c.rate, static_cast<int>(kRates.size()));
}

// The line on standard output for whoever started the reader from a
// terminal: the question waits in the window, not there.
void AnnounceQuestion() {
  if (!Console().mirror_to_stdout) return;
  std::fputs("A hangbe\xC3\xA1ll\xC3\xADt\xC3\xA1s k\xC3\xA9rd\xC3\xA9se az ablakban v\xC3\xA1r "
             "(Enter: rendben, Esc: kil\xC3\xA9p\xC3\xA9s).\n",
             stdout);
  std::fflush(stdout);
}

}  // namespace

int SoundConfigDialog() {
  SoundConfig& config = Lib().config;
  Choice c;
  for (const std::string& name : TheHost().AudioOutputs()) {
    if (static_cast<int>(c.outputs.size()) == kOutputDevices) break;
    c.outputs.push_back(DisplayName(name, kValueWidth));
  }
  if (c.outputs.empty()) c.outputs.push_back("Alap\x82rtelmezett kimenet");
  if (config.device == kDeviceNoSound)
    c.entry = c.Entries() - 1;
  else if (config.device >= 0 && config.device < static_cast<int>(c.outputs.size()))
    c.entry = config.device;
  for (size_t i = 0; i < kRates.size(); ++i)
    if (kRates[i] == config.mixing_rate) c.rate = static_cast<int>(i);

  AnnounceQuestion();
  for (;;) {
    Draw(c);
    const uint8_t key = ReadKey();
    if (key == 27) return 0;
    if (key == 13) break;
    if (key == ' ') Step(c, 1);
    if (key != 0) continue;
    switch (ReadKey()) {
      case 0x48:                              // Up
      case 0x50: c.line = 1 - c.line; break;  // Down
      case 0x4B: Step(c, -1); break;          // Left
      case 0x4D: Step(c, 1); break;           // Right
      default: break;
    }
  }
  const SoundConfig defaults;
  config = defaults;
  config.device = static_cast<int16_t>(c.NoSound() ? kDeviceNoSound : c.entry);
  config.mixing_rate = static_cast<uint16_t>(kRates[static_cast<size_t>(c.rate)]);
  return 1;
}

}  // namespace pc
