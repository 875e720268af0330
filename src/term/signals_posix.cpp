#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "term/signals.h"
#include "term/terminal.h"

namespace term {

namespace {

constexpr int kEventSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Signals whose default action ends the process: the terminal must be put back first.
constexpr int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Shared with the handlers, so plain globals: written by Install before any handler is set.
std::atomic<bool> g_installed{false};
std::atomic<int> g_event_fd{-1};
struct sigaction g_previous[NSIG];
bool g_ours[NSIG];
std::terminate_handler g_previous_terminate = nullptr;

void OnEvent(int sig) {
  const int saved_errno = errno;
  const char code = sig == SIGWINCH ? 'w' : (sig == SIGTSTP ? 'z' : 'c');
  // The pipe is non-blocking: when it is full, the loop has wake-ups enough already.
  (void)!::write(g_event_fd.load(), &code, 1);
  errno = saved_errno;
}

void OnFatal(int sig) {
  EmergencyRestore();
  // Hand the signal to whoever had it before (usually the default action), unblock it and raise
  // it again at once: the process then ends with the status this signal gives, before other
  // threads write anything more to the restored terminal.
  ::sigaction(sig, &g_previous[sig], nullptr);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// An exception nobody catches ends in std::terminate without unwinding the stack (so no
// destructor restores the terminal); this runs first.
[[noreturn]] void OnTerminate() {
  EmergencyRestore();
  if (g_previous_terminate != nullptr) {
    g_previous_terminate();
  }
  std::abort();
}

base::Error SystemError(const std::string& what, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode("term: " + what + ": " + code.message(), code);
}

void InstallHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  // SA_RESTART: a resize should not fail a read or write in progress with EINTR.
  action.sa_flags = SA_RESTART;
  g_ours[sig] = ::sigaction(sig, &action, &g_previous[sig]) == 0;
}

}  // namespace

base::Result<std::unique_ptr<SignalHandlers>> SignalHandlers::Install() {
  if (g_installed.exchange(true)) {
    return base::Error("term: signal handlers are already installed");
  }
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_installed.store(false);
    return SystemError("create signal pipe", errno);
  }
  std::unique_ptr<SignalHandlers> handlers(new SignalHandlers(fds[0], fds[1]));
  g_event_fd.store(fds[1]);
  for (const int sig : kEventSignals) {
    InstallHandler(sig, &OnEvent);
  }
  for (const int sig : kFatalSignals) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    // A signal the user chose to ignore (nohup ignores SIGHUP) stays ignored.
    if (current.sa_handler != SIG_IGN) {
      InstallHandler(sig, &OnFatal);
    }
  }
  g_previous_terminate = std::set_terminate(&OnTerminate);
  return handlers;
}

SignalHandlers::~SignalHandlers() {
  std::set_terminate(g_previous_terminate);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_ours[sig]) {
      ::sigaction(sig, &g_previous[sig], nullptr);
      g_ours[sig] = false;
    }
  }
  g_event_fd.store(-1);
  ::close(read_fd_);
  ::close(write_fd_);
  g_installed.store(false);
}

std::vector<SignalEvent> SignalHandlers::Take() {
  std::vector<SignalEvent> events;
  char codes[64];
  ssize_t n = 0;
  while ((n = ::read(read_fd_, codes, sizeof(codes))) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      events.push_back(codes[i] == 'w'   ? SignalEvent::kResize
                       : codes[i] == 'z' ? SignalEvent::kStop
                                         : SignalEvent::kContinue);
    }
  }
  return events;
}

void SignalHandlers::StopProcess() {
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  ::sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &ours);
  // With the default action the whole process stops inside raise and carries on from here when
  // continued. (In an orphaned process group the kernel discards the stop and raise returns.)
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace term
