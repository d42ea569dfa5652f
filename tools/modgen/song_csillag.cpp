// "Csillag": an upbeat E minor piece at 140 BPM for eight channels: kick
// and snare, hats, bass, a square lead with its echo, chords, a plucked
// sixteenth-note arpeggio and a counter line. Three minutes: intro, verse
// and turn, the verse again with the guitar, a breakdown, a drum break, a
// solo section in G, the verse with the arpeggio an octave up, the end.
#include <string>

#include "compose.h"
#include "synth.h"

namespace modgen {

namespace {

enum Instrument {
  kKick = 1,
  kSnare,
  kHat,
  kOpenHat,
  kBass,
  kLead,
  kPadMinor,
  kPadMajor,
  kPluck,
  kGuitar,
  kCrash
};
enum Channel { kBeatCh = 0, kHatCh, kBassCh, kLeadCh, kEchoCh, kPadCh, kArpCh, kCounterCh };

const DrumKit kKit{kKick, kSnare, kHat, kOpenHat};
const Voice kLeadVoice{kLead, 0, -1, 0x43};
const Voice kBassVoice{kBass, 0, -1, 0};

constexpr const char* kVerse = "Em:16 C:16 G:16 D:16";
constexpr const char* kTurn = "Am:16 C:16 D:16 B:16";

// Sixteenth-note arpeggio over one bar of a chord, from its root near C4.
std::string ArpBar(int root, bool minor) {
  const int third = minor ? 3 : 4;
  const int steps[16] = {0, third, 7, 12, 7, third, 0, third, 7, 12, 7, third, 0, 7, 12, 7};
  static const char* kNames[12] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};
  std::string out;
  for (int s : steps) {
    int n = root + s;
    out += std::string(kNames[n % 12]) + std::to_string(n / 12 - 1) + " ";
  }
  return out;
}

std::string Arps(std::initializer_list<std::pair<int, bool>> chords) {
  std::string out;
  for (auto [root, minor] : chords) out += ArpBar(root, minor);
  return out;
}

const std::string kVerseArp = Arps({{64, true}, {60, false}, {67, false}, {62, false}});
const std::string kTurnArp = Arps({{57, true}, {60, false}, {62, false}, {59, false}});

Pattern Frame(const char* chords, const std::string& arp, int arp_volume) {
  Pattern p(8);
  PutChords(p, kPadCh, 0, chords, kPadMinor, kPadMajor, 26);
  PutMelody(p, kArpCh, 0, arp, Voice{kPluck, 0, arp_volume, 0});
  return p;
}

void Beat(Pattern& p, bool fill) {
  for (int bar = 0; bar < 4; ++bar) {
    bool last = fill && bar == 3;
    PutDrums(p, kBeatCh, bar * 16, last ? "k...s...k.s.sgss" : "k...s...k..ks...", kKit);
    PutDrums(p, kHatCh, bar * 16, "hhHhhhHhhhHhhhHo", kKit);
  }
}

}  // namespace

Song ComposeCsillag() {
  Song song;
  song.title = "vornikal 14: csillag";
  song.channels = 8;
  song.speed = 6;
  song.tempo = 140;
  song.pan = {7, 9, 8, 5, 11, 3, 12, 10};
  song.samples = {MakeKick(),         MakeSnare(),         MakeClosedHat(),
                  MakeOpenHat(),      MakeBass(),          MakeLead(0.5, "square lead", LeadRange::kWide),
                  MakePadChord(true), MakePadChord(false), MakePluck(),
                  MakeGuitar(),       MakeCrash()};

  Pattern intro = Frame(kVerse, kVerseArp, 22);
  for (int bar = 0; bar < 4; ++bar) PutDrums(intro, kHatCh, bar * 16, "h.h.h.h.h.h.h.H.", kKit);

  Pattern intro2 = Frame(kVerse, kVerseArp, 28);
  Beat(intro2, true);
  PutBass(intro2, kBassCh, 0, kVerse, "0 - - - 0 - - -", 2, kBassVoice);

  Pattern verse = Frame(kVerse, kVerseArp, 28);
  Beat(verse, false);
  PutBass(verse, kBassCh, 0, kVerse, "0 0 12 0 x 0 12 7", 2, kBassVoice);
  PutMelody(verse, kLeadCh, 0,
            "b4:3 g4:1 e4:2 g4:2 b4:4 e5:4  c5:3 b4:1 g4:2 e4:2 g4:8 "
            "d5:3 b4:1 g4:2 b4:2 d5:4 g5:4  f#5:6 e5:2 d5:4 a4:4",
            kLeadVoice);
  PutEcho(verse, kLeadCh, kEchoCh, 3, 18);
  PutMelody(verse, kCounterCh, 0, "e3:16@24 e3:16@24 d3:16@24 f#3:16@24", Voice{kLead, 0, 24, 0});

  Pattern turn = Frame(kTurn, kTurnArp, 28);
  Beat(turn, true);
  PutBass(turn, kBassCh, 0, kTurn, "0 0 12 0 x 0 12 7", 2, kBassVoice);
  PutMelody(turn, kLeadCh, 0,
            "a4:4 c5:4 e5:6 d5:2  e5:4 g5:4 e5:4 c5:4 "
            "d5:4 f#5:4 a5:4 f#5:2 e5:2  d#5:8 f#5:4 b4:4",
            kLeadVoice);
  PutEcho(turn, kLeadCh, kEchoCh, 3, 18);
  PutMelody(turn, kCounterCh, 0, "c4:16@24 e4:16@24 f#4:16@24 d#4:16@24", Voice{kLead, 0, 24, 0});

  Pattern breakdown = Frame(kVerse, kVerseArp, 32);
  for (int bar = 0; bar < 4; ++bar) PutDrums(breakdown, kHatCh, bar * 16, "....o.......o...", kKit);
  PutBass(breakdown, kBassCh, 0, kVerse, "0 - - - - - - -", 2, kBassVoice);
  PutMelody(breakdown, kLeadCh, 0, "e5:8@28 b4:8@28 c5:8@28 g4:8@28 d5:8@28 b4:8@28 a4:16@28", kLeadVoice);
  PutEcho(breakdown, kLeadCh, kEchoCh, 6, 14);

  Pattern outro =
      Frame("Em:16 C:16 D:16 Em:16", Arps({{64, true}, {60, false}, {62, false}, {64, true}}), 26);
  for (int bar = 0; bar < 3; ++bar) {
    PutDrums(outro, kBeatCh, bar * 16, "k...s...k...s...", kKit);
    PutDrums(outro, kHatCh, bar * 16, "h.h.h.h.h.h.h.h.", kKit);
  }
  PutDrums(outro, kBeatCh, 48, "k...............", kKit);
  PutDrums(outro, kHatCh, 48, "h...h...h...h.h.", kKit);
  PutBass(outro, kBassCh, 0, "E:16 C:16 D:16 E:16", "0 - - - 7 - 12 -", 2, kBassVoice);
  PutMelody(outro, kLeadCh, 0, "e5:16 c5:16 d5:8 f#5:8 e5:16", kLeadVoice);
  PutEcho(outro, kLeadCh, kEchoCh, 3, 18);
  // A fade that stops short of silence: the intro follows at once.
  for (int row = 50; row < 64; row += 2)
    for (int ch : {kBassCh, kLeadCh, kEchoCh, kPadCh, kArpCh}) PutFx(outro, row, ch, Fx::kVolumeSlide, 0x01);

  // 6, 7: verse and turn with the guitar picking in the counter line's place.
  Pattern verse_guitar = verse;
  ClearChannel(verse_guitar, kCounterCh);
  PutBroken(verse_guitar, kCounterCh, 0, kVerse, 2, 52, Voice{kGuitar, 0, 34, 0});
  PutCrash(verse_guitar, kHatCh, kCrash);
  Pattern turn_guitar = turn;
  ClearChannel(turn_guitar, kCounterCh);
  PutBroken(turn_guitar, kCounterCh, 0, kTurn, 2, 52, Voice{kGuitar, 0, 34, 0});

  // 8: a drum break: the beat, the hats and the bass alone.
  Pattern drums(8);
  Beat(drums, true);
  PutBass(drums, kBassCh, 0, kVerse, "0 x 12 0 x 0 12 x", 2, kBassVoice);
  PutCrash(drums, kHatCh, kCrash);

  // 9, 10: a solo over G D Em C, the lead free and the guitar behind it.
  constexpr const char* kSolo = "G:16 D:16 Em:16 C:16";
  const std::string solo_arp = Arps({{67, false}, {62, false}, {64, true}, {60, false}});
  Pattern solo1 = Frame(kSolo, solo_arp, 24);
  Beat(solo1, false);
  PutCrash(solo1, kHatCh, kCrash);
  PutBass(solo1, kBassCh, 0, kSolo, "0 0 12 0 x 0 12 7", 2, kBassVoice);
  PutMelody(solo1, kLeadCh, 0,
            "d5:2 g5:2 b5:2 a5:2 g5:4 d5:4  f#5:2 a5:2 d6:4 c6:2 b5:2 a5:4 "
            "g5:2 e5:2 b4:2 e5:2 g5:4 b5:4  c6:4 b5:2 a5:2 g5:4 e5:4",
            kLeadVoice);
  PutEcho(solo1, kLeadCh, kEchoCh, 3, 18);
  Transpose(solo1, kLeadCh, -12);  // written high, played where the square lead is not shrill
  Transpose(solo1, kEchoCh, -12);
  PutBroken(solo1, kCounterCh, 0, kSolo, 4, 52, Voice{kGuitar, 0, 30, 0});
  Pattern solo2 = Frame(kSolo, solo_arp, 24);
  Beat(solo2, true);
  PutBass(solo2, kBassCh, 0, kSolo, "0 0 12 0 x 0 12 7", 2, kBassVoice);
  PutMelody(solo2, kLeadCh, 0,
            "b5:6 a5:2 g5:4 d5:4  a5:6 f#5:2 d5:8  "
            "e5:2 f#5:2 g5:2 b5:2 e6:8  e6:4 d6:4 c6:4 g5:4",
            kLeadVoice);
  PutEcho(solo2, kLeadCh, kEchoCh, 3, 18);
  Transpose(solo2, kLeadCh, -12);
  Transpose(solo2, kEchoCh, -12);
  PutBroken(solo2, kCounterCh, 0, kSolo, 4, 52, Voice{kGuitar, 0, 30, 0});

  // 11, 12: verse and turn with the plucked arpeggio an octave up.
  Pattern verse_high = verse_guitar;
  Transpose(verse_high, kArpCh, 12);
  Pattern turn_high = turn_guitar;
  Transpose(turn_high, kArpCh, 12);

  song.patterns = {intro,       intro2, verse, turn,  breakdown,  outro,    verse_guitar,
                   turn_guitar, drums,  solo1, solo2, verse_high, turn_high};
  song.orders = {0, 1, 2, 3, 6, 7, 4, 8, 9, 10, 9, 10, 2, 3, 11, 12, 4, 1, 6, 7, 8, 9, 10, 11, 12, 2, 3, 5};
  return song;
}

}  // namespace modgen
