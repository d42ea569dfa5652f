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
  // A write past the file-size limit fails with an error the program
  // handles (the old settings file stays) instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool QuitSignalled() { return g_signalled != 0; }

}  // namespace host
