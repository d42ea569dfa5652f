#include "host/signals.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace host {

namespace {
// Lock-free, so both a signal handler and another thread may set it.
std::atomic<bool> g_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Posted with each quit (sem_post may be called from a signal handler).
sem_t g_quit_posted;
const bool g_quit_posted_ready = sem_init(&g_quit_posted, 0, 0) == 0;
void PostQuit() {
  if (g_quit_posted_ready) sem_post(&g_quit_posted);
}
extern "C" void OnQuitSignal(int) {
  const int saved_errno = errno;
  g_signalled = true;
  PostQuit();
  errno = saved_errno;
}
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

void RaiseQuit() {
  g_signalled = true;
  PostQuit();
}

bool WaitForQuitSignal() {
  if (!g_quit_posted_ready) return false;
  while (sem_wait(&g_quit_posted) != 0 && errno == EINTR) {
  }
  return g_signalled;
}

void ReleaseQuitWaiter() { PostQuit(); }

}  // namespace host
