#include "host/signals.h"

#include <atomic>
#include <csignal>

namespace host {

namespace {
// Lock-free, so both a signal handler and another thread may set it.
std::atomic<bool> g_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void OnQuitSignal(int) { g_signalled = true; }
}  // namespace

void InstallQuitSignals() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  // A closed terminal ends the run as a closed window does.
  std::signal(SIGHUP, OnQuitSignal);
  // A reader of standard output that went away (vk14 | head) makes the
  // console writes fail; the console then stops mirroring and the run goes
  // on to its normal end.
  std::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit fails with an error the program
  // handles (the old settings file stays) instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool QuitSignalled() { return g_signalled; }

void RaiseQuit() { g_signalled = true; }

}  // namespace host
