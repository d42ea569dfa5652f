// SIGINT and SIGTERM end a run the way closing the window does.
#pragma once

namespace host {

void InstallQuitSignals();
// True once a signal arrived (checked by the hosts when they pump).
bool QuitSignalled();

}  // namespace host
