#pragma once

// The signals a full-screen program must handle, turned into events its loop reads from a
// descriptor, and the last-resort restore of the terminal on signals that end the process.

#include <memory>
#include <vector>

#include "base/result.h"

namespace term {

enum class SignalEvent {
  kResize,    // SIGWINCH: the window size changed
  kStop,      // SIGTSTP: asked to stop; restore the terminal, then StopProcess
  kContinue,  // SIGCONT: running again after a stop; set the terminal up again
};

// While it exists: SIGWINCH, SIGTSTP and SIGCONT become events; SIGTERM, SIGINT, SIGHUP and
// SIGQUIT, the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and std::terminate first
// call EmergencyRestore and then end the process as they would have. At most one may exist.
class SignalHandlers {
 public:
  // Installs the handlers; fails when the event pipe or a handler cannot be set up, or when
  // handlers are already installed.
  static base::Result<std::unique_ptr<SignalHandlers>> Install();
  // Puts back the dispositions and terminate handler found at Install.
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Readable when events wait.
  int fd() const { return read_fd_; }

  // The events that arrived since the last call, in order.
  std::vector<SignalEvent> Take();

  // Stops the process as SIGTSTP's default action would and returns once it is continued.
  void StopProcess();

 private:
  SignalHandlers(int read_fd, int write_fd) : read_fd_(read_fd), write_fd_(write_fd) {}

  int read_fd_;
  int write_fd_;
};

}  // namespace term
