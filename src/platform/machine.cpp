/*
 * Holds the bound host, the sticky quit request and the input event count. BootMachine must run
 * before TheHost is used, as the pointer starts null. PollHost compares the count with the one
 * left by the previous poll to decide whether to idle, and passes a quit request on as an
 * exception.
 */
#include "platform/machine.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_layer.h"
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

// Resets the device states defined in their own files.
void ResetDevices() {
  ResetVga();
  Console() = ConsoleState{};
  Keyboard() = KeyboardState{};
  MouseDriver() = MouseDriverState{};
  DosCloseAll();
  Dos() = DosState{};
  Xms() = XmsState{};
}

}  // namespace

void BootMachine(Host& host, std::vector<std::string> args) {
  ResetDevices();
  g_machine = MachineState{};
  g_machine.host = &host;
  // Set after ResetDevices, which replaces the whole DosState and would wipe the arguments.
  Dos().args = std::move(args);
}

Host& TheHost() { return *g_machine.host; }

void RequestQuit() { g_machine.quit_requested = true; }
bool QuitRequested() { return g_machine.quit_requested; }
bool QuitThrown() { return g_machine.quit_thrown; }

void CheckQuit() {
  if (g_machine.quit_requested && !g_machine.quit_thrown) {
    // Set before the throw, so that polls made during the shutdown do not throw again.
    g_machine.quit_thrown = true;
    throw QuitSignal{};
  }
}

void NoteInputEvent() { ++g_machine.input_events; }

uint64_t ScreenSerial() { return Vga().change_serial; }

UnreadInput InputNotYetRead() {
  UnreadInput input;
  const MouseDriverState& mouse = MouseDriver();
  input.keys = !Keyboard().buffer.empty();
  input.presses = mouse.press_unread != 0;
  for (int i = 0; i < 2; ++i) {
    if ((mouse.release_pending & (1u << i)) == 0) continue;
    // The earlier button wins: pending presses at 10,000 and 30,000 us give 60,000.
    const uint64_t due = mouse.press_time_us[i] + kMinimumPressUs;
    if (!input.release_due_us || due < *input.release_due_us) input.release_due_us = due;
  }
  return input;
}

void PollHost(Host::PollKind kind) {
  // Asking for a key, the program has finished drawing the screen.
  if (kind == Host::PollKind::kKeyboard) LayerSettle();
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
  // Stored after the second pump, so input that arrived during the idle is not new to the next
  // poll: 5 rising to 6 here stores 6.
  g_machine.events_at_last_poll = g_machine.input_events;
}

}  // namespace pc
