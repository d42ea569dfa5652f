/*
 * Emulates the display adapter: mode sets, the VESA information calls, two 64 KB windows onto one
 * linear frame memory, the palette ports and the retrace status port. A pixel write adds its
 * offset to the cached base of the writing window and is cut at the window's end and the visible
 * limit. UpdateWindowMap derives those bases and the limit, so it must run after a change of mode,
 * window position or granularity. Changes to pixels or palette move change_serial, by which others
 * notice a new picture.
 */
#include "platform/vga.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/text_layer.h"

namespace pc {

namespace vga_detail {
VgaState g_vga;
}  // namespace vga_detail

namespace {

using vga_detail::g_vga;

constexpr uint32_t kScreenBytes = kScreenWidth * kScreenHeight;  // 307200
constexpr uint32_t kMode13Bytes = 320 * 200;

// A window's base is its position in granularity units: position 2 at 64 KB starts at byte 131072.
// Outside the VESA mode both bases are 0, and in text mode the limit is 0 too, so window writes
// land nowhere and reads give 0.
void UpdateWindowMap() {
  for (int w = 0; w < 2; ++w) {
    g_vga.window_base[w] =
        g_vga.mode == VideoMode::kVesa640
            ? uint64_t{g_vga.window_position[w]} * uint64_t{g_vga.config.granularity_kb} * 1024u
            : 0;
  }
  g_vga.visible_limit = g_vga.mode == VideoMode::kVesa640  ? kScreenBytes
                        : g_vga.mode == VideoMode::kVga320 ? kMode13Bytes
                                                           : 0;
}

// The sixteen colours the BIOS loads on a mode set (6-bit values).
constexpr uint8_t kDefaultColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Resetting the index and component also drops a colour that was only partly written.
void LoadDefaultPalette() {
  for (auto& entry : g_vga.dac) entry = {0, 0, 0};
  for (int i = 0; i < 16; ++i) {
    g_vga.dac[i] = {kDefaultColours[i][0], kDefaultColours[i][1], kDefaultColours[i][2]};
  }
  g_vga.dac_write_index = 0;
  g_vga.dac_component = 0;
}

// UpdateWindowMap reads the mode and the window positions, so it has to follow both. Memory is
// cleared even when the mode is the one already set.
void EnterMode(VideoMode mode) {
  ConsoleFlushMirror();
  g_vga.mode = mode;
  g_vga.memory.fill(0);
  g_vga.window_position[0] = 0;
  g_vga.window_position[1] = 0;
  LoadDefaultPalette();
  if (mode == VideoMode::kText) ConsoleResetScreen();
  LayerReset();
  UpdateWindowMap();
  ++g_vga.change_serial;
}

// Bit 1 of the attributes marks window A as readable; without it reads go through window B.
bool WindowAReads() { return (g_vga.config.window_a_attributes & 0x02) != 0; }

// Where a store of up to `count` bytes at window offset `offset` lands and
// how many of them are kept: the run stops at the window's end and at the
// screen's.
uint32_t WriteTarget(uint16_t offset, uint32_t count, uint64_t& linear) {
  count = std::min<uint32_t>(count, 65536u - offset);
  linear = g_vga.window_base[vga_detail::WindowAWrites() ? 0 : 1] + offset;
  // This test must precede the subtraction below, which is unsigned and would wrap to a huge
  // count.
  if (linear >= g_vga.visible_limit) return 0;
  // With a base of 262144 and a limit of 307200, a run of 100 bytes at offset 45000 keeps 56.
  return static_cast<uint32_t>(std::min<uint64_t>(count, g_vga.visible_limit - linear));
}

}  // namespace

VgaState& Vga() { return g_vga; }

// The configuration returns to its defaults as well, so settings made before this call are lost.
void ResetVga() {
  g_vga = VgaState{};
  LayerReset();
  UpdateWindowMap();
}

// The buffer must hold 512 bytes. When VESA is absent or there is no display it is left untouched
// and 0x00 is returned in place of 0x4F, the code for a supported call.
uint8_t VbeGetControllerInfo(uint8_t* info512) {
  if (!g_vga.config.vesa_present || !TheHost().HasDisplay()) return 0x00;
  std::memset(info512, 0, 512);
  std::memcpy(info512, "VESA", 4);
  info512[4] = 0x02;  // version 1.2
  info512[5] = 0x01;
  return 0x4F;
}

// The mask drops the flag bits above the mode number, so 0x4101 sets the mode like 0x101. Other
// modes are ignored and the current one stays.
void VbeSetMode(uint16_t mode) {
  if ((mode & 0x1FF) == 0x101) EnterMode(VideoMode::kVesa640);
}

void VbeGetModeInfo(uint16_t mode, uint8_t* block256) {
  std::memset(block256, 0, 256);
  // The block is already zeroed here, so for another mode the caller finds the "supported" bit
  // clear.
  if ((mode & 0x1FF) != 0x101) return;
  const uint8_t a = g_vga.config.window_a_attributes;
  // Window B gets the rights that A lacks: a = 0x03 (read only) gives b = 0x05 (write only), and a
  // = 0x07 leaves b = 0x01 with neither.
  const uint8_t b = static_cast<uint8_t>(0x01 | ((~a) & 0x06));
  block256[0] = 0x9B;  // supported, colour, graphics
  block256[2] = a;
  block256[3] = b;
  block256[4] = g_vga.config.granularity_kb;
  block256[6] = 64;  // window size in KB
  block256[8] = 0x00;
  block256[9] = 0xA0;  // window A segment
  block256[10] = 0x00;
  block256[11] = 0xA0;
  // Words are stored low byte first: 640 is 0x280, so 0x80 and then 0x02.
  block256[16] = 640 & 0xFF;  // bytes per scan line
  block256[17] = 640 >> 8;
  block256[18] = 640 & 0xFF;
  block256[19] = 640 >> 8;
  block256[20] = 480 & 0xFF;
  block256[21] = 480 >> 8;
  block256[25] = 8;  // bits per pixel
}

// Only the mapping moves, no pixel changes, so change_serial stays. The position is kept in every
// mode but takes effect only in the VESA one.
void VbeSetWindowPosition(uint8_t window, uint16_t position) {
  ++g_vga.bank_calls;
  g_vga.window_position[window & 1] = position;
  UpdateWindowMap();
}

// Bit 7 is masked off, so 0x93 acts like 0x13, clearing of memory included.
void BiosSetMode(uint8_t mode) {
  if ((mode & 0x7F) == 0x13) EnterMode(VideoMode::kVga320);
  if ((mode & 0x7F) == 0x03) EnterMode(VideoMode::kText);
}

void WindowWriteSpan(uint16_t offset, const uint8_t* bytes, uint32_t count) {
  uint64_t linear = 0;
  const uint32_t n = WriteTarget(offset, count, linear);
  if (n == 0) return;
  std::memcpy(g_vga.memory.data() + linear, bytes, n);
  ++g_vga.change_serial;
}

void WindowFill(uint16_t offset, uint8_t value, uint32_t count) {
  uint64_t linear = 0;
  const uint32_t n = WriteTarget(offset, count, linear);
  if (n == 0) return;
  std::memset(g_vga.memory.data() + linear, value, n);
  ++g_vga.change_serial;
}

void WindowWriteBlock(uint16_t offset, const uint8_t* pixels, uint32_t width, uint32_t rows, uint32_t pitch) {
  if (rows == 0 || width == 0) return;
  const uint64_t last_row = uint64_t{offset} + uint64_t{rows - 1} * pitch;
  const uint64_t base = g_vga.window_base[vga_detail::WindowAWrites() ? 0 : 1];
  // Row offsets never decrease, so if the last row fits the window and the screen, all of them do
  // and no row needs clipping.
  if (last_row + width <= 65536u && base + last_row + width <= g_vga.visible_limit) {
    // All of it inside the window and on the screen (a character cell).
    uint8_t* out = g_vga.memory.data() + base + offset;
    // A constant size lets the compiler copy a character row without a library call.
    if (width == 8) {
      for (uint32_t r = 0; r < rows; ++r) std::memcpy(out + size_t{r} * pitch, pixels + size_t{r} * 8, 8);
    } else {
      for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(out + size_t{r} * pitch, pixels + size_t{r} * width, width);
    }
    ++g_vga.change_serial;
    return;
  }
  bool wrote = false;
  for (uint32_t r = 0; r < rows; ++r) {
    const uint64_t at = uint64_t{offset} + uint64_t{r} * pitch;
    // Later rows start no earlier, so none of them can be back in the window. The break also keeps
    // the cast to 16 bits below from wrapping to the window's start.
    if (at > 0xFFFF) break;
    uint64_t linear = 0;
    const uint32_t n = WriteTarget(static_cast<uint16_t>(at), width, linear);
    if (n == 0) continue;
    // The source advances by the full width even when a row was cut, or the rows after it would
    // shift.
    std::memcpy(g_vga.memory.data() + linear, pixels + size_t{r} * width, n);
    wrote = true;
  }
  if (wrote) ++g_vga.change_serial;
}

uint8_t WindowRead(uint16_t offset) {
  const uint64_t linear = g_vga.window_base[WindowAReads() ? 0 : 1] + offset;
  return linear >= g_vga.visible_limit ? 0 : g_vga.memory[static_cast<size_t>(linear)];
}

void OutPort(uint16_t port, uint8_t value) {
  if (port == 0x3C8) {
    g_vga.dac_write_index = value;
    g_vga.dac_component = 0;
  } else if (port == 0x3C9) {
    // The component cycles through red, green and blue, then the index moves on: after index 1,
    // the bytes 63, 0, 0, 0, 63, 0 make colour 1 red and colour 2 green.
    g_vga.dac[g_vga.dac_write_index][g_vga.dac_component] = value & 0x3F;
    ++g_vga.dac_writes;
    if (++g_vga.dac_component == 3) {
      g_vga.dac_component = 0;
      ++g_vga.dac_write_index;  // wraps at 256
    }
    ++g_vga.change_serial;
  }
}

uint64_t RetracePeriodUs() { return g_vga.mode == VideoMode::kVesa640 ? 1000000 / 60 : 1000000 / 70; }

uint8_t InPort(uint16_t port) {
  if (port != 0x3DA) return 0xFF;
  Host& host = TheHost();
  const uint64_t period = RetracePeriodUs();
  // The retrace takes the first twelfth of each period: 1388 of 16666 microseconds in the VESA
  // mode.
  const uint64_t retrace_length = period / 12;
  auto in_retrace = [&](uint64_t t) { return t % period < retrace_length; };
  uint64_t now = host.NowUs();
  bool bit = in_retrace(now);
  // A first read, or one that sees a changed bit, returns at once; only a repeat of the same value
  // waits.
  if (g_vga.retrace_read_before && bit == g_vga.last_retrace_bit) {
    // The caller is spinning on the bit: sleep to its next change, on the
    // absolute schedule of the refresh.
    const uint64_t frame_start = now - now % period;
    // At time 20000 with a period of 16666 the frame began at 16666 and its retrace is over, so
    // the next change is at 33332. At 17000 the bit is still set and clears at 18054.
    const uint64_t next = bit ? frame_start + retrace_length : frame_start + period;
    host.SleepUntilUs(next);
    host.Pump();
    bit = !bit;  // a late wake-up still sees the change it slept for
  }
  g_vga.retrace_read_before = true;
  g_vga.last_retrace_bit = bit;
  // Both status bits move together, so a caller may poll either the retrace bit (0x08) or the
  // display-off bit (0x01).
  return static_cast<uint8_t>((bit ? 0x08 : 0x00) | (bit ? 0x01 : 0x00));
}

// In text mode TextLayerSerial includes this counter, so readers of the text notice the change as
// well.
void MarkScreenChanged() { ++g_vga.change_serial; }

}  // namespace pc
