/*
 * Holds the emulated machine's host, quit flags and input counter. BootMachine must run first,
 * since it binds the host that PollHost pumps. A quit request only sets a flag, which the next
 * CheckQuit turns into an exception.
 */
#include "platform/machine.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "platform/xms.h"

namespace pc {

namespace {

struct MachineState {
  Host* host = nullptr;
  bool quit_requested = false;
  bool quit_thrown = false;
  uint64_t input_events = 0;
  uint64_t events_at_last_poll = 0;
};

MachineState g_machine;
HostChoices g_choices;

// Resets the device states defined in their own files.
void ResetDevices() {
  ResetVga();
  Console() = ConsoleState{};
  Keyboard() = KeyboardState{};
  MouseDriver() = MouseDriverState{};
  // Must come before the DosState reset, which discards the table of open handles.
  DosCloseAll();
  Dos() = DosState{};
  Xms() = XmsState{};
}

}  // namespace

void BootMachine(Host& host, std::vector<std::string> args) {
  ResetDevices();
  g_machine = MachineState{};
  g_choices = HostChoices{};
  g_machine.host = &host;
  // Set after the reset, which would wipe the arguments.
  Dos().args = std::move(args);
}

Host& TheHost() { return *g_machine.host; }
HostChoices& Choices() { return g_choices; }

void RequestQuit() { g_machine.quit_requested = true; }
bool QuitRequested() { return g_machine.quit_requested; }
bool QuitThrown() { return g_machine.quit_thrown; }

void CheckQuit() {
  if (g_machine.quit_requested && !g_machine.quit_thrown) {
    // Set before the throw, so polls made during shutdown do not throw again.
    g_machine.quit_thrown = true;
    throw QuitSignal{};
  }
}

void NoteInputEvent() { ++g_machine.input_events; }

void PollHost(Host::PollKind kind) {
  Host& host = TheHost();
  host.Pump();
  CheckQuit();
  // Nothing new since the last poll: let the host sleep briefly (the
  // headless host advances its clock instead).
  if (g_machine.input_events == g_machine.events_at_last_poll) {
    host.Idle(kind);
    host.Pump();
    CheckQuit();
  }
  // Taken after the idle, so events that arrived during it count as seen: if the count is 4 here
  // and still 4 after the next pump, that poll idles.
  g_machine.events_at_last_poll = g_machine.input_events;
}

}  // namespace pc
