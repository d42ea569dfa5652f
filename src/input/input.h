// The mouse driver's seven operations and the keyboard rules every part of
// the program shares.
#pragma once

#include <cstdint>

namespace vk {

struct InputState {
  bool MousePresent = false;
};

InputState& Input();
void ResetInputState();

bool MouseReset();
bool MouseLeftDown();  // false without a driver call when no mouse
bool MouseRightDown();
uint16_t MouseX();
uint16_t MouseY();
void MouseSetPosition(uint16_t x, uint16_t y);
void MouseSetRange(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);

// Keyboard: a key waiting (removes nothing), read one byte (waits; an
// extended key reads as 0 then its scan code), discard waiting keys.
bool KeyPressed();
uint8_t ReadKey();
void DiscardKeys();

// Scan codes of the extended keys the program uses.
namespace scan {
inline constexpr uint8_t kAltQ = 0x10;
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
inline constexpr uint8_t kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51;
inline constexpr uint8_t kAlt1 = 0x78;  // Alt+1 .. Alt+9, Alt+0 = 78h..81h
inline constexpr uint8_t kAlt0 = 0x81;
}  // namespace scan

}  // namespace vk
