#include "host/signals.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>

#include "os/os.h"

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
void OnQuitRequest() {
  g_signalled = true;
  PostQuit();
}
}  // namespace

void InstallQuitSignals() { os::OnQuitRequests(OnQuitRequest); }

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
