// The emulated adapter under the screen primitives: banks, window
// positions, the last pixel, rectangles, the retrace.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "support/rig.h"

namespace {

class ScreenTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { vk::SetGraphicsMode(); }
  uint8_t At(int x, int y) { return pc::Vga().memory[static_cast<size_t>(y * 640 + x)]; }
  vktest::Machine machine_{vktest::MachineOptions{.granularity_kb = static_cast<uint8_t>(GetParam())}};
};

TEST_P(ScreenTest, PixelsLandAtTheirLinearOffsetAcrossBanks) {
  const int units = 64 / GetParam();
  vk::PutPixel(255, 102, 7);  // offset 65535: last byte of bank 0
  EXPECT_EQ(pc::Vga().window_position[0], 0);
  vk::PutPixel(256, 102, 9);  // offset 65536: first byte of bank 1
  EXPECT_EQ(pc::Vga().window_position[0], units);
  vk::PutPixel(639, 479, 11);  // bank 4, the screen's last byte
  EXPECT_EQ(pc::Vga().window_position[0], 4 * units);
  EXPECT_EQ(vk::Screen().CurrentBank, 4);
  EXPECT_EQ(At(255, 102), 7);
  EXPECT_EQ(At(256, 102), 9);
  EXPECT_EQ(At(639, 479), 11);
  EXPECT_EQ(vk::GetPixel(256, 102), 9);
  EXPECT_EQ(vk::GetPixel(255, 102), 7);
}

TEST_P(ScreenTest, BankCallsOnlyWhenTheBankChanges) {
  const uint64_t before = pc::Vga().bank_calls;
  vk::PutPixel(10, 10, 1);
  vk::PutPixel(11, 10, 1);
  EXPECT_EQ(pc::Vga().bank_calls, before);  // still bank 0
  // Alternating between banks 0 and 1: one call per pixel after the first.
  for (int i = 0; i < 4; ++i) {
    vk::PutPixel(255, 102, 1);
    vk::PutPixel(256, 102, 1);
  }
  EXPECT_EQ(pc::Vga().bank_calls, before + 7);
}

TEST_P(ScreenTest, WritesPastTheScreenAreDropped) {
  // Offset 307200 and beyond lies in bank 4 but past the last pixel.
  vk::PutPixel(0, 480, 5);
  vk::PutPixel(639, 511, 5);
  for (uint8_t v : pc::Vga().memory) ASSERT_EQ(v, 0);
  // A window position far past the memory drops writes too.
  pc::VbeSetWindowPosition(0, 0xFFFF);
  for (int offset = 0; offset < 65536; offset += 4096) pc::WindowWrite(static_cast<uint16_t>(offset), 3);
  for (uint8_t v : pc::Vga().memory) ASSERT_EQ(v, 0);
}

TEST_P(ScreenTest, FillRectAndFrame) {
  vk::FillRect(10, 10, 9, 20, 4);   // x1 > x2: nothing
  vk::FillRect(10, 21, 20, 20, 4);  // y1 > y2: nothing
  for (uint8_t v : pc::Vga().memory) ASSERT_EQ(v, 0);
  vk::FillRect(5, 5, 5, 5, 4);
  EXPECT_EQ(At(5, 5), 4);
  EXPECT_EQ(At(4, 5) + At(6, 5) + At(5, 4) + At(5, 6), 0);
  vk::DrawFrame(100, 100, 103, 102, 6);
  EXPECT_EQ(At(100, 100), 6);
  EXPECT_EQ(At(103, 102), 6);
  EXPECT_EQ(At(101, 101), 0);
  EXPECT_EQ(At(102, 101), 0);
  EXPECT_EQ(At(103, 101), 6);
}

// FillRect writes runs of pixels; what it leaves (memory, window
// positions, bank calls, the remembered bank) must be what PutPixel for
// every pixel, rows outer, leaves.
TEST_P(ScreenTest, FillRectLeavesWhatPixelByPixelLeaves) {
  struct Case {
    const char* what;
    uint16_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"the whole screen", 0, 0, 639, 479},
      {"rows across the end of bank 0", 200, 100, 300, 104},
      {"whole rows from a bank end", 0, 101, 639, 205},
      {"rows wider than the screen wrap", 600, 50, 700, 52},
      {"640-wide rows starting mid-row", 5, 300, 644, 303},
      {"rows past the screen's end", 0, 470, 639, 500},
      {"banks past 255 compare by their low byte", 0, 26213, 700, 26216},
      {"one pixel, the last of the screen", 639, 479, 639, 479},
  };
  uint64_t calls_before = 0;
  auto state = [&] {
    const pc::VgaState& v = pc::Vga();
    return std::make_tuple(std::vector<uint8_t>(v.memory.begin(), v.memory.end()),
                           v.bank_calls - calls_before, v.window_position[0], v.window_position[1],
                           vk::Screen().CurrentBank);
  };
  for (uint8_t attributes : {uint8_t{0x07}, uint8_t{0x03}}) {  // window A writes, or B does
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      pc::Vga().config.window_a_attributes = attributes;
      auto start = [&] {
        pc::Vga().memory.fill(0);
        vk::SetGraphicsMode();
        vk::SelectWriteBank(2);
        calls_before = pc::Vga().bank_calls;
      };
      start();
      vk::FillRect(c.x1, c.y1, c.x2, c.y2, 9);
      const auto spans = state();
      start();
      for (uint32_t y = c.y1; y <= c.y2; ++y)
        for (uint32_t x = c.x1; x <= c.x2; ++x)
          vk::PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), 9);
      EXPECT_TRUE(spans == state());
    }
  }
}

// The run stores of the window keep the limits of a store per byte: a run
// stops at the window's end, and what lies past the screen is dropped.
TEST_P(ScreenTest, WindowRunsKeepTheLimitsOfSingleStores) {
  struct Case {
    const char* what;
    uint16_t bank;
    uint16_t offset;
    uint32_t width, rows, pitch;
  };
  const Case cases[] = {
      {"a cell inside a bank", 0, 1000, 8, 16, 640},
      {"rows running past the window's end", 1, 64000, 8, 16, 640},
      {"a row crossing the window's end", 2, 65530, 12, 1, 640},
      {"rows past the screen's end in bank 4", 4, 45000, 8, 16, 640},
      {"a run starting past the screen", 4, 60000, 100, 1, 0},
  };
  uint8_t pixels[16 * 100];
  for (size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<uint8_t>(1 + i % 250);
  const int units = 64 / GetParam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> expected;
    for (int pass = 0; pass < 2; ++pass) {
      pc::Vga().memory.fill(0);
      pc::VbeSetWindowPosition(0, static_cast<uint16_t>(c.bank * units));
      if (pass == 0) {
        for (uint32_t r = 0; r < c.rows; ++r)
          for (uint32_t x = 0; x < c.width; ++x) {
            const uint32_t at = c.offset + r * c.pitch + x;
            // A row stops at the window's end.
            if (c.offset + r * c.pitch <= 0xFFFF && at <= 0xFFFF)
              pc::WindowWrite(static_cast<uint16_t>(at), pixels[r * c.width + x]);
          }
        expected.assign(pc::Vga().memory.begin(), pc::Vga().memory.end());
      } else {
        const uint64_t serial = pc::Vga().change_serial;
        pc::WindowWriteBlock(c.offset, pixels, c.width, c.rows, c.pitch);
        EXPECT_LE(pc::Vga().change_serial - serial, 1u);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pc::Vga().memory.begin()));
        if (c.rows == 1) {
          pc::Vga().memory.fill(0);
          pc::WindowWriteSpan(c.offset, pixels, c.width);
          EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pc::Vga().memory.begin()));
          pc::Vga().memory.fill(0);
          pc::WindowFill(c.offset, 7, c.width);
          for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(pc::Vga().memory[i], expected[i] != 0 ? 7 : 0) << i;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Granularity, ScreenTest, ::testing::Values(64, 4));

TEST(ScreenModes, ModeInfoDecidesTheWindows) {
  host::HeadlessHost host{host::HeadlessOptions{}};
  pc::BootMachine(host, {});
  // Window A only readable: writes must go through window B.
  pc::Vga().config.window_a_attributes = 0x03;
  vk::ResetScreenState();
  vk::SetGraphicsMode();
  EXPECT_EQ(vk::Screen().VesaWindows.read_window, 0);
  EXPECT_EQ(vk::Screen().VesaWindows.write_window, 1);
  vk::PutPixel(256, 102, 8);
  EXPECT_EQ(pc::Vga().window_position[1], 1);
  EXPECT_EQ(pc::Vga().memory[65536], 8);
}

TEST(ScreenModes, DetectionNeedsADisplay) {
  host::HeadlessOptions options;
  options.display = false;
  host::HeadlessHost host{options};
  pc::BootMachine(host, {});
  EXPECT_FALSE(vk::DetectVesa());
  host::HeadlessHost shown{host::HeadlessOptions{}};
  pc::BootMachine(shown, {});
  EXPECT_TRUE(vk::DetectVesa());
}

TEST(ScreenModes, Mode13IsLinearAndModeSetsClear) {
  host::HeadlessHost host{host::HeadlessOptions{}};
  pc::BootMachine(host, {});
  vk::SetGraphicsMode();
  vk::PutPixel(1, 1, 9);
  vk::SetMode320x200();
  EXPECT_EQ(pc::Vga().mode, pc::VideoMode::kVga320);
  EXPECT_EQ(pc::Vga().memory[641], 0);
  pc::WindowWrite(320 * 199 + 319, 5);
  pc::WindowWrite(64000, 5);  // past the 320x200 screen
  EXPECT_EQ(pc::Vga().memory[63999], 5);
  EXPECT_EQ(pc::Vga().memory[64000], 0);
}

TEST(Retrace, WaitReturnsAtTheStartOfTheNextRetrace) {
  host::HeadlessHost host{host::HeadlessOptions{}};
  pc::BootMachine(host, {});
  vk::SetGraphicsMode();
  const uint64_t period = pc::RetracePeriodUs();  // 60 Hz in mode 101h
  EXPECT_EQ(period, 1000000u / 60);
  host.SleepUntilUs(10 * period + 1);  // inside the retrace of frame 10
  vk::WaitRetrace();
  EXPECT_EQ(host.NowUs(), 11 * period);
  vk::WaitRetrace();  // called during a retrace: waits a whole frame
  EXPECT_EQ(host.NowUs(), 12 * period);
  vk::SetTextMode();
  EXPECT_EQ(pc::RetracePeriodUs(), 1000000u / 70);
}

}  // namespace
