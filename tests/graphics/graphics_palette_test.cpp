// The DAC entries the palette operations program.
#include <gtest/gtest.h>

#include "support/rig.h"

using vktest::Rig;

namespace {

using Dac = std::array<uint8_t, 3>;

TEST(GraphicsPalette, ComponentsAndInterfaceColours) {
  Rig rig;
  vk::SetColour(5, 255, 128, 3);
  EXPECT_EQ(Rig::Dac(5), (Dac{63, 32, 0}));

  vk::ShowUiColours();
  EXPECT_EQ(Rig::Dac(100), (Dac{45, 45, 45}));
  EXPECT_EQ(Rig::Dac(102), (Dac{7, 7, 30}));
  EXPECT_EQ(Rig::Dac(106), (Dac{62, 62, 0}));
  // Hidden interface colours keep the pointer white and black.
  vk::HideUiColours();
  for (int i = 100; i <= 107; ++i) EXPECT_EQ(Rig::Dac(i), (Dac{0, 0, 0})) << i;
  EXPECT_EQ(Rig::Dac(108), (Dac{63, 63, 63}));
  EXPECT_EQ(Rig::Dac(109), (Dac{0, 0, 0}));
  EXPECT_EQ(Rig::Dac(5), (Dac{63, 32, 0}));
  // The text colour follows its table entry.
  vk::Palette().UiColours[0] = {200, 100, 40};
  vk::ShowUiColours();
  EXPECT_EQ(Rig::Dac(100), (Dac{50, 25, 10}));

  vk::BlackPalette();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Rig::Dac(i), (Dac{0, 0, 0})) << i;
  vk::ResetPaletteState();
  EXPECT_EQ(vk::Palette().UiColours[0].r, 180);
}

}  // namespace
