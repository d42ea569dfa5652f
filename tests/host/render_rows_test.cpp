// The window converts only the rows of the screen that changed.
#include <gtest/gtest.h>

#include "host/render.h"
#include "platform/console.h"
#include "platform/vga.h"
#include "support/rig.h"

namespace {

// Takes one kept host::Frame through a series of changes to the emulated VGA and text console and
// checks which rows each RenderFrame reports. The band runs from changed_top up to, but not
// including, changed_bottom. The steps build on each other, since each band is relative to the
// call before, so their order matters.
TEST(RenderRows, OnlyChangedRowsAreConvertedAndTheFrameStaysWhole) {
  vktest::Rig rig;
  auto& vga = pc::Vga();
  host::Frame frame;
  host::RenderFrame(frame);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(frame.changed_top, 0);
  EXPECT_EQ(frame.changed_bottom, 480);

  host::RenderFrame(frame);
  EXPECT_EQ(frame.changed_top, frame.changed_bottom);  // nothing new

  // DAC components run from 0 to 63, so a red of 63 comes out as FF in the pixel.
  vga.dac[7] = {63, 0, 0};
  vga.memory[100 * 640 + 5] = 7;
  vga.memory[300 * 640 + 639] = 7;
  host::RenderFrame(frame);
  // The palette changed: every row again.
  EXPECT_EQ(frame.changed_top, 0);
  EXPECT_EQ(frame.changed_bottom, 480);
  EXPECT_EQ(frame.pixels[100 * 640 + 5], 0xFF0000u);

  vga.memory[200 * 640] = 7;
  vga.memory[479 * 640 + 320] = 7;
  host::RenderFrame(frame);
  // One band covers both changes, rows 200 and 479, along with the untouched rows between them.
  EXPECT_EQ(frame.changed_top, 200);
  EXPECT_EQ(frame.changed_bottom, 480);
  EXPECT_EQ(frame.pixels[200 * 640], 0xFF0000u);
  EXPECT_EQ(frame.pixels[479 * 640 + 320], 0xFF0000u);

  // The kept frame equals one rendered afresh.
  host::Frame fresh;
  host::RenderFrame(fresh);
  EXPECT_EQ(frame.pixels, fresh.pixels);

  // Another mode: another size, every row.
  vga.mode = pc::VideoMode::kText;
  pc::Console().cells[3 * pc::kTextColumns + 2] = pc::TextCell{'A', 0x1F};
  host::RenderFrame(frame);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 400);
  EXPECT_EQ(frame.changed_bottom - frame.changed_top, 400);
  pc::Console().cells[20 * pc::kTextColumns + 79] = pc::TextCell{'B', 0x4E};
  host::RenderFrame(frame);
  EXPECT_EQ(frame.changed_top, 320);
  EXPECT_EQ(frame.changed_bottom, 336);
  host::Frame fresh_text;
  host::RenderFrame(fresh_text);
  EXPECT_EQ(frame.pixels, fresh_text.pixels);
}

}  // namespace
