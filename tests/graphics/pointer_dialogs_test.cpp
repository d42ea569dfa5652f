// The pointer (clipping, save and restore), the buttons, the exit
// question, the volume gauge and the any-input poll.
#include <gtest/gtest.h>

#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "reader/volume_gauge.h"
#include "graphics/pcx_fixture.h"
#include "support/rig.h"
#include "platform/keyboard.h"

using vktest::Rig;

namespace {

void MouseTo(int x, int y) { pc::HostMouseMove(x, y); }

TEST(PointerDraw, ClipsAtTheScreenEdgeAndRestoresWhatItCovered) {
  Rig rig;
  vk::MouseSetRange(0, 0, 625, 470);
  for (int i = 0; i < 640 * 480; ++i) pc::Vga().memory[i] = static_cast<uint8_t>(i * 7 % 97);
  const auto before = pc::Vga().memory;
  MouseTo(625, 470);
  vk::ShowPointer();
  vk::ShowPointer();  // already shown: nothing more drawn or saved
  const auto& arrow = vk::PointerBitmap(vk::kShapeArrow);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const int x = 626 + i, y = 471 + j;
      if (x >= 640 || y >= 480) continue;
      const uint8_t want = arrow[j][i] ? arrow[j][i] : before[static_cast<size_t>(y) * 640 + x];
      ASSERT_EQ(Rig::Pixel(x, y), want) << x << "," << y;
    }
  // Nothing spilled into the next rows' starts or behind the screen.
  for (size_t i = 640 * 480; i < pc::Vga().memory.size(); ++i) ASSERT_EQ(pc::Vga().memory[i], 0);
  for (int y = 472; y < 480; ++y) ASSERT_EQ(Rig::Pixel(0, y), before[static_cast<size_t>(y) * 640]);
  vk::HidePointer();
  EXPECT_TRUE(pc::Vga().memory == before);
  // A second hide must not write the saved pixels again.
  pc::Vga().memory[471 * 640 + 626] = 0x55;
  vk::HidePointer();
  EXPECT_EQ(Rig::Pixel(626, 471), 0x55);
}

TEST(PointerDraw, ShapesFollowTheirRules) {
  Rig rig;
  Rig::FillScreen(0);
  MouseTo(100, 100);
  // The current shape does nothing, even while hidden.
  vk::SetPointerShape(vk::kShapeArrow);
  EXPECT_FALSE(vk::Pointer().PointerVisible);
  EXPECT_EQ(Rig::Pixel(101, 101), 0);
  // Another shape shows the pointer in it.
  vk::SetPointerShape(vk::kShapeHand);
  EXPECT_TRUE(vk::Pointer().PointerVisible);
  EXPECT_EQ(Rig::Pixel(105, 101), vk::kColourBlack);  // the hand's fingertip
  EXPECT_EQ(Rig::Pixel(101, 101), 0);
  // Moving redraws it at the new place.
  MouseTo(200, 150);
  vk::UpdatePointer();
  EXPECT_EQ(Rig::Pixel(105, 101), 0);
  EXPECT_EQ(Rig::Pixel(205, 151), vk::kColourBlack);
  EXPECT_EQ(vk::Pointer().PointerX, 200);

  // Without a mouse nothing is drawn at all.
  Rig no_mouse("", false);
  Rig::FillScreen(0);
  vk::ShowPointer();
  vk::SetPointerShape(vk::kShapeHand);
  EXPECT_EQ(Rig::Pixel(321, 241), 0);
}

TEST(PointerButtons, DrawOnlyOnAChangeOfState) {
  Rig rig("", false);
  vktest::PcxSpec in, out;
  in.width = out.width = 2;
  in.stream = {7, 7};
  out.stream = {8, 8};
  rig.Add("GOMB3BE.PCX", vktest::MakePcx(in));
  rig.Add("GOMB3KI.PCX", vktest::MakePcx(out));
  rig.Bind();
  Rig::FillScreen(0);
  const auto& b3 = vk::ButtonTable[2];
  vk::SetButton(3, false);  // released already: nothing drawn
  EXPECT_EQ(Rig::Pixel(b3.x1, b3.y1), 0);
  vk::SetButton(3, true);
  EXPECT_EQ(Rig::Pixel(b3.x1, b3.y1), 7);
  EXPECT_TRUE(vk::Pointer().ButtonPressed[2]);
  pc::Vga().memory[b3.y1 * 640 + b3.x1] = 0;
  vk::SetButton(3, true);  // pressed already
  EXPECT_EQ(Rig::Pixel(b3.x1, b3.y1), 0);
  vk::SetButton(3, false);
  EXPECT_EQ(Rig::Pixel(b3.x1 + 1, b3.y1), 8);
  vk::SetButton(9, true);  // no such button
  vk::ClearButtons();
  for (bool pressed : vk::Pointer().ButtonPressed) EXPECT_FALSE(pressed);
}

TEST(PointerExit, KeysAndClicksAnswer) {
  struct Case {
    const char* script;
    bool mouse;
    bool yes;
  };
  const Case cases[] = {
      {"key i\n", true, true},
      {"key I\n", false, true},
      {"key N\n", true, false},
      {"key Esc\n", true, false},
      {"key Enter\n", false, false},
      {"key Up\nwait 30\nkey i\n", true, true},  // an extended key is no answer
      {"move 365 230\nwait 30\nclick 365 230\n", true, true},
      {"move 360 220\nwait 30\nclick 360 220\n", true, true},
      {"move 400 230\nwait 30\nclick 400 230\n", true, false},
      {"move 371 230\nwait 30\nclick 371 230\n", true, false},
      {"move 365 230\nwait 30\nclick 365 230 right\n", true, false},
  };
  // A click is judged where the pointer was last drawn, so the scripts let
  // the pointer follow the mouse before they press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script, c.mouse);
    vktest::PcxSpec dialog;
    dialog.width = 2;
    dialog.stream = {3, 3};
    rig.Add("BIZTOS.PCX", vktest::MakePcx(dialog));
    rig.Bind();
    EXPECT_EQ(vk::ConfirmExit(), c.yes);
    EXPECT_EQ(Rig::Pixel(188, 204), 3);  // the question stays on the screen
    EXPECT_FALSE(vk::Pointer().PointerVisible);
    EXPECT_TRUE(pc::Keyboard().buffer.empty() || c.mouse);
    EXPECT_FALSE(pc::Keyboard().scan_pending);
  }
}

TEST(PointerExit, HandShowsOverTheAnswerAreas) {
  Rig rig("move 365 230\nwait 20\nmove 300 300\nwait 20\nkey n\n");
  rig.Bind();
  MouseTo(100, 100);
  vk::ConfirmExit();
  // Leaving the yes area chose the hand from the place being left.
  EXPECT_EQ(vk::Pointer().PointerShape, vk::kShapeHand);
}

TEST(PointerGauge, EmptyAndFullBars) {
  for (uint8_t volume : {uint8_t{0}, uint8_t{1}, uint8_t{64}}) {
    SCOPED_TRACE(int{volume});
    Rig rig;
    Rig::FillScreen(0x77);
    vk::Music().MusicVolume = volume;
    vk::DrawVolumeGauge();
    EXPECT_EQ(Rig::Pixel(627, 204), vk::kColourWhite);
    EXPECT_EQ(Rig::Pixel(637, 272), vk::kColourWhite);
    EXPECT_EQ(Rig::Pixel(638, 205), 0);
    EXPECT_EQ(Rig::Pixel(626, 195), vk::kColourWhite);  // the M of MAX
    EXPECT_EQ(Rig::Pixel(627, 194), 0);                 // label backgrounds drawn
    EXPECT_EQ(Rig::Pixel(626, 275), vk::kColourWhite);  // the M of MIN
    EXPECT_EQ(Rig::Pixel(639, 194), 0x77);
    for (int y = 205; y <= 271; ++y) {
      const bool level = y <= 270 && y >= 271 - volume;
      ASSERT_EQ(Rig::Pixel(630, y), level ? vk::kColourBlue : 0) << y;
      ASSERT_EQ(Rig::Pixel(635, y), level ? vk::kColourBlue : 0) << y;
      ASSERT_EQ(Rig::Pixel(629, y), 0) << y;
      ASSERT_EQ(Rig::Pixel(636, y), 0) << y;
    }
    if (volume == 64) {
      EXPECT_EQ(Rig::Pixel(632, 207), vk::kColourBlue);
    }
  }
}

TEST(PointerInput, PendingInputIsConsumed) {
  Rig rig("key F5\nwait 20\ndown left\nwait 20\nup left\nwait 20\n");
  bool key = false;
  while (!key) key = vk::InputPending();
  EXPECT_TRUE(pc::Keyboard().buffer.empty());
  EXPECT_FALSE(pc::Keyboard().scan_pending);  // both codes of F5 were read
  bool button = false;
  while (!button) button = vk::InputPending();
  EXPECT_TRUE(vk::MouseLeftDown());
}

}  // namespace
