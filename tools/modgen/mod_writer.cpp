// ProTracker module, four channels, signature "M.K.".
#include <cmath>
#include <stdexcept>
#include <string>

#include "song.h"

namespace modgen {

namespace {

// Amiga periods of C-1 .. B-3, finetune 0.
constexpr uint16_t kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                   428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                   214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Cuts or zero-pads to the fixed width, so the fields behind it keep their offsets; text that
// fills the width has no end mark.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Lengths arrive here in words of two bytes, so the limit is 65535 words or 131070 bytes.
void PutBe16(std::vector<uint8_t>& out, uint32_t v) {
  if (v > 0xFFFF) throw std::runtime_error("sample too long for a MOD");
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The period index of a note played with a sample: C-2 plays at 8287 Hz.
int PeriodIndex(const Sample& s, int midi) {
  // Rate differences become whole semitones: 16574 Hz is twice 8287 and gives 12. Note 60 with
  // root 60 then has index 24, period 214; at 8287 Hz it has index 12, period 428.
  int octave_shift = static_cast<int>(std::lround(12.0 * std::log2(s.rate_hz / 8287.0)));
  int index = 12 + (midi - s.root_midi) + octave_shift;
  if (index < 0 || index > 35) throw std::runtime_error("note out of the MOD range in " + s.name);
  return index;
}

struct ModEffect {
  uint8_t number = 0, param = 0;
};

ModEffect Translate(Fx fx, uint8_t param) {
  switch (fx) {
    case Fx::kNone: return {};
    case Fx::kArpeggio: return {0x0, param};
    case Fx::kVibrato: return {0x4, param};
    case Fx::kVolumeSlide: return {0xA, param};
    case Fx::kPatternBreak: return {0xD, 0};
    // Effect 0xF means speed below 32 and tempo from 32 up, so the clamps keep each value on its
    // own side.
    case Fx::kSetSpeed: return {0xF, static_cast<uint8_t>(std::min<int>(param, 31))};
    case Fx::kSetTempo: return {0xF, static_cast<uint8_t>(std::max<int>(param, 32))};
    case Fx::kNoteCut: return {0xE, static_cast<uint8_t>(0xC0 | (param & 0x0F))};
  }
  return {};
}

}  // namespace

// Sample headers stand near the start of the file and sample data at its end, so the bodies
// gathered in the first loop wait until the patterns are out.
std::vector<uint8_t> WriteMod(const Song& song) {
  if (song.channels != 4) throw std::runtime_error("a M.K. module has four channels");
  if (song.samples.size() > 31) throw std::runtime_error("too many samples");
  if (song.orders.empty() || song.orders.size() > 128) throw std::runtime_error("bad order list");

  std::vector<uint8_t> out;
  PutText(out, song.title, 20);
  std::vector<std::vector<int8_t>> bodies;
  for (size_t i = 0; i < 31; ++i) {
    if (i >= song.samples.size()) {
      PutText(out, "", 22);
      PutBe16(out, 0);
      out.push_back(0);
      out.push_back(0);
      PutBe16(out, 0);
      PutBe16(out, 1);
      continue;
    }
    const Sample& s = song.samples[i];
    std::vector<int8_t> body = s.data;
    if (body.size() % 2) body.push_back(0);
    // An unlooped sample gets a repeat of one word at its start, which players may go on repeating
    // after the end; zeroing those two bytes makes that silent.
    if (s.loop_length == 0 && body.size() >= 2) body[0] = body[1] = 0;
    if (s.loop_start % 2 || s.loop_length % 2) throw std::runtime_error("odd loop in " + s.name);
    PutText(out, s.name, 22);
    PutBe16(out, static_cast<uint32_t>(body.size() / 2));
    out.push_back(0);  // finetune
    out.push_back(s.volume);
    PutBe16(out, s.loop_length ? s.loop_start / 2 : 0);
    PutBe16(out, s.loop_length ? s.loop_length / 2 : 1);
    bodies.push_back(std::move(body));
  }
  out.push_back(static_cast<uint8_t>(song.orders.size()));
  out.push_back(127);
  int highest = 0;
  for (size_t i = 0; i < 128; ++i) {
    int o = i < song.orders.size() ? song.orders[i] : 0;
    highest = std::max(highest, o);
    out.push_back(static_cast<uint8_t>(o));
  }
  // The format stores no pattern count; players take the highest order plus one, so an order past
  // the list would make them read sample data as notes.
  if (highest >= static_cast<int>(song.patterns.size())) throw std::runtime_error("order past the patterns");
  for (char c : std::string("M.K.")) out.push_back(static_cast<uint8_t>(c));

  // Speed and tempo go into a free cell of the first row that plays.
  std::vector<Pattern> patterns = song.patterns;
  // This refers to the copy, so the caller's song stays as it was.
  Pattern& first = patterns[song.orders[0]];
  auto place = [&](Fx fx, uint8_t value) {
    for (int ch = 0; ch < 4; ++ch) {
      Cell& c = first.at(0, ch);
      if (c.fx == Fx::kNone && c.volume < 0 && c.note != kNoteOff) {
        c.fx = fx;
        c.param = value;
        return;
      }
    }
    throw std::runtime_error("no free cell for speed and tempo");
  };
  // 6 and 125 are the values a player starts with and need no command. When both differ, the first
  // call fills its cell and the second moves on to another channel.
  if (song.speed != 6) place(Fx::kSetSpeed, static_cast<uint8_t>(song.speed));
  if (song.tempo != 125) place(Fx::kSetTempo, static_cast<uint8_t>(song.tempo));

  for (const Pattern& p : patterns) {
    for (int row = 0; row < kRows; ++row) {
      for (int ch = 0; ch < 4; ++ch) {
        const Cell& c = p.at(row, ch);
        uint16_t period = 0;
        int instrument = 0;
        ModEffect e = Translate(c.fx, c.param);
        if (c.note >= 0) {
          if (c.instrument < 1 || c.instrument > static_cast<int>(song.samples.size()))
            throw std::runtime_error("note without a sample");
          period = kPeriods[PeriodIndex(song.samples[c.instrument - 1], c.note)];
          instrument = c.instrument;
        }
        // A MOD has no note-off, so it is written as volume 0. Volume is itself an effect here
        // (0xC), which is why the cell cannot hold another one.
        int volume = c.note == kNoteOff ? 0 : c.volume;
        if (volume >= 0) {
          if (c.fx != Fx::kNone) throw std::runtime_error("volume and effect in one MOD cell");
          e = {0xC, static_cast<uint8_t>(std::min(volume, 64))};
        }
        // The sample number is split around the period: sample 17 with period 428 (0x1AC) and
        // volume 34 gives 0x11, 0xAC, 0x1C, 0x22.
        out.push_back(static_cast<uint8_t>((instrument & 0xF0) | (period >> 8)));
        out.push_back(static_cast<uint8_t>(period & 0xFF));
        out.push_back(static_cast<uint8_t>(((instrument & 0x0F) << 4) | e.number));
        out.push_back(e.param);
      }
    }
  }
  for (const auto& body : bodies)
    for (int8_t v : body) out.push_back(static_cast<uint8_t>(v));
  return out;
}

}  // namespace modgen
