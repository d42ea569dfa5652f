/*
 * Paints a blue text-mode imitation of a system error and holds the program there until one key
 * combination arrives. The music volume goes to 0 before the mode switch and is set again from the
 * music state once the wait ends. The function returns still in text mode, so going back to
 * graphics is left to its caller.
 */
#include "reader/crash.h"

#include "graphics/screen.h"
#include "input/input.h"
#include "platform/console.h"
#include "sound/music.h"

namespace vk {

namespace {

// Rows 6..21 below the title; the last one keeps the cursor behind it.
constexpr const char* kCrashLines[] = {
    "",
    "     Hiba:0E, keletkezett:0028:C103B9E2 MSTCP(01) + 000041AE VxD H\xA1v\xA0s",
    "     helye:0028:C0039B38 NDIS(01) + 00000D7C VxD.",
    "     Val\xA2sz\xA1n\x81leg folytathatja.",
    "",
    "         *  Az ESC billenty\xFBvel visszat\x82rhet a Windowshoz.",
    "         *  Az ENTER billenty\xFBvel bez\xA0rhatja ezt az alkalmaz\xA0st.",
    "            Ez esetben minden olyan inform\xA0"
    "ci\xA2t elvesz\xA1t az alkalmaz\xA0sban,",
    "            amelyet nem mentett el.",
    "         *  A CTRL+ALT+DEL billenty\xFBk ism\x82telt megnyom\xA0s\xA0val \xA3jraind\xA1thatja",
    "            a sz\xA0m\xA1t\xA2g\x82pet. Ekkor mindegyik alkalmaz\xA0s el nem mentett",
    "            inform\xA0"
    "ci\xA2"
    "anyaga elveszik!",
    "",
    "            A folytat\xA0shoz nyomja meg valamelyik billenty\xFBt!",
    "",
    "                        OK (ENTER) vagy m\x82gsem (ESC): OK",
};

}  // namespace

void ShowCrashScreen() {
  SetMusicVolume(0);
  SetTextMode();
  pc::ConsoleTextBackground(1);
  pc::ConsoleClear();
  pc::ConsoleTextBackground(7);
  pc::ConsoleTextColour(1);
  pc::ConsoleGotoXY(38, 5);
  pc::ConsoleWriteLine(" Windows ");
  pc::ConsoleTextBackground(1);
  pc::ConsoleTextColour(15);
  constexpr size_t count = sizeof kCrashLines / sizeof kCrashLines[0];
  for (size_t i = 0; i < count; ++i) {
    if (i + 1 < count) {
      pc::ConsoleWriteLine(kCrashLines[i]);
    } else {
      pc::ConsoleWrite(kCrashLines[i]);
    }
  }
  // An extended key arrives as two reads, a 0 and then its scan code. Ordinary keys, the offered
  // ENTER and ESC included, are dropped. After a 0 the second read is made even for other keys, so
  // a scan code is not taken for a character on the next round.
  for (;;) {
    const uint8_t key = ReadKey();
    if (key != 0) continue;
    if (ReadKey() == scan::kAltQ) break;
  }
  SetMusicVolume(Music().MusicVolume);
}

}  // namespace vk
