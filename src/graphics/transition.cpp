#include "graphics/transition.h"

#include <cmath>

#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "platform/clock.h"

namespace vk {

namespace {

TransitionState g_transition;

constexpr int32_t kScreenPixels = 640 * 480;

// A linear congruential generator; Random(n) is uniform in 0..n-1.
uint32_t Random(uint32_t n) {
  g_transition.RandomSeed = g_transition.RandomSeed * 134775813u + 1u;
  return static_cast<uint32_t>((static_cast<uint64_t>(g_transition.RandomSeed) * n) >> 32);
}

uint8_t PixelAt(int32_t position) {
  return GetPixel(static_cast<uint16_t>(position % 640), static_cast<uint16_t>(position / 640));
}

void SetPixelAt(int32_t position, uint8_t colour) {
  PutPixel(static_cast<uint16_t>(position % 640), static_cast<uint16_t>(position / 640), colour);
}

void InitialiseParticles() {
  for (Particle& p : g_transition.Particles) {
    const uint32_t r = Random(64000);
    p.down_chance = static_cast<uint8_t>(((r / 256) * 255) / 256 + 5);
    p.right_chance = static_cast<uint8_t>((p.down_chance * (r % 256)) / 256 + 1);
    const uint32_t a = Random(600);
    p.position = static_cast<int32_t>(a * Random(600));
  }
}

void MoveParticle(Particle& p, uint8_t colour) {
  if (p.position < kScreenPixels && PixelAt(p.position) == colour) SetPixelAt(p.position, 0);
  if (p.right_chance >= Random(255)) p.position += 1;
  if (p.down_chance >= Random(255)) p.position += 640;
  if (p.position > kScreenPixels) {
    // Fallen off the bottom: a fresh start on the top row.
    p.right_chance = static_cast<uint8_t>(Random(640) & 0xFF);
    p.down_chance = static_cast<uint8_t>(Random(255));
    p.position = static_cast<int32_t>(Random(640));
  }
  // Only black pixels take a particle, so the picture's own colours are
  // never changed: the particles seem to pass behind them.
  if (p.position < kScreenPixels && PixelAt(p.position) == 0) SetPixelAt(p.position, colour);
}

}  // namespace

TransitionState& Transition() { return g_transition; }
void ResetTransitionState() { g_transition = TransitionState{}; }

void ParticleTransition(uint8_t colour, bool initialise, uint16_t seconds) {
  g_transition.RandomSeed = pc::TimeOfDaySeed();
  if (initialise) InitialiseParticles();

  const uint32_t start = pc::BiosTicks();
  const uint32_t end = start + static_cast<uint32_t>(std::lround(seconds * 18.2));
  for (;;) {
    // One pass per retrace: on a fast machine an unpaced loop would flash
    // the particles across the screen instead of letting them drift.
    WaitRetrace();
    for (Particle& p : g_transition.Particles) MoveParticle(p, colour);
    if (InputPending()) break;
    if (static_cast<int32_t>(pc::BiosTicks() - end) >= 0) break;
  }
}

}  // namespace vk
