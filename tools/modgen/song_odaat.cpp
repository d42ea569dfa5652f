// "Odaat": the opening music. A minor, 125 BPM, four channels: drums, a
// plucked saw bass, a pulse lead and sustained chords or a picked guitar.
// About three minutes: intro, theme, bridge, theme an octave up, a break, a
// second theme, a drum break, the themes again with the guitar, the end.
#include "compose.h"
#include "synth.h"

namespace modgen {

namespace {

enum Instrument { kKick = 1, kSnare, kHat, kOpenHat, kBass, kLead, kPadMinor, kPadMajor, kGuitar, kCrash };
enum Channel { kDrums = 0, kBassCh = 1, kLeadCh = 2, kPadCh = 3 };

const DrumKit kKit{kKick, kSnare, kHat, kOpenHat};
const Voice kLeadVoice{kLead, 0, -1, 0x32};
const Voice kBassVoice{kBass, 0, -1, 0};

constexpr const char* kVerse = "Am:16 F:16 C:16 G:16";
constexpr const char* kBridge = "Dm:16 Am:16 F:16 E:16";
constexpr const char* kDrive = "0 0 12 0 0 0 12 7";
constexpr const char* kBeat = "k.h.s.H.k.hks.H.";
constexpr const char* kSecond = "F:16 G:16 Em:16 Am:16";
const Voice kGuitarVoice{kGuitar, 0, 40, 0};

// The pad channel picks broken chords on the guitar instead.
void Picked(Pattern& p, const char* chords) {
  ClearChannel(p, kPadCh);
  PutBroken(p, kPadCh, 0, chords, 2, 48, kGuitarVoice);
}

Pattern Base(const char* chords, int pad_volume) {
  Pattern p(4);
  PutChords(p, kPadCh, 0, chords, kPadMinor, kPadMajor, pad_volume);
  return p;
}

void FullBeat(Pattern& p, const char* fill) {
  int row = 0;
  for (int bar = 0; bar < 3; ++bar) row = PutDrums(p, kDrums, row, kBeat, kKit);
  PutDrums(p, kDrums, row, fill, kKit);
}

}  // namespace

Song ComposeOdaat() {
  Song song;
  song.title = "vornikal 14: odaat";
  song.channels = 4;
  song.speed = 6;
  song.tempo = 125;
  song.samples = {MakeKick(),         MakeSnare(),         MakeClosedHat(),
                  MakeOpenHat(),      MakeBass(),          MakeLead(0.3, "lead"),
                  MakePadChord(true), MakePadChord(false), MakeGuitar(),
                  MakeCrash()};

  // 0: chords alone with a quiet hat.
  Pattern intro = Base(kVerse, 30);
  for (int bar = 0; bar < 4; ++bar) PutDrums(intro, kDrums, bar * 16, "h...h...h...h.h.", kKit);

  // 1: kick and long bass notes come in.
  Pattern intro2 = Base(kVerse, 26);
  for (int bar = 0; bar < 3; ++bar) PutDrums(intro2, kDrums, bar * 16, "k...h...k...h...", kKit);
  PutDrums(intro2, kDrums, 48, "k...h...k.k.s.ss", kKit);
  PutBass(intro2, kBassCh, 0, kVerse, "0 - - - - - 7 -", 2, kBassVoice);

  // 2, 3: the theme.
  Pattern a1 = Base(kVerse, 26);
  FullBeat(a1, "k.h.s.H.k.hks.H.");
  PutBass(a1, kBassCh, 0, kVerse, kDrive, 2, kBassVoice);
  PutMelody(a1, kLeadCh, 0,
            "e4:4 c4:2 d4:2 e4:4 a4:4  f4:2 e4:2 c4:4 a3:8 "
            "g3:2 c4:2 e4:2 g4:4 e4:2 d4:2 c4:2  d4:6 b3:2 g3:8",
            kLeadVoice);

  Pattern a2 = Base(kVerse, 26);
  FullBeat(a2, "k.h.s.h.k.s.sgss");
  PutBass(a2, kBassCh, 0, kVerse, kDrive, 2, kBassVoice);
  PutMelody(a2, kLeadCh, 0,
            "e4:4 c4:2 d4:2 e4:4 g4:2 a4:2  c5:4 a4:4 f4:4 e4:2 f4:2 "
            "e4:4 g4:4 c4:4 e4:2 d4:2  d4:8 e4:4 b3:4",
            kLeadVoice);

  // 4, 5: the bridge, with open hats.
  Pattern b1 = Base(kBridge, 26);
  for (int bar = 0; bar < 4; ++bar) PutDrums(b1, kDrums, bar * 16, "k.h.s.o.k.hks.o.", kKit);
  PutBass(b1, kBassCh, 0, kBridge, "0 x 0 12 0 x 7 12", 2, kBassVoice);
  PutMelody(b1, kLeadCh, 0,
            "a4:6 f4:2 d4:4 f4:4  e4:6 c4:2 a3:8 "
            "c4:4 f4:4 a4:4 g4:2 f4:2  g#4:6 e4:2 b3:8",
            kLeadVoice);

  Pattern b2 = Base(kBridge, 26);
  for (int bar = 0; bar < 3; ++bar) PutDrums(b2, kDrums, bar * 16, "k.h.s.o.k.hks.o.", kKit);
  PutDrums(b2, kDrums, 48, "k.h.s.h.sgs.ssss", kKit);
  PutBass(b2, kBassCh, 0, kBridge, "0 x 0 12 0 x 7 12", 2, kBassVoice);
  PutMelody(b2, kLeadCh, 0,
            "d5:4 c5:2 a4:2 f4:4 a4:4  c5:4 b4:2 a4:2 e4:8 "
            "f4:4 a4:4 c5:4 a4:4  b4:8 g#4:4 e4:4",
            kLeadVoice);

  // 6: a break; the drum channel carries an echo of the lead.
  Pattern brk = Base(kVerse, 28);
  PutBass(brk, kBassCh, 0, kVerse, "0 - - - 7 - 12 -", 2, kBassVoice);
  PutMelody(brk, kLeadCh, 0, "a4:8@30 e4:8@30 f4:8@30 c4:8@30 e4:8@30 g4:8@30 d4:12@30 r:4", kLeadVoice);
  PutEcho(brk, kLeadCh, kDrums, 3, 14);

  // 7: the end, fading on A minor.
  Pattern outro = Base("Am:16 F:16 G:16 Am:16", 34);
  for (int bar = 0; bar < 3; ++bar) PutDrums(outro, kDrums, bar * 16, "k...h...k...h...", kKit);
  PutDrums(outro, kDrums, 48, "k...h...h...h.h.", kKit);
  PutBass(outro, kBassCh, 0, "A:16 F:16 G:16 A:16", "0 - - - 7 - 12 -", 2, kBassVoice);
  PutMelody(outro, kLeadCh, 0, "e4:4 d4:4 c4:4 e4:4  f4:8 a4:8  g4:6 f4:2 d4:4 b3:4  a3:16", kLeadVoice);
  // A fade that leaves the chord just audible: the intro follows at once.
  for (int row = 52; row < 64; row += 2) {
    PutFx(outro, row, kLeadCh, Fx::kVolumeSlide, 0x01);
    PutFx(outro, row, kPadCh, Fx::kVolumeSlide, 0x01);
    PutFx(outro, row + 1, kBassCh, Fx::kVolumeSlide, 0x01);
  }

  // 8: the theme an octave up over a busier beat.
  Pattern a1_high = a1;
  Transpose(a1_high, kLeadCh, 12);
  ClearChannel(a1_high, kDrums);
  for (int bar = 0; bar < 3; ++bar) PutDrums(a1_high, kDrums, bar * 16, "k.hhs.hHk.hks.hH", kKit);
  PutDrums(a1_high, kDrums, 48, "k.hhs.hHk.s.sgss", kKit);
  PutCrash(a1_high, kDrums, kCrash);

  // 9: a drum break over the bass, a fill at the end.
  Pattern drums(4);
  for (int bar = 0; bar < 3; ++bar) PutDrums(drums, kDrums, bar * 16, "k.hhs.hhk.hks.ho", kKit);
  PutDrums(drums, kDrums, 48, "k.s.s.ssk.sssgss", kKit);
  PutBass(drums, kBassCh, 0, kVerse, "0 x 0 12 x 0 12 x", 2, kBassVoice);

  // 10, 11: the second theme, over F G Em Am, with the guitar.
  Pattern c1 = Base(kSecond, 26);
  Picked(c1, kSecond);
  FullBeat(c1, "k.h.s.H.k.hks.o.");
  PutCrash(c1, kDrums, kCrash);
  PutBass(c1, kBassCh, 0, kSecond, kDrive, 2, kBassVoice);
  PutMelody(c1, kLeadCh, 0,
            "c5:6 a4:2 f4:4 a4:4  b4:6 g4:2 d4:8  "
            "e4:2 g4:2 b4:4 e5:4 d5:2 b4:2  c5:8 a4:8",
            kLeadVoice);
  Pattern c2 = Base(kSecond, 26);
  Picked(c2, kSecond);
  FullBeat(c2, "k.h.s.h.k.s.sgss");
  PutBass(c2, kBassCh, 0, kSecond, kDrive, 2, kBassVoice);
  PutMelody(c2, kLeadCh, 0,
            "a4:2 c5:2 f5:4 e5:2 d5:2 c5:4  b4:2 d5:2 g5:4 f5:2 e5:2 d5:4  "
            "e5:4 b4:4 g4:4 b4:4  a4:12 r:4",
            kLeadVoice);

  // 12, 13: the first theme again, the guitar in place of the chords.
  Pattern a1_picked = a1;
  Picked(a1_picked, kVerse);
  PutCrash(a1_picked, kDrums, kCrash);
  Pattern a2_picked = a2;
  Picked(a2_picked, kVerse);

  // 14: the second theme an octave down, darker.
  Pattern c1_low = c1;
  Transpose(c1_low, kLeadCh, -12);

  song.patterns = {intro,   intro2, a1, a2, b1,        b2,        brk,   outro,
                   a1_high, drums,  c1, c2, a1_picked, a2_picked, c1_low};
  song.orders = {0, 1, 2, 3, 4, 5, 8, 3, 6, 10, 11, 9, 12, 13, 4, 5, 14, 11, 10, 11, 2, 8, 3, 7};
  return song;
}

}  // namespace modgen
