// Configuration: defaults, SOUND.CFG (seven little-endian signed 16-bit
// values) and the set-up dialog on the 80x25 text screen.
#include <algorithm>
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

// The name of the output a configured device plays through: none for the
// default output (device 0, or a device left to detection) and No Sound;
// for devices 1..3 the name the host kept from the dialog, or, from a
// SOUND.CFG written before names were kept, the output at that place.
std::string ConfiguredOutputName(int16_t device) {
  if (device <= 0 || device >= kDeviceNoSound) return "";
  if (std::string saved = TheHost().SavedAudioOutput(); !saved.empty()) return saved;
  const std::vector<std::string> outputs = TheHost().AudioOutputs();
  return static_cast<size_t>(device) < outputs.size() ? outputs[static_cast<size_t>(device)] : "";
}

}  // namespace

namespace soundlib {

std::string OutputNameForText(const std::string& utf8, size_t width) {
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

}  // namespace soundlib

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
  Lib().output_name = ConfiguredOutputName(c.device);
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
  TheHost().SaveAudioOutput(c.device > 0 && c.device < kDeviceNoSound ? Lib().output_name : "");
  return kSoundOk;
}

// ---- The set-up dialog --------------------------------------------------
//
// Asks what a user of today can answer: which of the machine's sound
// outputs plays the music (the default output first, "Nincs hang" last) and
// the mixing rate. Every output is in the list, four lines of it shown at a
// time, scrolled as the choice moves. The device number is the output's
// place for the first four (devices 0..3; a later output is device 3 too),
// "Nincs hang" is device 4; the chosen output's name goes to the host,
// which keeps it beside SOUND.CFG, so the same output plays next time
// wherever it then stands in the list. The hardware items stay to be
// detected and the output mode automatic, as the defaults have them. Drawn
// straight into text memory in the display's code page 852 (it is not
// console output), keyboard only: Up/Down choose a line, Left/Right (or
// Space) change it, Enter confirms, Esc ends the program.

namespace {

constexpr int kLeft = 9, kTop = 6, kWidth = 62, kHeight = 14;
constexpr int kValueWidth = 38;
constexpr int kListRows = 4;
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

struct Choice {
  std::vector<std::string> names;    // UTF-8, as the host gave them
  std::vector<std::string> outputs;  // the same in code page 852, cut to fit
  int entry = 0;                     // 0..outputs.size(): the last is "Nincs hang"
  int first = 0;                     // the entry on the list's top line
  int rate = 4;                      // index into kRates
  int line = 0;                      // 0 output, 1 rate
  int Entries() const { return static_cast<int>(outputs.size()) + 1; }
  bool NoSound() const { return entry == static_cast<int>(outputs.size()); }
  void Scroll() {
    if (entry < first) first = entry;
    if (entry >= first + kListRows) first = entry - kListRows + 1;
  }
};

void Draw(const Choice& c) {
  Put(kLeft, kTop, "\xC9" + std::string(kWidth - 2, '\xCD') + "\xBB", kFrameAttr);
  for (int y = kTop + 1; y < kTop + kHeight - 1; ++y)
    Put(kLeft, y, "\xBA" + std::string(kWidth - 2, ' ') + "\xBA", kFrameAttr);
  Put(kLeft, kTop + kHeight - 1, "\xC8" + std::string(kWidth - 2, '\xCD') + "\xBC", kFrameAttr);
  Put(kLeft + 23, kTop, " Hangbe\xA0ll\xA1t\xA0s ", kFrameAttr);

  const int x = kLeft + 3, value_x = kLeft + 17;
  auto value = [&](int row, const std::string& text, bool chosen, bool active) {
    Put(value_x, kTop + row, Padded(chosen && active ? "< " + text + " >" : "  " + text, kValueWidth + 4),
        chosen ? kChosenAttr : kTextAttr);
  };
  Put(x, kTop + 2, "Hangkimenet", kTextAttr);
  for (int i = 0; i < kListRows; ++i) {
    const int e = c.first + i;
    if (e >= c.Entries()) {
      Put(value_x, kTop + 2 + i, std::string(kValueWidth + 4, ' '), kTextAttr);
      continue;
    }
    const std::string name = e == c.Entries() - 1 ? "Nincs hang" : c.outputs[static_cast<size_t>(e)];
    value(2 + i, name, e == c.entry, c.line == 0);
  }
  // Arrows beside the list when it goes on above or below.
  Put(value_x + kValueWidth + 5, kTop + 2, c.first > 0 ? "\x18" : " ", kInfoAttr);
  Put(value_x + kValueWidth + 5, kTop + 1 + kListRows, c.first + kListRows < c.Entries() ? "\x19" : " ",
      kInfoAttr);
  const char* note = c.NoSound()    ? "(zene n\x82lk\x81l)"
                     : c.entry == 0 ? "(a rendszer alap\x82rtelmezett kimenete)"
                                    : "";
  Put(value_x + 2, kTop + 2 + kListRows, Padded(note, kValueWidth), kInfoAttr);
  Put(x, kTop + 8, "Mintav\x82tel", kTextAttr);
  value(8, std::to_string(kRates[static_cast<size_t>(c.rate)]) + " Hz", c.line == 1, c.line == 1);
  Put(x, kTop + 11,
      "\x18\x19 v\xA0laszt   \x1B\x1A m\xA2"
      "dos\xA1t   Enter: rendben   Esc: kil\x82p\x82s",
      kInfoAttr);
  MarkScreenChanged();
}

void Step(Choice& c, int delta) {
  auto wrap = [delta](int value, int count) { return ((value + delta) % count + count) % count; };
  if (c.line == 0) {
    c.entry = wrap(c.entry, c.Entries());
    c.Scroll();
  } else {
    c.rate = wrap(c.rate, static_cast<int>(kRates.size()));
  }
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
  soundlib::LibraryState& lib = Lib();
  SoundConfig& config = lib.config;
  Choice c;
  c.names = TheHost().AudioOutputs();
  if (c.names.empty()) c.names.push_back("");
  for (const std::string& name : c.names)
    c.outputs.push_back(name.empty() ? "Alap\x82rtelmezett kimenet" : soundlib::OutputNameForText(name, kValueWidth));
  // The choice of the last set-up: its output by name, else by place.
  if (config.device == kDeviceNoSound) {
    c.entry = c.Entries() - 1;
  } else if (config.device > 0) {
    const std::string name = lib.output_name.empty() ? ConfiguredOutputName(config.device) : lib.output_name;
    for (size_t i = 1; i < c.names.size(); ++i)
      if (!name.empty() && c.names[i] == name) c.entry = static_cast<int>(i);
  }
  c.Scroll();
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
  config.device = static_cast<int16_t>(c.NoSound() ? kDeviceNoSound : std::min(c.entry, kDeviceNoSound - 1));
  lib.output_name = c.NoSound() || c.entry == 0 ? "" : c.names[static_cast<size_t>(c.entry)];
  config.mixing_rate = static_cast<uint16_t>(kRates[static_cast<size_t>(c.rate)]);
  return 1;
}

}  // namespace pc
