#pragma once

// A program running in a pseudo-terminal, with libvterm as the terminal: tests type into it,
// click and paste, resize it, and read back the screen it drew, cell by cell.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "testing/vterm_screen.h"

namespace testsupport {

struct PtyOptions {
  int rows = 24;
  int cols = 80;
  // "NAME=value" entries set on top of this process's environment; TERM is xterm-256color
  // unless given here.
  std::vector<std::string> env;
  // Working directory of the program; empty means the current one.
  std::string cwd;
};

// How the program ended.
struct ExitStatus {
  int code = -1;   // exit status, when it exited
  int signal = 0;  // the signal that ended it, else 0
};

class PtyScreen {
 public:
  // Starts argv[0] (a path) in a new pseudo-terminal of the given size, as a session leader
  // with the terminal as its controlling terminal. Fails when the terminal or the process
  // cannot be created.
  static base::Result<std::unique_ptr<PtyScreen>> Start(const std::vector<std::string>& argv,
                                                        const PtyOptions& options = {});
  // Kills the program if it still runs.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Input, as a terminal would send it.
  void Send(std::string_view bytes);
  // A paste: wrapped in CSI 200 ~ / CSI 201 ~ when the program turned bracketed paste on.
  void Paste(std::string_view text);
  // An SGR (1006) mouse report: button code (0 left, 1 middle, 2 right, 64/65 wheel, + 32 for
  // motion), zero-based cell, press (M) or release (m).
  void Mouse(int code, int col, int row, bool press);
  // A left click: press, then release.
  void Click(int col, int row);

  // Resizes the terminal; the kernel sends the program SIGWINCH.
  void Resize(int rows, int cols);
  // Sends the program a signal.
  void Kill(int sig);

  // Reads what the program writes until cond holds (checked first, then after every read) or
  // timeout passes; returns whether it held.
  bool WaitFor(const std::function<bool()>& cond,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // WaitFor some row containing text.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads everything until the program ends; how it ended, or nullopt on timeout.
  std::optional<ExitStatus> WaitForExit(
      std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // The terminal: screen contents and modes.
  const VtermScreen& screen() const { return screen_; }
  // Whether the terminal is in the line mode a shell expects (canonical input with echo), as
  // opposed to the raw mode of a full-screen program.
  bool LineMode() const;
  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  PtyScreen(int rows, int cols) : screen_(rows, cols) {}
  // Reads once, waiting until deadline for data; false when nothing more can come.
  bool ReadOnce(std::chrono::steady_clock::time_point deadline);
  // Collects the exit status if the program has ended (waiting for it when block).
  void Reap(bool block);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  bool eof_ = false;
  VtermScreen screen_;
  std::string output_;
};

}  // namespace testsupport
