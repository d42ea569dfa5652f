/*
 * Queues keys from the host in one shared state and hands them to the program byte by byte. When
 * nothing waits, KeyPressed polls the host once, while ReadKey keeps polling until a key arrives.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"

namespace pc {

namespace {
KeyboardState g_keyboard;
}

KeyboardState& Keyboard() { return g_keyboard; }

bool PushKey(BiosKey key) {
  if (KeyBufferFull()) return false;
  g_keyboard.buffer.push_back(key);
  NoteInputEvent();
  return true;
}

bool KeyBufferFull() { return static_cast<int>(g_keyboard.buffer.size()) >= kKeyBufferCapacity; }

bool KeyInBuffer() { return g_keyboard.scan_pending || !g_keyboard.buffer.empty(); }

TextEntry PromptTextEntry() { return g_keyboard.text_entry; }

bool KeyPressed() {
  if (KeyInBuffer()) return true;
  PollHost();
  return KeyInBuffer();
}

uint8_t ReadKey() {
  // The second half of an extended key goes out before any queued key: scan 0x48 reads as 0, then
  // 0x48.
  if (g_keyboard.scan_pending) {
    g_keyboard.scan_pending = false;
    return g_keyboard.pending_scan;
  }
  while (g_keyboard.buffer.empty()) {
    // After the quit was signalled a wait must not block the shutdown.
    if (QuitThrown()) return 27;
    PollHost();
  }
  BiosKey key = g_keyboard.buffer.front();
  g_keyboard.buffer.pop_front();
  if (key.ascii == 0) {
    g_keyboard.scan_pending = true;
    g_keyboard.pending_scan = key.scan;
    return 0;
  }
  return key.ascii;
}

}  // namespace pc
