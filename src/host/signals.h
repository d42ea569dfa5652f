// SIGINT, SIGTERM and SIGHUP end a run the way closing the window does; a
// closed standard output (SIGPIPE) never ends it.
#pragma once

namespace host {

void InstallQuitSignals();
// True once a quit signal arrived or RaiseQuit was called (checked by the
// hosts when they pump).
bool QuitSignalled();
// Asks for the same clean end from another thread (the headless watchdog).
void RaiseQuit();
// Blocks until a quit signal arrives, RaiseQuit is called or
// ReleaseQuitWaiter lets the waiter go; true when the run is to end. For a
// thread that wakes an event loop which a signal would not interrupt.
bool WaitForQuitSignal();
void ReleaseQuitWaiter();

}  // namespace host
