// The video adapter: five 64 KB banks of video memory behind a 64 KB window
// at A000h, the VBE calls the program uses, BIOS modes 03h and 13h, the DAC
// (ports 3C8h/3C9h) and the retrace bit of port 3DAh.
//
// A write that lands beyond the visible screen is dropped; no write can leave
// its buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

enum class VideoMode : uint16_t {
  kText = 0x03,     // 80x25 colour text
  kVga320 = 0x13,   // 320x200, 256 colours, linear at A000h
  kVesa640 = 0x101  // 640x480, 256 colours, banked
};

inline constexpr int kVideoMemoryBytes = 5 * 65536;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct VgaConfig {
  bool vesa_present = true;
  uint8_t granularity_kb = 64;  // 64 or 4 in tests
  // Window A attributes (mode info byte 2): bit 0 supported, bit 1
  // readable, bit 2 writeable. Window B gets what A lacks.
  uint8_t window_a_attributes = 0x07;
};

struct VgaState {
  VgaConfig config;
  VideoMode mode = VideoMode::kText;
  // Mode 101h: 640x480 linear bytes; mode 13h: the first 64000 bytes.
  std::array<uint8_t, kVideoMemoryBytes> memory{};
  uint16_t window_position[2] = {0, 0};  // in granularity units, A and B
  uint64_t bank_calls = 0;               // VBE function 4F05h calls
  // DAC: 256 entries of 6-bit red, green, blue.
  std::array<std::array<uint8_t, 3>, 256> dac{};
  uint8_t dac_write_index = 0;
  uint8_t dac_component = 0;
  uint64_t dac_writes = 0;
  // Retrace emulation: the state seen by the last read of port 3DAh.
  bool last_retrace_bit = false;
  bool retrace_read_before = false;
  // Bumped whenever anything visible changes (once per write call); the
  // host presents on change.
  uint64_t change_serial = 1;
  // Where each window starts in video memory and the end of what the mode
  // shows, kept current by mode sets and window moves: the write path reads
  // only these.
  uint64_t window_base[2] = {0, 0};
  uint64_t visible_limit = 0;
};

namespace vga_detail {
extern VgaState g_vga;

inline bool WindowAWrites() { return (g_vga.config.window_a_attributes & 0x04) != 0; }
}  // namespace vga_detail

VgaState& Vga();
// Power-on state (the machine's boot). Set config fields before a mode set.
void ResetVga();

// INT 10h AX=4F00h: returns AL (4Fh when a VBE answers). The 512-byte
// controller information buffer receives a "VESA" signature.
uint8_t VbeGetControllerInfo(uint8_t* info512);
// INT 10h AX=4F02h.
void VbeSetMode(uint16_t mode);
// INT 10h AX=4F01h: fills the 256-byte mode information block.
void VbeGetModeInfo(uint16_t mode, uint8_t* block256);
// INT 10h AX=4F05h, BH=0: window 0 (A) or 1 (B) to a position in
// granularity units.
void VbeSetWindowPosition(uint8_t window, uint16_t position);
// INT 10h AH=0: BIOS modes 03h and 13h.
void BiosSetMode(uint8_t mode);

// Access through the 64 KB window at A000h (offset 0..65535). Writes go
// through the writeable window, reads through the readable one. What lies
// past the screen is dropped.
inline void WindowWrite(uint16_t offset, uint8_t value) {
  using namespace vga_detail;
  const uint64_t linear = g_vga.window_base[WindowAWrites() ? 0 : 1] + offset;
  if (linear >= g_vga.visible_limit) return;
  g_vga.memory[static_cast<size_t>(linear)] = value;
  ++g_vga.change_serial;
}
// Bytes stored at successive window offsets (a run that passes offset
// 65535 stops there; what lies past the screen is dropped).
void WindowWriteSpan(uint16_t offset, const uint8_t* bytes, uint32_t count);
// `count` copies of one value at successive window offsets, with the same
// limits.
void WindowFill(uint16_t offset, uint8_t value, uint32_t count);
// `rows` rows of `width` bytes taken from `pixels` one after the other, row
// r stored at window offset offset + r * pitch under the limits of
// WindowWriteSpan (rows that would start past offset 65535 are dropped).
void WindowWriteBlock(uint16_t offset, const uint8_t* pixels, uint32_t width, uint32_t rows, uint32_t pitch);
uint8_t WindowRead(uint16_t offset);

// Port I/O of the DAC and the input status register.
void OutPort(uint16_t port, uint8_t value);
uint8_t InPort(uint16_t port);

// Period of the vertical retrace for the current mode, in microseconds
// (60 Hz in mode 101h, 70 Hz otherwise).
uint64_t RetracePeriodUs();

// Marks the screen changed (used by the console for the text screen).
void MarkScreenChanged();

}  // namespace pc
