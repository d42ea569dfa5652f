// The BIOS keyboard buffer: 15 keys of (scan code, character). Reading gives
// one byte; an extended key reads as 0 and then its scan code.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/host.h"

namespace pc {

inline constexpr int kKeyBufferCapacity = 15;

struct KeyboardState {
  std::deque<BiosKey> buffer;
  bool scan_pending = false;  // the 0 of an extended key was read
  uint8_t pending_scan = 0;
  TextEntry text_entry = TextEntry::kNone;
};

KeyboardState& Keyboard();

// The host's side (PushKey, KeyBufferFull) is declared in host.h.

// Marks the prompt that reads text while it lives (the previous one after).
class TextEntryScope {
 public:
  explicit TextEntryScope(TextEntry kind) : saved_(Keyboard().text_entry) { Keyboard().text_entry = kind; }
  ~TextEntryScope() { Keyboard().text_entry = saved_; }
  TextEntryScope(const TextEntryScope&) = delete;
  TextEntryScope& operator=(const TextEntryScope&) = delete;

 private:
  TextEntry saved_;
};

// Program side. KeyPressed pumps the host; when nothing is waiting the host
// idles briefly. ReadKey waits for a key. Both throw QuitSignal once the
// host asked to quit.
bool KeyPressed();
uint8_t ReadKey();
// Whether a key is in the buffer now, without asking the host for more.
bool KeyInBuffer();

}  // namespace pc
