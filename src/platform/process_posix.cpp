#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/process.h"
#include "platform/signal_cleanup.h"
#include "platform/spawn.h"

extern char** environ;

namespace platform {

namespace {

// The inherited environment without the dropped variables and with the overrides applied: an
// override replaces a variable of the same name instead of adding a second entry whose
// precedence would depend on the libc.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  const std::vector<std::string>& extra = options.extra_env;
  std::vector<std::string> env;
  for (char** entry = options.inherit_env ? environ : nullptr;
       entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view var(*entry);
    const std::string_view name = var.substr(0, var.find('='));
    bool overridden =
        std::find(options.drop_env.begin(), options.drop_env.end(), name) != options.drop_env.end();
    for (const std::string& e : extra) {
      overridden = overridden || e.compare(0, e.find('='), name) == 0;
    }
    if (!overridden) {
      env.emplace_back(var);
    }
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const std::string& s : strings) {
    out.push_back(const_cast<char*>(s.c_str()));
  }
  out.push_back(nullptr);
  return out;
}

// The error of a run given no program at all.
constexpr std::string_view kNoProgram = "start: no program given";

base::Error StartError(const std::string& program, int err) {
  const std::error_code code(err, std::generic_category());
  auto failure =
      base::Error::WithPayload("start " + program + ": " + code.message(), StartFailure{program});
  // Keep the errno reachable too, beside the payload.
  return base::Error::WithCauses(failure.message(),
                                 {failure, base::Error::FromCode(failure.message(), code)});
}

// What a child runs with: its arguments, the environment options give it, and both as the
// null-ended arrays execve takes, which point into the strings held here.
struct ChildArguments {
  ChildArguments(const std::vector<std::string>& args, const ProcessOptions& options)
      : argv(args), env(ChildEnvironment(options)), c_argv(CStrings(argv)), c_env(CStrings(env)) {}
  ChildArguments(const ChildArguments&) = delete;
  ChildArguments& operator=(const ChildArguments&) = delete;

  std::vector<std::string> argv;
  std::vector<std::string> env;
  std::vector<char*> c_argv;
  std::vector<char*> c_env;
};

base::Result<pid_t> Spawn(const std::vector<std::string>& argv, const ProcessOptions& options,
                          ChildSetup& setup) {
  if (argv.empty()) {
    return base::Error(std::string(kNoProgram));
  }
  setup.cwd = options.cwd;
  const ChildArguments args(argv, options);
  pid_t pid = 0;
  if (const int err = StartChild(args.c_argv.data(), args.c_env.data(), setup, &pid); err != 0) {
    return StartError(argv[0], err);
  }
  return pid;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

int WaitExitCode(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ExitCode(status);
}

// Feeds the input pipe and reads the output pipes (-1: not captured) until they reach end of
// file; poll keeps a child that fills one pipe while we block on another from deadlocking.
void PumpPipes(int in_fd, std::string_view input, int out_fd, int err_fd, ProcessOutput& output) {
  pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
  std::string* sinks[2] = {&output.out, &output.err};
  int open_count = (out_fd >= 0 ? 1 : 0) + (err_fd >= 0 ? 1 : 0);
  char buffer[65536];
  if (in_fd >= 0 && input.empty()) {
    ::close(in_fd);
    fds[2].fd = -1;
  }
  while (open_count > 0) {
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::write(fds[2].fd, input.data(), input.size());
      if (n > 0) {
        input.remove_prefix(static_cast<size_t>(n));
      }
      // A child that stops reading (EPIPE) just gets no more input.
      if (input.empty() || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        ::close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  if (fds[2].fd >= 0) {
    ::close(fds[2].fd);
  }
}

}  // namespace

struct CapturedRun::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Closing the pipes first lets a child still writing end before it is waited for.
  ~State() {
    for (const int fd : {in_fd, out_fd, err_fd}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }

  std::optional<base::Error> error;  // the start's, given by Finish
  std::optional<std::string> input;
  int in_fd = -1;
  int out_fd = -1;
  int err_fd = -1;
  // What the child reads until its program runs, declared before the child so that they
  // outlive it.
  std::optional<ChildArguments> args;
  ChildSetup setup;
  LaunchedChild child;
  std::optional<EndChildOnSignal> end_on_signal;
};

CapturedRun::CapturedRun(std::unique_ptr<State> state) : state_(std::move(state)) {}
CapturedRun::CapturedRun(CapturedRun&& other) noexcept = default;
CapturedRun& CapturedRun::operator=(CapturedRun&& other) noexcept = default;
CapturedRun::~CapturedRun() = default;

CapturedRun StartCaptured(const std::vector<std::string>& argv, const ProcessOptions& options) {
  auto state = std::make_unique<CapturedRun::State>();
  CapturedRun::State& run = *state;
  if (argv.empty()) {
    run.error = base::Error(std::string(kNoProgram));
    return CapturedRun(std::move(state));
  }
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  int in_pipe[2] = {-1, -1};
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0 ||
      (options.input && ::pipe2(in_pipe, O_CLOEXEC) != 0)) {
    run.error = StartError(argv[0], errno);
    for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
    return CapturedRun(std::move(state));
  }
  run.in_fd = in_pipe[1];
  run.out_fd = out_pipe[0];
  run.err_fd = err_pipe[0];
  run.setup.cwd = options.cwd;
  run.setup.streams = {
      {options.input ? in_pipe[0] : ChildSetup::kDevNull, STDIN_FILENO},
      {options.stdout_fd >= 0 ? options.stdout_fd : out_pipe[1], STDOUT_FILENO},
      {err_pipe[1], STDERR_FILENO},
  };
  const ChildArguments& args = run.args.emplace(argv, options);
  const int err = LaunchChild(args.c_argv.data(), args.c_env.data(), run.setup, &run.child);
  // The child has its own copies of these.
  for (const int fd : {out_pipe[1], err_pipe[1], in_pipe[0]}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  if (options.stdout_fd >= 0) {
    // Nothing writes into the unused pipe: reading it would only wait for its end.
    ::close(run.out_fd);
    run.out_fd = -1;
  }
  if (err != 0) {
    run.error = StartError(argv[0], err);
    return CapturedRun(std::move(state));
  }
  run.end_on_signal.emplace(run.child.pid());
  run.input = options.input;
  return CapturedRun(std::move(state));
}

base::Result<ProcessOutput> CapturedRun::Finish() {
  State& run = *state_;
  if (run.error) {
    return *run.error;
  }
  if (run.input) {
    // Writing to a child that exited early must fail with EPIPE, not kill this process.
    ::signal(SIGPIPE, SIG_IGN);
  }
  ProcessOutput output;
  PumpPipes(run.in_fd, run.input.value_or(""), run.out_fd, run.err_fd, output);
  run.in_fd = -1;
  for (int* fd : {&run.out_fd, &run.err_fd}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
  int exec_error = 0;
  const int status = run.child.Reap(&exec_error);
  run.end_on_signal.reset();
  if (exec_error != 0) {
    return StartError(run.args->argv[0], exec_error);
  }
  output.exit_code = ExitCode(status);
  return output;
}

base::Result<ProcessOutput> RunCaptured(const std::vector<std::string>& argv,
                                        const ProcessOptions& options) {
  return StartCaptured(argv, options).Finish();
}

base::Result<int> RunAttached(const std::vector<std::string>& argv, const ProcessOptions& options) {
  // The child gets the default dispositions, while this process ignores the terminal's
  // interrupt and quit keys until the child is done, as system(3) does.
  ChildSetup setup;
  setup.default_signals = {SIGINT, SIGQUIT};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_int {};
  struct sigaction old_quit {};
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  auto pid = Spawn(argv, options, setup);
  const std::optional<EndChildOnSignal> end_on_signal =
      pid ? std::optional<EndChildOnSignal>(std::in_place, *pid) : std::nullopt;
  base::Result<int> result =
      pid ? base::Result<int>(WaitExitCode(*pid)) : base::Result<int>(pid.error());
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}

}  // namespace platform
