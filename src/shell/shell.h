// The top of the program: start-up, the main loop over targets, shutdown and
// the quit screen.
#pragma once

namespace vk {

// Resets every state of the program to what a fresh process has. The bound
// issue (directory and key) stays bound.
void ResetProgram();

// One pass of the main loop: opens the session's current place, decides the
// next place and makes it the current one. Returns false once the loop is
// to end.
bool MainLoopPass();

// The whole run after BootMachine: ResetProgram, start-up, the main loop and
// shutdown; returns the exit code. Catches pc::ProgramExit and
// pc::QuitSignal.
int RunReader();

}  // namespace vk
