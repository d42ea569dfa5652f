// The mouse driver and the keyboard buffer as the program sees them.
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "host/keys.h"
#include "input/input.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "support/rig.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  // A script that never runs out: polls do not end the run.
  vktest::Machine machine_{"wait 1000000000"};
  host::HeadlessHost& host_ = machine_.host();
};

TEST_F(InputTest, RangeClampsThePosition) {
  vk::Input().MousePresent = vk::MouseReset();
  ASSERT_TRUE(vk::Input().MousePresent);
  vk::MouseSetRange(0, 0, 625, 470);
  pc::HostMouseMove(639, 479);
  EXPECT_EQ(vk::MouseX(), 625);
  EXPECT_EQ(vk::MouseY(), 470);
  vk::MouseSetRange(1, 1, 620, 460);
  EXPECT_EQ(vk::MouseX(), 620);
  pc::HostMouseMove(0, 0);
  EXPECT_EQ(vk::MouseX(), 1);
  EXPECT_EQ(vk::MouseY(), 1);
  vk::MouseSetPosition(700, 300);
  EXPECT_EQ(vk::MouseX(), 620);
  EXPECT_EQ(vk::MouseY(), 300);
}

TEST_F(InputTest, BothButtonsAtOnce) {
  vk::Input().MousePresent = vk::MouseReset();
  pc::HostMouseButton(0, true);
  pc::HostMouseButton(1, true);
  EXPECT_TRUE(vk::MouseLeftDown());
  EXPECT_TRUE(vk::MouseRightDown());
  host_.SleepUntilUs(host_.NowUs() + pc::kMinimumPressUs);
  pc::HostMouseButton(0, false);
  EXPECT_FALSE(vk::MouseLeftDown());
  EXPECT_TRUE(vk::MouseRightDown());
}

TEST_F(InputTest, NoMouseMeansNoDriverCalls) {
  pc::MouseDriver().installed = false;
  vk::Input().MousePresent = vk::MouseReset();
  EXPECT_FALSE(vk::Input().MousePresent);
  pc::HostMouseButton(0, true);
  const uint64_t calls = pc::MouseDriver().calls;
  EXPECT_FALSE(vk::MouseLeftDown());
  EXPECT_FALSE(vk::MouseRightDown());
  EXPECT_EQ(pc::MouseDriver().calls, calls);
}

TEST_F(InputTest, ExtendedKeysReadAsZeroThenScanCode) {
  pc::PushKey({0x3C, 0});  // F2
  pc::PushKey({0x1E, 'a'});
  ASSERT_TRUE(vk::KeyPressed());
  EXPECT_EQ(vk::ReadKey(), 0);
  EXPECT_TRUE(vk::KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(vk::ReadKey(), 0x3C);
  EXPECT_EQ(vk::ReadKey(), 'a');
  EXPECT_FALSE(vk::KeyPressed());
  pc::PushKey({0x48, 0});
  vk::DiscardKeys();
  EXPECT_FALSE(vk::KeyPressed());
}

TEST_F(InputTest, TheBufferHoldsFifteenKeys) {
  for (int i = 0; i < 20; ++i) pc::PushKey({0, static_cast<uint8_t>('a' + i)});
  EXPECT_EQ(pc::Keyboard().buffer.size(), 15u);
}

TEST(KeyNames, ScriptNamesMapToPcCodes) {
  struct Case {
    const char* name;
    uint8_t scan, ascii;
  } cases[] = {{"Enter", 0x1C, 13}, {"Esc", 0x01, 27}, {"Backspace", 0x0E, 8}, {"F1", 0x3B, 0},
               {"F10", 0x44, 0},    {"PgDn", 0x51, 0}, {"Alt+1", 0x78, 0},     {"Alt+0", 0x81, 0},
               {"Alt+Q", 0x10, 0},  {"a", 0, 'a'},     {"0x93", 0, 0x93},      {"scan:0x3C", 0x3C, 0}};
  for (const Case& c : cases) {
    auto key = host::KeyFromName(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
    EXPECT_EQ(key->ascii, c.ascii) << c.name;
    EXPECT_EQ(host::KeyFromName(host::NameOfKey(*key))->ascii, c.ascii) << c.name;
  }
  EXPECT_FALSE(host::KeyFromName("Hyper"));
  EXPECT_FALSE(host::KeyFromName("0x00"));
}

TEST(KeyNames, BrowserKeyCodesMapToPcCodes) {
  struct Case {
    const char* code;
    bool alt;
    uint8_t scan, ascii;
  } cases[] = {{"Enter", false, 0x1C, 13},   {"NumpadEnter", false, 0x1C, 13},
               {"Escape", false, 0x01, 27},  {"Backspace", false, 0x0E, 8},
               {"Tab", false, 0x0F, 9},      {"F2", false, 0x3C, 0},
               {"F10", false, 0x44, 0},      {"ArrowUp", false, 0x48, 0},
               {"PageDown", false, 0x51, 0}, {"Home", false, 0x47, 0},
               {"Digit3", true, 0x7A, 0},    {"Digit0", true, 0x81, 0},
               {"KeyQ", true, 0x10, 0},      {"F4", true, 0x3E, 0}};
  for (const Case& c : cases) {
    auto key = host::KeyFromPhysical(c.code, c.alt);
    ASSERT_TRUE(key) << c.code;
    EXPECT_EQ(key->scan, c.scan) << c.code;
    EXPECT_EQ(key->ascii, c.ascii) << c.code;
  }
  // Keys that type text come as text; keys the PC had not are dropped.
  for (const char* code : {"KeyA", "Digit3", "Space", "Minus", "ShiftLeft", "F11", "AltLeft", ""}) {
    EXPECT_FALSE(host::KeyFromPhysical(code, false)) << code;
  }
  EXPECT_FALSE(host::KeyFromPhysical("KeyA", true));
  EXPECT_FALSE(host::KeyFromPhysical("Digit", true));
}

}  // namespace

namespace {

TEST(MouseClicks, AQuickClickIsHeldLongEnoughToBeSeen) {
  // Press and release arrive together (a tap, or a synthetic click): the
  // button reads down until the program has seen it down for a hand's click.
  host::HeadlessHost host{vktest::QuietHostOptions()};
  pc::BootMachine(host, {});
  vk::ResetInputState();
  vk::Input().MousePresent = vk::MouseReset();
  pc::HostMouseButton(0, true);
  pc::HostMouseButton(0, false);
  EXPECT_TRUE(vk::MouseLeftDown());
  EXPECT_TRUE(vk::MouseX() < 640);  // position reads leave the press alone
  EXPECT_TRUE(vk::MouseLeftDown());
  host.SleepUntilUs(host.NowUs() + pc::kMinimumPressUs);
  EXPECT_FALSE(vk::MouseLeftDown());
  // A release after a long press the program has seen takes effect at once.
  pc::HostMouseButton(1, true);
  EXPECT_TRUE(vk::MouseRightDown());
  host.SleepUntilUs(host.NowUs() + pc::kMinimumPressUs);
  pc::HostMouseButton(1, false);
  EXPECT_FALSE(vk::MouseRightDown());
  // A program busy for longer than the whole click still sees the press,
  // for a click's time from its first look.
  pc::HostMouseButton(0, true);
  host.SleepUntilUs(host.NowUs() + 3 * pc::kMinimumPressUs);
  pc::HostMouseButton(0, false);
  host.SleepUntilUs(host.NowUs() + 3 * pc::kMinimumPressUs);
  EXPECT_TRUE(vk::MouseLeftDown());
  EXPECT_TRUE(vk::MouseLeftDown());
  host.SleepUntilUs(host.NowUs() + pc::kMinimumPressUs);
  EXPECT_FALSE(vk::MouseLeftDown());
  // The first look at a quick click is a pointer update that reads only the
  // position, a while after the click (the host slept until the release was
  // due): the button read that follows still sees the press.
  pc::HostMouseButton(0, true);
  pc::HostMouseButton(0, false);
  host.SleepUntilUs(host.NowUs() + pc::kMinimumPressUs + 10'000);
  EXPECT_TRUE(vk::MouseX() < 640);
  EXPECT_TRUE(vk::MouseY() < 480);
  EXPECT_TRUE(vk::MouseLeftDown());
  host.SleepUntilUs(host.NowUs() + pc::kMinimumPressUs);
  EXPECT_FALSE(vk::MouseLeftDown());
}

}  // namespace

TEST(KeyNames, TypedTextComesAsTheMagazineCodePageBytes) {
  struct Case {
    const char* utf8;
    bool keep_controls;
    std::vector<uint8_t> want;
    bool all_typed;
  } cases[] = {
      // The Hungarian letters on the magazine's own code points.
      {"K\xC5\x91 \xC3\xBC", false, {'K', 0x93, ' ', 0x81}, true},
      {"\xC5\x90\xC5\xB0", false, {0xA7, 0x98}, true},
      // A character the code page lacks is left out and named.
      {"a\xE2\x82\xAC" "b", false, {'a', 'b'}, false},
      // No key types a control character as text; a script may.
      {"a\tb", false, {'a', 'b'}, true},
      {"a\tb", true, {'a', 9, 'b'}, true},
      {"", false, {}, true},
  };
  for (const Case& c : cases) {
    bool all_typed = !c.all_typed;
    std::vector<uint8_t> got;
    for (const pc::BiosKey key : host::KeysOfText(c.utf8, c.keep_controls, &all_typed)) {
      EXPECT_EQ(key.scan, 0) << c.utf8;
      got.push_back(key.ascii);
    }
    EXPECT_EQ(got, c.want) << c.utf8;
    EXPECT_EQ(all_typed, c.all_typed) << c.utf8;
  }
}
