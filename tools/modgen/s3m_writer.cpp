// Scream Tracker 3 module: PCM channels, unsigned 8-bit samples, pan table.
#include <stdexcept>
#include <string>

#include "song.h"
#include "format/le.h"

namespace modgen {

namespace {

// Fills exactly width bytes: longer text is cut and shorter text padded with zeros, so the fields
// after it keep their offsets.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}
void Align16(std::vector<uint8_t>& out) {
  while (out.size() % 16) out.push_back(0);
}
// Rounds down, so callers run Align16 first; an unaligned offset would point before the data. The
// limit is the 24 bits of a sample's data pointer.
uint32_t Paragraph(size_t offset) {
  if (offset / 16 > 0xFFFFFF) throw std::runtime_error("module too large");
  return static_cast<uint32_t>(offset / 16);
}

struct S3mEffect {
  uint8_t command = 0, info = 0;
};

// Commands are numbered by letter, A = 1. Command 0 means no effect, and PackPattern then writes
// no effect bytes.
S3mEffect Translate(Fx fx, uint8_t param) {
  switch (fx) {
    case Fx::kNone: return {};
    case Fx::kArpeggio: return {10, param};                                       // J
    case Fx::kVibrato: return {8, param};                                         // H
    case Fx::kVolumeSlide: return {4, param};                                     // D
    case Fx::kPatternBreak: return {3, 0};                                        // C
    case Fx::kSetSpeed: return {1, param};                                        // A
    case Fx::kSetTempo: return {20, param};                                       // T
    // Only the low four bits of the tick fit: 6 becomes C6h.
    case Fx::kNoteCut: return {19, static_cast<uint8_t>(0xC0 | (param & 0x0F))};  // SCx
  }
  return {};
}

// Each used cell starts with a byte holding the channel in its low bits and flags for what
// follows: 20h note and instrument, 40h volume, 80h effect. Zero ends a row.
std::vector<uint8_t> PackPattern(const Song& song, const Pattern& p) {
  std::vector<uint8_t> out;
  vk::Append16(out, 0);
  for (int row = 0; row < kRows; ++row) {
    for (int ch = 0; ch < song.channels; ++ch) {
      const Cell& c = p.at(row, ch);
      uint8_t what = static_cast<uint8_t>(ch);
      S3mEffect e = Translate(c.fx, c.param);
      uint8_t note = 255;
      if (c.note >= 0) {
        if (c.instrument < 1 || c.instrument > static_cast<int>(song.samples.size()))
          throw std::runtime_error("note without a sample");
        // 48 is octave 4, note 0, where a sample plays at its rate_hz, so root_midi must land
        // there. Root 60 and note 69 give 57, stored as 49h.
        int n = 48 + c.note - song.samples[c.instrument - 1].root_midi;
        if (n < 0 || n >= 96) throw std::runtime_error("note out of the S3M range");
        note = static_cast<uint8_t>(((n / 12) << 4) | (n % 12));
      } else if (c.note == kNoteOff) {
        note = 254;
      }
      if (note != 255) what |= 0x20;
      if (c.volume >= 0) what |= 0x40;
      if (e.command) what |= 0x80;
      // An empty cell must be skipped: in channel 0 it would write 0, which ends the row early.
      if (what == ch) continue;
      out.push_back(what);
      if (what & 0x20) {
        out.push_back(note);
        out.push_back(c.note >= 0 ? static_cast<uint8_t>(c.instrument) : 0);
      }
      if (what & 0x40) out.push_back(static_cast<uint8_t>(std::min(c.volume, 64)));
      if (what & 0x80) {
        out.push_back(e.command);
        out.push_back(e.info);
      }
    }
    out.push_back(0);
  }
  // The length counts its own two bytes; an empty pattern gives 66.
  vk::Set16(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace

std::vector<uint8_t> WriteS3m(const Song& song) {
  if (song.channels < 1 || song.channels > 16) throw std::runtime_error("bad channel count");
  if (song.samples.size() > 99 || song.patterns.size() > 100) throw std::runtime_error("song too big");
  std::vector<int> orders = song.orders;
  // Keeps the order count even. The filler 255 is the end-of-song mark and is counted: 27 orders
  // become 28.
  if (orders.size() % 2) orders.push_back(255);

  std::vector<uint8_t> out;
  PutText(out, song.title, 28);
  out.push_back(0x1A);
  out.push_back(16);  // type: module
  vk::Append16(out, 0);
  vk::Append16(out, static_cast<uint32_t>(orders.size()));
  vk::Append16(out, static_cast<uint32_t>(song.samples.size()));
  vk::Append16(out, static_cast<uint32_t>(song.patterns.size()));
  vk::Append16(out, 0);       // flags
  vk::Append16(out, 0x1320);  // made by Scream Tracker 3.20
  vk::Append16(out, 2);       // unsigned samples
  for (char c : std::string("SCRM")) out.push_back(static_cast<uint8_t>(c));
  out.push_back(64);  // global volume
  out.push_back(static_cast<uint8_t>(song.speed));
  out.push_back(static_cast<uint8_t>(song.tempo));
  out.push_back(0x80 | 0x30);                     // stereo, master volume 48
  out.push_back(0);                               // no click removal
  out.push_back(252);                             // pan table follows
  for (int i = 0; i < 10; ++i) out.push_back(0);  // reserved, special
  for (int ch = 0; ch < 32; ++ch) {
    if (ch >= song.channels) {
      out.push_back(255);
      continue;
    }
    int pan = ch < static_cast<int>(song.pan.size()) ? song.pan[ch] : (ch % 2 ? 12 : 3);
    // Only the side is chosen here, 0..7 left and 8..15 right; the finer position follows in the
    // pan table. Channel 1 with pan 9 gives 9.
    out.push_back(static_cast<uint8_t>(pan < 8 ? ch % 8 : 8 + ch % 8));
  }
  for (int o : orders) out.push_back(static_cast<uint8_t>(o));
  // Pointer slots are reserved now and filled once the blocks have a place. Their positions are
  // kept as indexes, since out may reallocate as it grows.
  size_t sample_pointers = out.size();
  for (size_t i = 0; i < song.samples.size(); ++i) vk::Append16(out, 0);
  size_t pattern_pointers = out.size();
  for (size_t i = 0; i < song.patterns.size(); ++i) vk::Append16(out, 0);
  for (int ch = 0; ch < 32; ++ch) {
    int pan = ch < static_cast<int>(song.pan.size()) ? song.pan[ch] : (ch % 2 ? 12 : 3);
    // 20h marks the pan value as set; unused channels get 0.
    out.push_back(ch < song.channels ? static_cast<uint8_t>(0x20 | (pan & 0x0F)) : 0);
  }

  std::vector<size_t> header_at;
  for (size_t i = 0; i < song.samples.size(); ++i) {
    Align16(out);
    header_at.push_back(out.size());
    vk::Set16(out, sample_pointers + 2 * i, Paragraph(out.size()));
    const Sample& s = song.samples[i];
    out.push_back(1);  // PCM sample
    PutText(out, "", 12);
    out.push_back(0);  // data pointer, filled below
    vk::Append16(out, 0);
    vk::Append32(out, static_cast<uint32_t>(s.data.size()));
    vk::Append32(out, s.loop_length ? s.loop_start : 0);
    // The loop end is one past the last looped sample: start 100 and length 50 give 150.
    vk::Append32(out, s.loop_length ? s.loop_start + s.loop_length : 0);
    out.push_back(s.volume);
    out.push_back(0);
    out.push_back(0);  // not packed
    out.push_back(s.loop_length ? 1 : 0);
    vk::Append32(out, s.rate_hz);
    for (int k = 0; k < 12; ++k) out.push_back(0);
    PutText(out, s.name, 28);
    for (char c : std::string("SCRS")) out.push_back(static_cast<uint8_t>(c));
  }
  // Patterns go before the sample data, so long samples cannot push them beyond the reach of their
  // 16-bit paragraph pointers, just under 1 MB.
  for (size_t i = 0; i < song.patterns.size(); ++i) {
    Align16(out);
    vk::Set16(out, pattern_pointers + 2 * i, Paragraph(out.size()));
    std::vector<uint8_t> packed = PackPattern(song, song.patterns[i]);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  for (size_t i = 0; i < song.samples.size(); ++i) {
    Align16(out);
    uint32_t para = Paragraph(out.size());
    // The data pointer is split, high byte at 0Dh and low word at 0Eh. Offset 123450h is paragraph
    // 12345h: 01h, then 2345h.
    out[header_at[i] + 0x0D] = static_cast<uint8_t>(para >> 16);
    vk::Set16(out, header_at[i] + 0x0E, para & 0xFFFF);
    // Flipping the top bit makes the signed data unsigned, as the header declares: -128 becomes 0
    // and 0 becomes 128.
    for (int8_t v : song.samples[i].data) out.push_back(static_cast<uint8_t>(v) ^ 0x80);
  }
  return out;
}

}  // namespace modgen
