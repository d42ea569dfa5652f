// A tracker song in a form both writers understand: samples, patterns of
// 64 rows and an order list. Notes are MIDI pitches as heard; each writer
// turns them into its own periods or octave/note bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

struct Sample {
  std::string name;
  std::vector<int8_t> data;
  uint32_t loop_start = 0;
  uint32_t loop_length = 0;  // 0 = not looped
  uint8_t volume = 64;       // default volume 0..64
  uint32_t rate_hz = 8287;   // rate at which the sample sounds at root_midi
  int root_midi = 60;
};

enum class Fx : uint8_t {
  kNone,
  kArpeggio,     // param: x semitones, y semitones
  kVibrato,      // param: speed << 4 | depth
  kVolumeSlide,  // param: up << 4 | down
  kSetSpeed,     // ticks per row
  kSetTempo,     // beats per minute
  kNoteCut,      // cut after param ticks
  kPatternBreak,
};

inline constexpr int kNoNote = -1;
inline constexpr int kNoteOff = -2;  // silences the channel

struct Cell {
  int note = kNoNote;
  int instrument = 0;  // 1-based, 0 = none
  int volume = -1;     // -1 = the sample's default
  Fx fx = Fx::kNone;
  uint8_t param = 0;
};

inline constexpr int kRows = 64;

struct Pattern {
  int channels = 4;
  std::vector<Cell> cells;  // row-major, kRows * channels
  explicit Pattern(int channel_count) : channels(channel_count), cells(kRows * channel_count) {}
  Cell& at(int row, int channel) { return cells[row * channels + channel]; }
  const Cell& at(int row, int channel) const { return cells[row * channels + channel]; }
};

struct Song {
  std::string title;
  int channels = 4;
  int speed = 6;
  int tempo = 125;
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;
  std::vector<int> orders;
  std::vector<int> pan;  // per channel 0 (left) .. 15 (right); S3M only
};

// Writers: the file's bytes. They throw std::runtime_error for a song that
// the format cannot hold (a note out of range, too many samples).
std::vector<uint8_t> WriteMod(const Song& song);
std::vector<uint8_t> WriteS3m(const Song& song);

// The songs.
Song ComposeOdaat();    // VK#14_01.MOD
Song ComposeEjjel();    // VK#14_02.MOD
Song ComposeCsillag();  // VK#14_03.S3M
Song ComposeVonat();    // VK#14_04.MOD

}  // namespace modgen
