// The BIOS keyboard buffer: 15 keys of (scan code, character). Reading gives
// one byte; an extended key reads as 0 and then its scan code.
#pragma once

#include <cstdint>
#include <deque>

namespace pc {

struct BiosKey {
  uint8_t scan = 0;
  uint8_t ascii = 0;  // 0 for an extended key
};

inline constexpr int kKeyBufferCapacity = 15;

struct KeyboardState {
  std::deque<BiosKey> buffer;
  bool scan_pending = false;  // the 0 of an extended key was read
  uint8_t pending_scan = 0;
};

KeyboardState& Keyboard();

// Host side: put a key into the buffer. False when the buffer is full.
bool PushKey(BiosKey key);
bool KeyBufferFull();

// Program side. KeyPressed pumps the host; when nothing is waiting the host
// idles briefly. ReadKey waits for a key. Both throw QuitSignal once the
// host asked to quit.
bool KeyPressed();
uint8_t ReadKey();
// Whether a key is in the buffer now, without asking the host for more.
bool KeyInBuffer();

}  // namespace pc
