// "Ejjel": a slow night piece in D minor, 100 BPM. Bell arpeggios over soft
// chords, a walking bass and a laid-back beat; later a picked guitar takes
// the chords, a short break on the drums, a second melody, and the end
// settles on D minor without falling silent.
#include "compose.h"
#include "synth.h"

namespace modgen {

namespace {

enum Instrument { kKick = 1, kSnare, kHat, kOpenHat, kBass, kBell, kPadMinor, kPadMajor, kGuitar, kCrash };
enum Channel { kDrums = 0, kBassCh = 1, kBellCh = 2, kPadCh = 3 };

const DrumKit kKit{kKick, kSnare, kHat, kOpenHat};
const Voice kBellVoice{kBell, 0, -1, 0};
const Voice kBassVoice{kBass, 0, 38, 0};
const Voice kGuitarVoice{kGuitar, 0, 36, 0};

constexpr const char* kFirst = "Dm:16 Bb:16 F:16 C:16";
constexpr const char* kSecond = "Gm:16 Dm:16 Bb:16 A:16";
constexpr const char* kArpFirst =
    "d4:2 f4:2 a4:2 d5:2 a4:2 f4:2 a4:2 f4:2  bb3:2 d4:2 f4:2 bb4:2 f4:2 d4:2 f4:2 d4:2 "
    "f3:2 a3:2 c4:2 f4:2 c4:2 a3:2 c4:2 a3:2  c4:2 e4:2 g4:2 c5:2 g4:2 e4:2 g4:2 e4:2";
constexpr const char* kWalk = "0 - - - 7 - 12 -";
constexpr const char* kThird = "Bb:16 C:16 Am:16 Dm:16";

void Groove(Pattern& p) {
  for (int bar = 0; bar < 4; ++bar) PutDrums(p, kDrums, bar * 16, "k.hhh.g.s.hhh.hh", kKit);
}

// The guitar picks the chords in place of the pad.
void Picked(Pattern& p, const char* chords) {
  ClearChannel(p, kPadCh);
  PutBroken(p, kPadCh, 0, chords, 2, 48, kGuitarVoice);
}

}  // namespace

Song ComposeEjjel() {
  Song song;
  song.title = "vornikal 14: ejjel";
  song.channels = 4;
  song.speed = 6;
  song.tempo = 100;
  song.samples = {MakeKick(), MakeSnare(),        MakeClosedHat(),     MakeOpenHat(), MakeBass(),
                  MakeBell(), MakePadChord(true), MakePadChord(false), MakeGuitar(),  MakeCrash()};

  Pattern p0(4);
  PutChords(p0, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 26);
  PutMelody(p0, kBellCh, 0, kArpFirst, Voice{kBell, 0, 36, 0});

  Pattern p1(4);
  PutChords(p1, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 27);
  PutMelody(p1, kBellCh, 0, kArpFirst, Voice{kBell, 0, 36, 0});
  PutBass(p1, kBassCh, 0, kFirst, kWalk, 2, kBassVoice);
  Groove(p1);

  Pattern p2(4);
  PutChords(p2, kPadCh, 0, kFirst, kPadMinor, kPadMajor, 27);
  PutMelody(p2, kBellCh, 0, "a4:6 g4:2 f4:4 e4:4  d4:6 f4:2 bb4:8  a4:4 c5:4 f4:8  e4:6 d4:2 c4:4 e4:4",
            kBellVoice);
  PutBass(p2, kBassCh, 0, kFirst, kWalk, 2, kBassVoice);
  Groove(p2);

  Pattern p3(4);
  PutChords(p3, kPadCh, 0, kSecond, kPadMinor, kPadMajor, 27);
  PutMelody(p3, kBellCh, 0,
            "d5:6 c5:2 bb4:4 a4:4  f4:6 e4:2 d4:8  d4:4 f4:4 bb4:4 a4:2 g4:2  a4:4 c#5:4 e5:8", kBellVoice);
  PutBass(p3, kBassCh, 0, kSecond, kWalk, 2, kBassVoice);
  for (int bar = 0; bar < 3; ++bar) PutDrums(p3, kDrums, bar * 16, "k.hhh.g.s.hhh.hh", kKit);
  PutDrums(p3, kDrums, 48, "k.h.h.g.s.g.sgss", kKit);

  Pattern p4(4);
  PutChords(p4, kPadCh, 0, kSecond, kPadMinor, kPadMajor, 27);
  PutMelody(p4, kBellCh, 0,
            "g3:2 bb3:2 d4:2 g4:2 d4:2 bb3:2 d4:2 bb3:2  d4:2 f4:2 a4:2 d5:2 a4:2 f4:2 a4:2 f4:2 "
            "bb3:2 d4:2 f4:2 bb4:2 f4:2 d4:2 f4:2 d4:2  a3:2 c#4:2 e4:2 a4:2 e4:2 c#4:2 e4:2 c#4:2",
            Voice{kBell, 0, 36, 0});
  PutBass(p4, kBassCh, 0, kSecond, kWalk, 2, kBassVoice);
  Groove(p4);

  // 5: the end: D minor held, the bell's last notes, a slow fade that
  // stops short of silence before the piece starts again.
  Pattern end(4);
  PutChords(end, kPadCh, 0, "Dm:48", kPadMinor, kPadMajor, 27);
  PutMelody(end, kBellCh, 0, "d5:8 a4:8 f4:8 a4:8 d4:16", kBellVoice);
  PutBass(end, kBassCh, 0, "D:48", "0 - - - - - - - 7 - - - - - - - 12 - - - - - - -", 2, kBassVoice);
  PutDrums(end, kDrums, 0, "k...h...h...h...k...h...h.......o...............", kKit);
  for (int row = 32; row < 48; row += 3) {
    PutFx(end, row, kPadCh, Fx::kVolumeSlide, 0x01);
    PutFx(end, row + 1, kBassCh, Fx::kVolumeSlide, 0x01);
  }
  EndAfter(end, 47);

  // 6: the groove with the guitar doubling the bell arpeggios.
  Pattern p6 = p1;
  Picked(p6, kFirst);
  PutCrash(p6, kDrums, kCrash);

  // 7, 8: both melodies again, the guitar picking the chords.
  Pattern p7 = p2;
  Picked(p7, kFirst);
  Pattern p8 = p3;
  Picked(p8, kSecond);

  // 9: a short break: drums and bass alone.
  Pattern p9(4);
  for (int bar = 0; bar < 3; ++bar) PutDrums(p9, kDrums, bar * 16, "k.hhh.g.s.hhh.hh", kKit);
  PutDrums(p9, kDrums, 48, "k.h.s.g.s.gss.so", kKit);
  PutBass(p9, kBassCh, 0, kFirst, "0 - 12 - 7 - 12 -", 2, kBassVoice);

  // 10, 11: a third melody over Bb C Am Dm, bell and then guitar.
  Pattern p10(4);
  PutChords(p10, kPadCh, 0, kThird, kPadMinor, kPadMajor, 26);
  PutMelody(p10, kBellCh, 0, "f4:6 g4:2 a4:4 bb4:4  g4:6 a4:2 c5:8  e4:4 a4:4 c5:4 e5:4  d5:12 r:4",
            kBellVoice);
  PutBass(p10, kBassCh, 0, kThird, kWalk, 2, kBassVoice);
  Groove(p10);
  PutCrash(p10, kDrums, kCrash);
  Pattern p11(4);
  Picked(p11, kThird);
  PutMelody(p11, kBellCh, 0, "d5:4 c5:4 bb4:4 a4:4  e4:4 g4:4 c5:8  c5:4 b4:2 a4:2 e4:8  f4:4 e4:4 d4:8",
            kBellVoice);
  PutBass(p11, kBassCh, 0, kThird, kWalk, 2, kBassVoice);
  Groove(p11);

  song.patterns = {p0, p1, p2, p3, p4, end, p6, p7, p8, p9, p10, p11};
  song.orders = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 1, 2, 3, 4, 10, 11, 7, 8, 5};
  return song;
}

}  // namespace modgen
