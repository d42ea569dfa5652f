/*
 * Holds the single options record that the whole program shares.
 */
#include "session/program_options.h"

namespace vk {

namespace {
ProgramOptions g_program_options;
}

ProgramOptions& TheProgramOptions() { return g_program_options; }

}  // namespace vk
