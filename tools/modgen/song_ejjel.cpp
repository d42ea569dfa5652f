// "Ejjel": a slow night piece in D minor, 100 BPM. Bell arpeggios over soft
// chords, a walking bass and a laid-back beat.
#include "compose.h"
#include "synth.h"

namespace modgen {

namespace {

enum Instrument { kKick = 1, kSnare, kHat, kOpenHat, kBass, kBell, kPadMinor, kPadMajor };
enum Channel { kDrums = 0, kBassCh = 1, kBellCh = 2, kPadCh = 3 };

const DrumKit kKit{kKick, kSnare, kHat, kOpenHat};
const Voice kBellVoice{kBell, 0, -1, 0};
const Voice kBassVoice{kBass, 0, 48, 0};

constexpr const char* kFirst = "Dm:16 Bb:16 F:16 C:16";
constexpr const char* kSecond = "Gm:16 Dm:16 Bb:16 A:16";
constexpr const char* kArpFirst =
    "d4:2 f4:2 a4:2 d5:2 a4:2 f4:2 a4:2 f4:2  bb3:2 d4:2 f4:2 bb4:2 f4:2 d4:2 f4:2 d4:2 "
    "f3:2 a3:2 c4:2 f4:2 c4:2 a3:2 c4:2 a3:2  c4:2 e4:2 g4:2 c5:2 g4:2 e4:2 g4:2 e4:2";
constexpr const char* kWalk = "0 - - - 7 - 12 -";

void Groove(Pattern& p) {
  for (int bar = 0; bar < 4; ++bar) PutDrums(p, kDrums, bar * 16, "k...h.g.s...h..h", kKit);
}

}  // namespace

Song ComposeEjjel() {
  Song song;
  song.title = "vornikal 14: ejjel";
  song.channels = 4;
  song.speed = 6;
  song.tempo = 100;
  song.samples = {MakeKick(), MakeSnare(), MakeClosedHat(),    MakeOpenHat(),
                  MakeBass(), MakeBell(),  MakePadChord(true), MakePadChord(false)};

  Pattern p0(4);
  PutChords(p0, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 30);
  PutMelody(p0, kBellCh, 0, kArpFirst, Voice{kBell, 0, 36, 0});

  Pattern p1(4);
  PutChords(p1, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 32);
  PutMelody(p1, kBellCh, 0, kArpFirst, Voice{kBell, 0, 36, 0});
  PutBass(p1, kBassCh, 0, kFirst, kWalk, 2, kBassVoice);
  Groove(p1);

  Pattern p2(4);
  PutChords(p2, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 32);
  PutMelody(p2, kBellCh, 0, "a4:6 g4:2 f4:4 e4:4  d4:6 f4:2 bb4:8  a4:4 c5:4 f4:8  e4:6 d4:2 c4:4 e4:4",
            kBellVoice);
  PutBass(p2, kBassCh, 0, kFirst, kWalk, 2, kBassVoice);
  Groove(p2);

  Pattern p3(4);
  PutChords(p3, kPadCh, 0, kSecond, kPadMinor, kPadMajor, 32);
  PutMelody(p3, kBellCh, 0,
            "d5:6 c5:2 bb4:4 a4:4  f4:6 e4:2 d4:8  d4:4 f4:4 bb4:4 a4:2 g4:2  a4:4 c#5:4 e5:8", kBellVoice);
  PutBass(p3, kBassCh, 0, kSecond, kWalk, 2, kBassVoice);
  for (int bar = 0; bar < 3; ++bar) PutDrums(p3, kDrums, bar * 16, "k...h.g.s...h..h", kKit);
  PutDrums(p3, kDrums, 48, "k...h.g.s.g.sgss", kKit);

  Pattern p4(4);
  PutChords(p4, kPadCh, 0, kSecond, kPadMinor, kPadMajor, 32);
  PutMelody(p4, kBellCh, 0,
            "g3:2 bb3:2 d4:2 g4:2 d4:2 bb3:2 d4:2 bb3:2  d4:2 f4:2 a4:2 d5:2 a4:2 f4:2 a4:2 f4:2 "
            "bb3:2 d4:2 f4:2 bb4:2 f4:2 d4:2 f4:2 d4:2  a3:2 c#4:2 e4:2 a4:2 e4:2 c#4:2 e4:2 c#4:2",
            Voice{kBell, 0, 36, 0});
  PutBass(p4, kBassCh, 0, kSecond, kWalk, 2, kBassVoice);
  Groove(p4);

  Pattern end(4);
  PutChords(end, kPadCh, 0, "Dm:64", kPadMinor, kPadMajor, 32);
  PutMelody(end, kBellCh, 0, "d5:8 a4:8 f4:8 d4:40", kBellVoice);
  PutBass(end, kBassCh, 0, "D:64", "0 - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -", 2,
          kBassVoice);
  PutDrums(end, kDrums, 0, "k...............", kKit);
  for (int row = 24; row < 64; ++row) PutFx(end, row, kPadCh, Fx::kVolumeSlide, 0x01);
  for (int row = 32; row < 64; ++row) PutFx(end, row, kBassCh, Fx::kVolumeSlide, 0x01);

  song.patterns = {p0, p1, p2, p3, p4, end};
  song.orders = {0, 1, 2, 3, 2, 3, 4, 5};
  return song;
}

}  // namespace modgen
