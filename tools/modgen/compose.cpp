/*
 * Turns the text notations into cells of a Pattern. Text is cut by Tokens and Split, or read
 * character by character for drums, and a row cursor moves through it. Each step is checked to fit
 * before its cells are set, and the row after it is returned so that a further call can go on from
 * there. PutEcho, Transpose and EndAfter work on cells already present, so they run after the
 * calls that fill the channel. Bad notation throws, and cells set before it stay set.
 */
#include "compose.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace modgen {

namespace {

// The views point into the given text, which has to outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

int PitchClass(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: throw std::runtime_error("bad note letter");
  }
}

struct Token {
  std::string_view head;
  int rows = 1;
  int volume = -1;
};

// The volume is cut off first, so rows must stand before it: "e3:16@24" gives volume 24, then rows
// 16, then head "e3". std::stoi throws when no number follows the mark.
Token Split(std::string_view t) {
  Token out;
  size_t at = t.find('@');
  if (at != std::string_view::npos) {
    out.volume = std::stoi(std::string(t.substr(at + 1)));
    t = t.substr(0, at);
  }
  size_t colon = t.find(':');
  if (colon != std::string_view::npos) {
    out.rows = std::stoi(std::string(t.substr(colon + 1)));
    t = t.substr(0, colon);
  }
  out.head = t;
  return out;
}

// Takes the row after the last one to be used, so 64 passes and 65 throws.
void Check(int row) {
  if (row > kRows) throw std::runtime_error("pattern overflow");
}

// Root of a chord symbol ("A", "C#", "Bb") as a pitch class.
int RootClass(std::string_view name, size_t& used) {
  int pc = PitchClass(name.at(0));
  used = 1;
  if (name.size() > 1 && name[1] == '#')
    pc += 1, used = 2;
  else if (name.size() > 1 && name[1] == 'b')
    pc -= 1, used = 2;
  // Adding 12 keeps the remainder from going negative: "Cb" is 0 - 1 = -1 and becomes 11, "B#" is
  // 12 and becomes 0.
  return (pc + 12) % 12;
}

}  // namespace

int NoteNumber(std::string_view name) {
  if (name.size() < 2) throw std::runtime_error("bad note");
  int pc = PitchClass(name[0]);
  size_t i = 1;
  // A b in second place is a flat only when something follows it. "bb3" gives 11 - 1 = 10 and, in
  // octave 3, 12 * 4 + 10 = 58.
  if (name[i] == '#')
    pc += 1, ++i;
  else if (name[i] == 'b' && i + 1 < name.size())
    pc -= 1, ++i;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    throw std::runtime_error("bad octave");
  int octave = name[i] - '0';
  return 12 * (octave + 1) + pc;
}

int PutMelody(Pattern& p, int channel, int row, std::string_view text, const Voice& voice) {
  for (std::string_view raw : Tokens(text)) {
    Token t = Split(raw);
    Check(row + t.rows);
    if (t.head == "-") {
      // hold: nothing new
    } else if (t.head == "r") {
      p.at(row, channel).note = kNoteOff;
    } else {
      Cell& c = p.at(row, channel);
      c.note = NoteNumber(t.head) + voice.transpose;
      c.instrument = voice.instrument;
      c.volume = t.volume >= 0 ? t.volume : voice.volume;
      // Vibrato starts after the note's own cell, so it stays clear of the volume set there;
      // WriteMod refuses a cell with both. Eight rows from row 24 get it on rows 27 to 31.
      if (voice.vibrato && t.rows >= 6)
        for (int r = row + 3; r < row + t.rows; ++r) PutFx(p, r, channel, Fx::kVibrato, voice.vibrato);
    }
    row += t.rows;
  }
  return row;
}

int PutDrums(Pattern& p, int channel, int row, std::string_view steps, const DrumKit& kit) {
  for (char ch : steps) {
    if (ch == ' ') continue;
    Check(row + 1);
    Cell& c = p.at(row, channel);
    switch (ch) {
      case 'k': c.instrument = kit.kick; break;
      case 's': c.instrument = kit.snare; break;
      case 'g': c.instrument = kit.snare, c.volume = 22; break;
      case 'h': c.instrument = kit.hat; break;
      case 'H': c.instrument = kit.hat, c.volume = 56; break;
      case 'o': c.instrument = kit.open_hat; break;
      case '.': break;
      default: throw std::runtime_error("bad drum step");
    }
    if (c.instrument) c.note = 60;
    ++row;
  }
  return row;
}

// One note per chord is enough because the instrument decides major or minor and the pitch carries
// only the root: "Em" gives 48 + 4 = 52 with minor_instrument.
int PutChords(Pattern& p, int channel, int row, std::string_view text, int minor_instrument,
              int major_instrument, int volume) {
  for (std::string_view raw : Tokens(text)) {
    Token t = Split(raw);
    Check(row + t.rows);
    if (t.head == "-") {
    } else if (t.head == "r") {
      p.at(row, channel).note = kNoteOff;
    } else {
      size_t used = 0;
      int pc = RootClass(t.head, used);
      bool minor = used < t.head.size() && t.head[used] == 'm';
      Cell& c = p.at(row, channel);
      c.note = 48 + pc;
      c.instrument = minor ? minor_instrument : major_instrument;
      c.volume = t.volume >= 0 ? t.volume : volume;
    }
    row += t.rows;
  }
  return row;
}

// The figure starts afresh at each chord and repeats while the chord's rows last. It needs at
// least one token, and step_rows has to be above zero for the loop to advance.
int PutBass(Pattern& p, int channel, int row, std::string_view chords, std::string_view figure, int step_rows,
            const Voice& voice) {
  std::vector<std::string_view> steps = Tokens(figure);
  for (std::string_view raw : Tokens(chords)) {
    Token t = Split(raw);
    size_t used = 0;
    int pc = RootClass(t.head, used);
    // Keeps roots between 28 and 39: E is 24 + 4 = 28, while D is 24 + 2 + 12 = 38.
    int root = 24 + pc + (pc < 4 ? 12 : 0);
    int end = row + t.rows;
    Check(end);
    size_t k = 0;
    for (int r = row; r < end; r += step_rows, ++k) {
      std::string_view s = steps[k % steps.size()];
      if (s == "-") continue;
      if (s == "x") {
        p.at(r, channel).note = kNoteOff;
        continue;
      }
      Cell& c = p.at(r, channel);
      c.note = root + std::stoi(std::string(s)) + voice.transpose;
      c.instrument = voice.instrument;
      c.volume = voice.volume;
    }
    row = end;
  }
  return row;
}

// Only notes and note-offs are copied; effects stay behind, and rows without a source note leave
// the destination as it was. With a delay of 3 the last source row is 60, which lands on 63; later
// notes get no echo.
void PutEcho(Pattern& p, int from_channel, int to_channel, int delay, int volume) {
  for (int r = kRows - 1 - delay; r >= 0; --r) {
    const Cell& src = p.at(r, from_channel);
    if (src.note == kNoNote) continue;
    Cell& dst = p.at(r + delay, to_channel);
    dst.note = src.note;
    dst.instrument = src.instrument;
    dst.volume = src.note == kNoteOff ? -1 : volume;
  }
}

void PutFx(Pattern& p, int row, int channel, Fx fx, uint8_t param) {
  Cell& c = p.at(row, channel);
  c.fx = fx;
  c.param = param;
}

int PutBroken(Pattern& p, int channel, int row, std::string_view chords, int step_rows, int octave_c,
              const Voice& voice) {
  for (std::string_view raw : Tokens(chords)) {
    Token t = Split(raw);
    size_t used = 0;
    const int pc = RootClass(t.head, used);
    const bool minor = used < t.head.size() && t.head[used] == 'm';
    const int third = minor ? 3 : 4;
    const int figure[6] = {0, third, 7, 12, 7, third};
    const int end = row + t.rows;
    Check(end);
    for (int r = row, k = 0; r < end; r += step_rows, ++k) {
      Cell& c = p.at(r, channel);
      c.note = octave_c + pc + figure[k % 6] + voice.transpose;
      c.instrument = voice.instrument;
      c.volume = voice.volume;
    }
    row = end;
  }
  return row;
}

void Transpose(Pattern& p, int channel, int semitones) {
  for (int r = 0; r < kRows; ++r) {
    Cell& c = p.at(r, channel);
    // Negative values are markers, not pitches. A shift must not take a note below zero: 11 moved
    // by -12 would read as kNoNote.
    if (c.note >= 0) c.note += semitones;
  }
}

void PutCrash(Pattern& p, int channel, int instrument) {
  Cell& c = p.at(0, channel);
  // The whole cell is reset so that no volume or effect of a drum hit stays. A later PutDrums
  // could put its own instrument here, so the crash goes after it.
  c = Cell{};
  c.note = 60;
  c.instrument = instrument;
}

void ClearChannel(Pattern& p, int channel) {
  for (int r = 0; r < kRows; ++r) p.at(r, channel) = Cell{};
}

void EndAfter(Pattern& p, int row) {
  for (int ch = 0; ch < p.channels; ++ch) {
    Cell& c = p.at(row, ch);
    // WriteMod puts volumes and note-offs into a cell's effect slot, so a cell with either has no
    // room for the break.
    if (c.fx == Fx::kNone && c.volume < 0 && c.note != kNoteOff) {
      c.fx = Fx::kPatternBreak;
      return;
    }
  }
  throw std::runtime_error("no free cell for the pattern break");
}

}  // namespace modgen
