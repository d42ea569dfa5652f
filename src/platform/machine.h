// The emulated PC as a whole: its devices, the host it runs on and the
// sticky quit request.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace pc {

// Puts every device into its power-on state and binds the host. Options of
// the device states (VGA config, memory figures, mouse present) are set by
// the caller afterwards through the state accessors.
void BootMachine(Host& host, std::vector<std::string> args);
Host& TheHost();

// RequestQuit, the host's way to end the run, is declared in host.h.
bool QuitRequested();
// Throws QuitSignal the first time it is called after a quit request.
void CheckQuit();
bool QuitThrown();

// Every poll of the keyboard or mouse: pump the host, check for quit, and
// let the host idle when nothing new arrived since the last idle.
void PollHost(Host::PollKind kind = Host::PollKind::kKeyboard);
// Counts input events delivered by the host (to tell "nothing new").
void NoteInputEvent();

}  // namespace pc
