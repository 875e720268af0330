#pragma once

// Owning the terminal: raw mode and the screen modes of a full-screen program, each recorded
// with its undo so that every way out can put the terminal back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "term/msg.h"

namespace term {

// The optional screen modes. Raw mode, the hidden cursor and autowrap off are always set: the
// renderer depends on them.
struct ScreenModes {
  bool alt_screen = true;         // draw on the alternate screen; the shell's screen comes back
  bool mouse_cell_motion = true;  // presses, releases, wheel and motion while a button is held
  bool bracketed_paste = true;    // a paste arrives marked, as one message
};

// The terminal taken over by this process. At most one exists at a time: it also arms the
// emergency restore (EmergencyRestore) that signal and crash paths use.
class Terminal {
 public:
  // Puts in_fd in raw mode and writes the screen modes to out_fd, each step pushing its undo as
  // it succeeds. Fails when in_fd is not a terminal, another Terminal is open, or a step fails
  // (the steps made are undone first).
  static base::Result<std::unique_ptr<Terminal>> Open(int in_fd, int out_fd,
                                                      const ScreenModes& modes);
  // Restores the terminal if that has not been done.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Undoes every mode, newest first, and the raw mode last. Doing it twice is harmless. Fails
  // when writing to the terminal or setting its attributes fails (all undos are still tried).
  base::Status Restore();

  // Sets raw mode and every screen mode again, after Restore or after the process was stopped
  // and continued (the shell may have changed the terminal meanwhile); modes still in force are
  // undone first. Fails as Restore does, or when a step of setting them fails.
  base::Status Reapply();

  // The terminal's size in cells; fails when the size cannot be read or is zero.
  base::Result<WindowSizeMsg> Size() const;

  // Writes all of bytes to the terminal, retrying interrupted and partial writes.
  base::Status Write(std::string_view bytes);

  int in_fd() const { return in_fd_; }

 private:
  struct Mode {
    std::string set;
    std::string undo;
  };

  Terminal(int in_fd, int out_fd);
  base::Status SetRaw();
  base::Status Push(Mode mode);
  void PublishEmergencyBytes() const;

  int in_fd_;
  int out_fd_;
  std::vector<Mode> wanted_;  // every mode Open set, for Reapply
  std::vector<Mode> active_;  // the modes now in force, in the order they were set
  bool raw_ = false;
};

// Puts the terminal back without allocating or locking: writes the precomputed undo bytes of
// the open Terminal and restores its saved attributes, once; nothing when none is open.
// Async-signal-safe: for signal handlers, std::terminate and exit.
void EmergencyRestore();

}  // namespace term
