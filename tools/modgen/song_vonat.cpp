// "Vonat" (the dawn train): F major, 118 BPM, four channels: a train beat,
// a driving bass, a bright pulse lead that hands over to the guitar in the
// middle, and the guitar picking chords or a pad. Intro, verse, chorus, a
// drum break, the guitar's tune, verse and chorus again higher, the end.
#include "compose.h"
#include "synth.h"

namespace modgen {

namespace {

enum Instrument { kKick = 1, kSnare, kHat, kOpenHat, kBass, kLead, kPadMinor, kPadMajor, kGuitar, kCrash };
enum Channel { kDrums = 0, kBassCh = 1, kLeadCh = 2, kBackCh = 3 };

const DrumKit kKit{kKick, kSnare, kHat, kOpenHat};
const Voice kLeadVoice{kLead, 0, -1, 0x33};
const Voice kBassVoice{kBass, 0, -1, 0};
const Voice kPickVoice{kGuitar, 0, 38, 0};
const Voice kGuitarLead{kGuitar, 0, 50, 0};

constexpr const char* kVerse = "F:16 Am:16 Bb:16 C:16";
constexpr const char* kChorus = "Dm:16 Bb:16 F:16 C:16";
constexpr const char* kMiddle = "Gm:16 Am:16 Bb:16 C:16";
constexpr const char* kDrive = "0 x 0 0 12 x 0 7";
constexpr const char* kTrain = "k.hhs.hhk.hhs.hH";

void Beat(Pattern& p, const char* fill) {
  for (int bar = 0; bar < 3; ++bar) PutDrums(p, kDrums, bar * 16, kTrain, kKit);
  PutDrums(p, kDrums, 48, fill, kKit);
}

Pattern Picking(const char* chords) {
  Pattern p(4);
  PutBroken(p, kBackCh, 0, chords, 2, 48, kPickVoice);
  return p;
}

Pattern Pad(const char* chords) {
  Pattern p(4);
  PutChords(p, kBackCh, 0, chords, kPadMinor, kPadMajor, 26);
  return p;
}

}  // namespace

Song ComposeVonat() {
  Song song;
  song.title = "vornikal 14: vonat";
  song.channels = 4;
  song.speed = 6;
  song.tempo = 118;
  song.samples = {MakeKick(),         MakeSnare(),         MakeClosedHat(),
                  MakeOpenHat(),      MakeBass(),          MakeLead(0.25, "lead"),
                  MakePadChord(true), MakePadChord(false), MakeGuitar(),
                  MakeCrash()};

  // 0: the guitar alone, the hats ticking like rails.
  Pattern intro = Picking(kVerse);
  for (int bar = 0; bar < 4; ++bar) PutDrums(intro, kDrums, bar * 16, "h.hhh.hhh.hhh.ho", kKit);

  // 1: the train starts: beat and bass.
  Pattern intro2 = Picking(kVerse);
  Beat(intro2, "k.hhs.hhk.s.sgss");
  PutBass(intro2, kBassCh, 0, kVerse, "0 - - - 0 - 12 -", 2, kBassVoice);

  // 2, 3: the verse.
  Pattern a1 = Picking(kVerse);
  Beat(a1, "k.hhs.hhk.hks.ho");
  PutCrash(a1, kDrums, kCrash);
  PutBass(a1, kBassCh, 0, kVerse, kDrive, 2, kBassVoice);
  PutMelody(a1, kLeadCh, 0,
            "c5:4 a4:2 c5:2 f5:4 e5:2 c5:2  e5:4 c5:2 a4:2 e4:8  "
            "d5:4 bb4:2 d5:2 f5:4 d5:4  c5:6 bb4:2 a4:4 g4:4",
            kLeadVoice);
  Pattern a2 = Picking(kVerse);
  Beat(a2, "k.hhs.hhk.s.sgss");
  PutBass(a2, kBassCh, 0, kVerse, kDrive, 2, kBassVoice);
  PutMelody(a2, kLeadCh, 0,
            "c5:4 a4:2 c5:2 f5:4 g5:2 a5:2  g5:4 e5:2 c5:2 a4:8  "
            "bb4:4 d5:4 f5:4 a5:4  g5:12 r:4",
            kLeadVoice);

  // 4, 5: the chorus over held chords.
  Pattern b1 = Pad(kChorus);
  Beat(b1, "k.hhs.hok.hhs.ho");
  PutCrash(b1, kDrums, kCrash);
  PutBass(b1, kBassCh, 0, kChorus, "0 0 12 0 0 0 12 7", 2, kBassVoice);
  PutMelody(b1, kLeadCh, 0, "a5:6 g5:2 f5:4 d5:4  f5:6 d5:2 bb4:8  c5:4 f5:4 a5:4 g5:2 f5:2  e5:8 g5:8",
            kLeadVoice);
  Pattern b2 = Pad(kChorus);
  Beat(b2, "k.s.s.ssk.sssgss");
  PutBass(b2, kBassCh, 0, kChorus, "0 0 12 0 0 0 12 7", 2, kBassVoice);
  PutMelody(b2, kLeadCh, 0, "a5:6 g5:2 f5:4 d5:4  d5:4 f5:4 bb5:8  a5:4 f5:4 c5:4 f5:4  e5:4 d5:4 c5:8",
            kLeadVoice);

  // 6: a break: only the train and the bass.
  Pattern drums(4);
  Beat(drums, "k.s.s.ssk.sssgss");
  PutBass(drums, kBassCh, 0, kVerse, "0 x 12 x 0 x 12 7", 2, kBassVoice);

  // 7, 8: the guitar's tune over the middle chords, a pad behind it.
  Pattern c1 = Pad(kMiddle);
  Beat(c1, "k.hhs.hhk.hks.ho");
  PutCrash(c1, kDrums, kCrash);
  PutBass(c1, kBassCh, 0, kMiddle, kDrive, 2, kBassVoice);
  PutMelody(c1, kLeadCh, 0,
            "d4:2 g4:2 bb4:2 g4:2 a4:4 g4:4  e4:2 a4:2 g4:2 e4:2 c4:8  "
            "f4:2 bb4:2 a4:2 f4:2 g4:4 f4:4  e4:2 g4:2 bb4:4 a4:4 g4:4",
            kGuitarLead);
  Pattern c2 = Pad(kMiddle);
  Beat(c2, "k.hhs.hhk.s.sgss");
  PutBass(c2, kBassCh, 0, kMiddle, kDrive, 2, kBassVoice);
  PutMelody(c2, kLeadCh, 0,
            "bb4:4 a4:2 g4:2 d4:4 g4:4  a4:4 g4:2 e4:2 c4:8  "
            "d4:2 f4:2 bb4:2 a4:2 bb4:4 d4:4  e4:4 g4:4 bb4:4 a4:4",
            kGuitarLead);

  // 9: the verse again with the pad, the lead an octave down, softer.
  Pattern a1_low = a1;
  ClearChannel(a1_low, kBackCh);
  PutChords(a1_low, kBackCh, 0, kVerse, kPadMinor, kPadMajor, 26);
  Transpose(a1_low, kLeadCh, -12);

  // 10: the end, slowing into F.
  Pattern outro = Picking("F:16 C:16 Bb:16 F:16");
  for (int bar = 0; bar < 3; ++bar) PutDrums(outro, kDrums, bar * 16, "k.hhs.hhk.hhs.hh", kKit);
  PutDrums(outro, kDrums, 48, "k...h...h...o...", kKit);
  PutBass(outro, kBassCh, 0, "F:16 C:16 Bb:16 F:16", "0 - - - 7 - 12 -", 2, kBassVoice);
  PutMelody(outro, kLeadCh, 0, "c5:8 a4:8  g4:8 e4:8  f4:8 d4:8  f4:16", kLeadVoice);
  for (int row = 52; row < 64; row += 2) {
    PutFx(outro, row, kBassCh, Fx::kVolumeSlide, 0x01);
    PutFx(outro, row + 1, kLeadCh, Fx::kVolumeSlide, 0x01);
  }

  song.patterns = {intro, intro2, a1, a2, b1, b2, drums, c1, c2, a1_low, outro};
  song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 0, 1, 7, 8, 6, 2, 3, 4, 5, 10};
  return song;
}

}  // namespace modgen
