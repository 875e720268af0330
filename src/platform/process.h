#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace platform {

// Payload of the error returned when a program cannot be found or started.
struct StartFailure {
  std::string program;
};

struct ProcessOptions {
  // "NAME=value" entries set on top of the inherited environment.
  std::vector<std::string> extra_env;
  // When false, the child sees only extra_env instead of this process's environment.
  bool inherit_env = true;
  // Names of inherited variables the child does not see.
  std::vector<std::string> drop_env;
  // Working directory of the child; empty means the current directory.
  std::string cwd;
  // Text fed to the child's standard input by RunCaptured; none means /dev/null.
  std::optional<std::string> input;
  // An open file RunCaptured's child writes its standard output into, in place of a pipe read
  // back into ProcessOutput::out (which then stays empty); -1 captures it.
  int stdout_fd = -1;
};

struct ProcessOutput {
  std::string out;
  std::string err;
  int exit_code = 0;  // 128 + signal number when killed by a signal
};

// Both run functions end the child with SIGTERM when SIGINT, SIGTERM or SIGHUP ends this process
// while it runs (signal_cleanup.h).

// Runs argv[0] (looked up on PATH unless it holds a "/") with argv, standard input from
// options.input (else /dev/null), and both outputs captured separately. The error, which carries
// StartFailure and the errno as its code, is only for a program that could not be started; any exit
// status is output.
base::Result<ProcessOutput> RunCaptured(const std::vector<std::string>& argv,
                                        const ProcessOptions& options = {});

// A child StartCaptured started. Finish feeds its input, reads both outputs to their end and
// waits for it; this process is free in between. A run destroyed unfinished has its pipes closed
// and its child waited for.
class CapturedRun {
 public:
  struct State;
  explicit CapturedRun(std::unique_ptr<State> state);
  CapturedRun(CapturedRun&& other) noexcept;
  CapturedRun& operator=(CapturedRun&& other) noexcept;
  CapturedRun(const CapturedRun&) = delete;
  CapturedRun& operator=(const CapturedRun&) = delete;
  ~CapturedRun();

  // What RunCaptured gives; called once.
  base::Result<ProcessOutput> Finish();

 private:
  std::unique_ptr<State> state_;
};

// RunCaptured's first half: the child started, its program loaded while this process goes on. A
// program that could not be started is Finish's error.
CapturedRun StartCaptured(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs argv with this process's standard streams attached and waits; the exit status, or the
// StartFailure error.
base::Result<int> RunAttached(const std::vector<std::string>& argv,
                              const ProcessOptions& options = {});

}  // namespace platform
