#include "host/signals.h"

#include <csignal>

namespace host {

namespace {
volatile std::sig_atomic_t g_signalled = 0;
extern "C" void OnQuitSignal(int) { g_signalled = 1; }
}  // namespace

void InstallQuitSignals() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() { return g_signalled != 0; }

}  // namespace host
