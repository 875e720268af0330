#include "testing/pty_screen.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace testsupport {

namespace {

base::Error SystemError(const std::string& what, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode(what + ": " + code.message(), code);
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  const auto overridden = [&](std::string_view var) {
    const std::string_view name = var.substr(0, var.find('=') + 1);
    if (name == "TERM=") {
      return true;  // always set below
    }
    for (const std::string& e : extra) {
      if (std::string_view(e).substr(0, e.find('=') + 1) == name) {
        return true;
      }
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!overridden(*entry)) {
      env.emplace_back(*entry);
    }
  }
  bool has_term = false;
  for (const std::string& e : extra) {
    has_term = has_term || e.rfind("TERM=", 0) == 0;
  }
  if (!has_term) {
    // What libvterm understands best: xterm's sequences.
    env.emplace_back("TERM=xterm-256color");
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) {
    out.push_back(s.data());
  }
  out.push_back(nullptr);
  return out;
}

}  // namespace

base::Result<std::unique_ptr<PtyScreen>> PtyScreen::Start(const std::vector<std::string>& argv,
                                                          const PtyOptions& options) {
  if (argv.empty()) {
    return base::Error("pty: no program given");
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChildEnvironment(options.env);
  std::vector<char*> c_args = CStrings(args);
  std::vector<char*> c_env = CStrings(env);
  const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();

  std::unique_ptr<PtyScreen> pty(new PtyScreen(options.rows, options.cols));
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  // forkpty: a new pseudo-terminal, and a child that is a session leader with the slave side
  // as its controlling terminal and standard streams. Only async-signal-safe calls follow in
  // the child: this process may have other threads.
  const pid_t pid = ::forkpty(&pty->master_, nullptr, nullptr, &size);
  if (pid < 0) {
    return SystemError("pty: forkpty", errno);
  }
  if (pid == 0) {
    if (cwd != nullptr && ::chdir(cwd) != 0) {
      ::_exit(126);
    }
    ::execve(c_args[0], c_args.data(), c_env.data());
    ::_exit(127);
  }
  pty->pid_ = pid;
  ::fcntl(pty->master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(pty->master_, F_SETFL, ::fcntl(pty->master_, F_GETFL) | O_NONBLOCK);
  return pty;
}

PtyScreen::~PtyScreen() {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) {
    ::close(master_);
  }
}

void PtyScreen::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;  // the program is gone; the test's next wait reports it
    } else if (n < 0 && errno == EAGAIN) {
      // The input buffer is full: wait for room, reading the program's output meanwhile so
      // that it is not stuck writing a frame instead of reading.
      pollfd fd{master_, POLLIN | POLLOUT, 0};
      if (::poll(&fd, 1, 10'000) <= 0 || (fd.revents & (POLLERR | POLLHUP)) != 0) {
        return;
      }
      if ((fd.revents & POLLIN) != 0) {
        ReadOnce(std::chrono::steady_clock::now());
      }
    }
  }
}

void PtyScreen::Paste(std::string_view text) {
  if (screen_.BracketedPaste()) {
    Send("\x1b[200~" + std::string(text) + "\x1b[201~");
  } else {
    Send(text);
  }
}

void PtyScreen::Mouse(int code, int col, int row, bool press) {
  Send(fmt::format("\x1b[<{};{};{}{}", code, col + 1, row + 1, press ? 'M' : 'm'));
}

void PtyScreen::Click(int col, int row) {
  Mouse(0, col, row, true);
  Mouse(0, col, row, false);
}

void PtyScreen::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  screen_.Resize(rows, cols);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyScreen::Kill(int sig) {
  ::kill(pid_, sig);
}

bool PtyScreen::LineMode() const {
  // On Linux the master side reads the slave's attributes.
  termios attributes{};
  if (::tcgetattr(master_, &attributes) != 0) {
    return false;
  }
  return (attributes.c_lflag & ICANON) != 0 && (attributes.c_lflag & ECHO) != 0;
}

bool PtyScreen::ReadOnce(std::chrono::steady_clock::time_point deadline) {
  if (eof_) {
    return false;
  }
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) {
    return true;
  }
  char buffer[8192];
  const ssize_t n = ::read(master_, buffer, sizeof(buffer));
  if (n > 0) {
    output_.append(buffer, static_cast<size_t>(n));
    screen_.Write(std::string_view(buffer, static_cast<size_t>(n)));
    // Replies the terminal owes the program (to status queries) go back to it.
    if (const std::string replies = screen_.TakeReplies(); !replies.empty()) {
      Send(replies);
    }
    return true;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
    return true;
  }
  // EIO (Linux) or end of file: every descriptor of the slave side is closed.
  eof_ = true;
  return false;
}

bool PtyScreen::WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline || !ReadOnce(deadline)) {
      return cond();
    }
  }
  return true;
}

bool PtyScreen::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return screen_.Contains(text); }, timeout);
}

void PtyScreen::Reap(bool block) {
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done != pid_) {
    return;
  }
  ExitStatus exit;
  if (WIFEXITED(status)) {
    exit.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    exit.signal = WTERMSIG(status);
  }
  exit_ = exit;
}

std::optional<ExitStatus> PtyScreen::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!eof_ && std::chrono::steady_clock::now() < deadline) {
    ReadOnce(deadline);
  }
  // The slave side closes as the program exits; the exit status follows within moments.
  while (!exit_) {
    Reap(false);
    if (exit_ || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    ::poll(nullptr, 0, 5);
  }
  return exit_;
}

}  // namespace testsupport
