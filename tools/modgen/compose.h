// Small notations for writing patterns by hand.
//
// Melody: tokens separated by spaces, each NOTE[:rows][@volume], where NOTE
// is a pitch like "e4", "c#5", "bb3", or "r" (silence) or "-" (hold on).
// Rows default to 1. Notes of six rows or more get vibrato after their
// third row when a vibrato parameter is given.
//
// Drums: one character per row: k kick, s snare, g ghost snare, h hat,
// H loud hat, o open hat, '.' nothing; spaces are ignored.
//
// Chords: tokens ROOT[m][:rows], "Am:16 F:16"; the root is placed in the
// octave above C3.
#pragma once

#include <string_view>

#include "song.h"

namespace modgen {

int NoteNumber(std::string_view name);  // "a4" -> 69; throws on bad names

struct Voice {
  int instrument = 1;
  int transpose = 0;
  int volume = -1;
  uint8_t vibrato = 0;
};

// Returns the row after the last one written.
int PutMelody(Pattern& p, int channel, int row, std::string_view text, const Voice& voice);

struct DrumKit {
  int kick = 1, snare = 2, hat = 3, open_hat = 4;
};
int PutDrums(Pattern& p, int channel, int row, std::string_view steps, const DrumKit& kit);

int PutChords(Pattern& p, int channel, int row, std::string_view text, int minor_instrument,
              int major_instrument, int volume);

// A bass line over chord roots: 'figure' gives semitone offsets from the
// root, one per 'step' rows ('x' = rest, '-' = hold). Root octave: C1..B1
// (roots below E are taken an octave up).
int PutBass(Pattern& p, int channel, int row, std::string_view chords, std::string_view figure, int step_rows,
            const Voice& voice);

// Copies every cell of 'from' in one channel into another channel, shifted
// down by 'delay' rows and at the given volume (an echo).
void PutEcho(Pattern& p, int from_channel, int to_channel, int delay, int volume);

void PutFx(Pattern& p, int row, int channel, Fx fx, uint8_t param);

// Broken chords over chord symbols (as PutChords reads them): root, third,
// fifth, octave, fifth, third, ... one note every 'step_rows' rows, the
// root in the octave from 'octave_c' (a MIDI C) upwards.
int PutBroken(Pattern& p, int channel, int row, std::string_view chords, int step_rows, int octave_c,
              const Voice& voice);

// Every note of one channel moved by 'semitones'.
void Transpose(Pattern& p, int channel, int semitones);

// A crash: note 60 of 'instrument', alone in the first row of a channel.
void PutCrash(Pattern& p, int channel, int instrument);

// One channel emptied.
void ClearChannel(Pattern& p, int channel);

// The pattern ends after 'row' (a pattern break placed in a free cell).
void EndAfter(Pattern& p, int row);

}  // namespace modgen
