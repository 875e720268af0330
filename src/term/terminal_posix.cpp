#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "term/terminal.h"

namespace term {

namespace {

// What EmergencyRestore needs, kept where a signal handler can read it without locks. The undo
// bytes are double-buffered: the open Terminal fills the slot not in use, then publishes it.
struct EmergencySlot {
  char bytes[512];
  size_t size;
};

struct EmergencyState {
  EmergencySlot slots[2]{};
  std::atomic<int> active_slot{0};
  std::atomic<int> in_fd{-1};
  std::atomic<int> out_fd{-1};
  std::atomic<bool> armed{false};  // a Terminal has modes in force
  std::atomic<bool> open{false};   // a Terminal exists
  termios saved{};                 // written once in Open, before the state is armed
};

// Constant-initialized: no code runs for it at start-up.
constinit EmergencyState g_emergency;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the emergency path must not take locks");

// The emergency bytes start with CAN, which makes a terminal drop an escape sequence it is in
// the middle of (a frame cut short by a signal), then SGR 0 to leave no colour behind.
constexpr std::string_view kEmergencyPrefix = "\x18\x1b[0m";

base::Error SystemError(const std::string& what, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode("term: " + what + ": " + code.message(), code);
}

// write(2) until done; only async-signal-safe calls, for EmergencyRestore as well.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void EmergencyRestore() {
  if (!g_emergency.armed.exchange(false)) {
    return;
  }
  const int saved_errno = errno;
  const EmergencySlot& slot = g_emergency.slots[g_emergency.active_slot.load()];
  WriteAll(g_emergency.out_fd.load(), slot.bytes, slot.size);
  // TCSANOW: a handler must not wait for output to drain to a terminal that may be gone.
  ::tcsetattr(g_emergency.in_fd.load(), TCSANOW, &g_emergency.saved);
  errno = saved_errno;
}

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

Terminal::~Terminal() {
  (void)Restore();
  g_emergency.open.store(false);
}

base::Result<std::unique_ptr<Terminal>> Terminal::Open(int in_fd, int out_fd,
                                                       const ScreenModes& modes) {
  if (!::isatty(in_fd)) {
    return base::Error("term: input is not a terminal");
  }
  if (g_emergency.open.exchange(true)) {
    return base::Error("term: the terminal is already in use by this process");
  }
  std::unique_ptr<Terminal> terminal(new Terminal(in_fd, out_fd));
  if (::tcgetattr(in_fd, &g_emergency.saved) != 0) {
    return SystemError("tcgetattr", errno);
  }
  g_emergency.in_fd.store(in_fd);
  g_emergency.out_fd.store(out_fd);
  // exit() runs no destructors of the stack; this keeps a stray exit from leaving raw mode.
  static const bool registered = std::atexit(&EmergencyRestore) == 0;
  (void)registered;

  // The alternate screen (1049) saves the cursor, switches to a separate screen and clears it;
  // leaving it brings back the shell's screen as it was.
  if (modes.alt_screen) {
    terminal->wanted_.push_back({"\x1b[?1049h", "\x1b[?1049l"});
  }
  // DECTCEM off: no cursor flickering over the screen while frames are written.
  terminal->wanted_.push_back({"\x1b[?25l", "\x1b[?25h"});
  // DECAWM off: a line wider than the screen is clipped at the last column instead of wrapping
  // and scrolling everything below it, which is what a width disagreement (an emoji one
  // terminal draws wider than we counted) would otherwise do.
  terminal->wanted_.push_back({"\x1b[?7l", "\x1b[?7h"});
  if (modes.mouse_cell_motion) {
    // 1002: report presses, releases, the wheel, and motion while a button is held.
    terminal->wanted_.push_back({"\x1b[?1002h", "\x1b[?1002l"});
    // 1006: SGR encoding of those reports, in decimal, so columns past 223 are not lost.
    terminal->wanted_.push_back({"\x1b[?1006h", "\x1b[?1006l"});
  }
  if (modes.bracketed_paste) {
    // 2004: pasted text arrives between CSI 200 ~ and CSI 201 ~.
    terminal->wanted_.push_back({"\x1b[?2004h", "\x1b[?2004l"});
  }
  if (base::Status status = terminal->Reapply(); !status) {
    (void)terminal->Restore();
    return status.error();
  }
  return terminal;
}

base::Status Terminal::SetRaw() {
  termios raw = g_emergency.saved;
  // Input: no CR→NL translation (Enter arrives as CR, Ctrl+J as LF), no XON/XOFF flow control
  // (Ctrl+S and Ctrl+Q reach the program), no break handling or parity stripping.
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Output: no post-processing, so "\n" is not turned into "\r\n" behind the renderer's back.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No echo, no line editing, and no signals from Ctrl+C, Ctrl+Z, Ctrl+\: they become keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(in_fd_, TCSANOW, &raw) != 0) {
    return SystemError("set raw mode", errno);
  }
  raw_ = true;
  g_emergency.armed.store(true);
  PublishEmergencyBytes();
  return {};
}

base::Status Terminal::Push(Mode mode) {
  if (base::Status status = Write(mode.set); !status) {
    return status;
  }
  active_.push_back(std::move(mode));
  PublishEmergencyBytes();
  return {};
}

void Terminal::PublishEmergencyBytes() const {
  const int next = 1 - g_emergency.active_slot.load();
  EmergencySlot& slot = g_emergency.slots[next];
  size_t size = 0;
  const auto append = [&](std::string_view bytes) {
    if (size + bytes.size() <= sizeof(slot.bytes)) {
      std::memcpy(slot.bytes + size, bytes.data(), bytes.size());
      size += bytes.size();
    }
  };
  append(kEmergencyPrefix);
  for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
    append(it->undo);
  }
  slot.size = size;
  g_emergency.active_slot.store(next);
}

base::Status Terminal::Reapply() {
  // Modes still in force are undone first: setting the alternate screen again while it is on
  // would save the cursor over the shell's, and leaving it at the end would bring that back.
  if (base::Status status = Restore(); !status) {
    return status;
  }
  if (base::Status status = SetRaw(); !status) {
    return status;
  }
  active_.clear();
  for (const Mode& mode : wanted_) {
    if (base::Status status = Push(mode); !status) {
      return status;
    }
  }
  return {};
}

base::Status Terminal::Restore() {
  // Disarm first: from here on the normal path owns the terminal and a signal arriving midway
  // must not write the undo bytes a second time.
  g_emergency.armed.store(false);
  std::string undo;
  for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
    undo += it->undo;
  }
  active_.clear();
  base::Status result = Write(undo);
  if (raw_) {
    raw_ = false;
    // TCSADRAIN: the undo bytes above go out before output processing is switched back on.
    if (::tcsetattr(in_fd_, TCSADRAIN, &g_emergency.saved) != 0 && result) {
      result = SystemError("restore terminal attributes", errno);
    }
  }
  return result;
}

base::Result<WindowSizeMsg> Terminal::Size() const {
  winsize size{};
  // The output may be redirected while the input is still the terminal; either one knows.
  if (::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 && ::ioctl(in_fd_, TIOCGWINSZ, &size) != 0) {
    return SystemError("read window size", errno);
  }
  if (size.ws_col == 0 || size.ws_row == 0) {
    return base::Error("term: the terminal reports a size of zero");
  }
  return WindowSizeMsg{size.ws_col, size.ws_row};
}

base::Status Terminal::Write(std::string_view bytes) {
  if (!WriteAll(out_fd_, bytes.data(), bytes.size())) {
    return SystemError("write to terminal", errno);
  }
  return {};
}

}  // namespace term
