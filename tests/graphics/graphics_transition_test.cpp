// The opening effect: how long it runs, what ends it, and that particles
// only ever touch black pixels.
#include <gtest/gtest.h>

#include "graphics/transition.h"
#include "support/rig.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

using vktest::Rig;

namespace {

TEST(GraphicsTransition, RunsTenSecondsOrUntilAKey) {
  {
    Rig rig("wait 20000\n");
    const uint32_t start = pc::BiosTicks();
    vk::ParticleTransition(254, true, 10);
    const uint32_t ticks = pc::BiosTicks() - start;
    EXPECT_GE(ticks, 182u);
    EXPECT_LE(ticks, 183u);
  }
  {
    Rig rig("wait 1000\nkey Right\n");
    const uint32_t start = pc::BiosTicks();
    vk::ParticleTransition(254, true, 10);
    const uint32_t ticks = pc::BiosTicks() - start;
    EXPECT_GE(ticks, 18u);
    EXPECT_LE(ticks, 21u);
    EXPECT_TRUE(pc::Keyboard().buffer.empty());  // the key was used up, both codes
    EXPECT_FALSE(pc::Keyboard().scan_pending);
  }
  {
    Rig rig("wait 500\ndown left\nwait 100\nup left\n");
    const uint32_t start = pc::BiosTicks();
    vk::ParticleTransition(254, true, 10);
    EXPECT_LE(pc::BiosTicks() - start, 12u);
  }
}

TEST(GraphicsTransition, ParticlesPassBehindThePicture) {
  Rig rig("wait 20000\n");
  // Left half a picture, right half black.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 320; ++x) pc::Vga().memory[static_cast<size_t>(y) * 640 + x] = 5;
  vk::ParticleTransition(254, true, 3);
  int particles = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t p = Rig::Pixel(x, y);
      if (x < 320)
        ASSERT_EQ(p, 5) << x << "," << y;
      else
        ASSERT_TRUE(p == 0 || p == 254) << x << "," << y;
      particles += p == 254;
    }
  EXPECT_GT(particles, 0);
  EXPECT_LE(particles, vk::kParticleCount);
  for (size_t i = 640 * 480; i < pc::Vga().memory.size(); ++i) ASSERT_EQ(pc::Vga().memory[i], 0);
}

TEST(GraphicsTransition, ParticlesFallingOffRestartOnTheTopRow) {
  Rig rig("wait 20000\n");
  auto& particles = vk::Transition().Particles;
  for (auto& p : particles) p = {0, 0, 1000};  // parked near the top
  particles[0] = {0, 255, 639 + 479 * 640};    // moves down off the screen
  // No seconds: exactly one pass, without fresh particles.
  vk::ParticleTransition(254, false, 0);
  EXPECT_LT(particles[0].position, 640);
  EXPECT_EQ(Rig::Pixel(639, 479), 0);
  const int32_t restarted = particles[0].position;
  EXPECT_EQ(pc::Vga().memory[static_cast<size_t>(restarted)], 254);
}

}  // namespace
