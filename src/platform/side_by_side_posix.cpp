/*
 * Spreads work over processors by barring a task from the caller's current one and then giving it
 * the caller's own mask, with both entry points sharing MoveOff and differing in the call that
 * sets the mask.
 */
#include <pthread.h>
#include <sched.h>

#include <exception>
#include <system_error>
#include <thread>

#include "platform/side_by_side.h"

namespace platform {

namespace {

// MoveOffThisProcessor through set, which sets the task's allowed processors.
template <typename Set>
void MoveOff(const Set& set) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return;
  }
  const int here = ::sched_getcpu();
  // With a single allowed processor, removing it would leave an empty mask.
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) {
    return;
  }
  cpu_set_t others = allowed;
  CPU_CLR(here, &others);
  if (set(others)) {
    set(allowed);
  }
}

}  // namespace

void MoveOffThisProcessor(pid_t task) {
  MoveOff(
      [task](const cpu_set_t& cpus) { return ::sched_setaffinity(task, sizeof cpus, &cpus) == 0; });
}

void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
  std::exception_ptr failure;
  std::thread thread;
  try {
    thread = std::thread([&second, &failure] {
      try {
        second();
      } catch (...) {
        // An exception leaving the thread's function would terminate the process, so it is kept
        // for the caller.
        failure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    first();
    second();
    return;
  }
  MoveOff([&thread](const cpu_set_t& cpus) {
    return ::pthread_setaffinity_np(thread.native_handle(), sizeof cpus, &cpus) == 0;
  });
  first();
  // Only after the join is failure settled and readable here.
  thread.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace platform
