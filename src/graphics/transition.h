// The opening effect: single pixels in one colour drifting right and down
// over the black parts of the logo, like snow, for a number of seconds or
// until a key or mouse button.
#pragma once

#include <array>
#include <cstdint>

namespace vk {

struct Particle {
  uint8_t right_chance = 0;  // moves right when >= random(255)
  uint8_t down_chance = 0;   // moves down when >= random(255)
  int32_t position = 0;      // linear pixel index y * 640 + x
};

inline constexpr int kParticleCount = 300;

struct TransitionState {
  std::array<Particle, kParticleCount> Particles{};
  uint32_t RandomSeed = 0;
};

TransitionState& Transition();
void ResetTransitionState();

// Runs the effect in `colour`; with `initialise` the particles get fresh
// chances and places, else they go on from where the last call left them.
void ParticleTransition(uint8_t colour, bool initialise, uint16_t seconds);

}  // namespace vk
