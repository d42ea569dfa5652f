#include "graphics/transition.h"

namespace vk {

namespace {
TransitionState g_transition;
}

TransitionState& Transition() { return g_transition; }
void ResetTransitionState() { g_transition = TransitionState{}; }
void ParticleTransition(uint8_t, bool, uint16_t) {}

}  // namespace vk
