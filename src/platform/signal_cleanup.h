#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Work that must not be left behind when SIGINT, SIGTERM or SIGHUP ends the process: while one
// of these objects lives, the signal ends its child process (SIGTERM) or removes its directory
// and the files in it, then ends the process as the signal would have. The handler is in place
// only while something is registered, and hands the signal on to the handler that was there
// before (the terminal UI's restores the terminal). The registrations are fixed slots, so the
// handler allocates nothing; a registration beyond them is silently not covered.

// A directory of plain files (no subdirectories), removed with them on a signal. Its owner
// removes it as usual otherwise.
class RemoveDirOnSignal {
 public:
  explicit RemoveDirOnSignal(const std::string& dir);
  RemoveDirOnSignal(const RemoveDirOnSignal&) = delete;
  RemoveDirOnSignal& operator=(const RemoveDirOnSignal&) = delete;
  ~RemoveDirOnSignal();

 private:
  int slot_;
};

// A child process sent SIGTERM on a signal; its owner waits for it as usual otherwise.
class EndChildOnSignal {
 public:
  explicit EndChildOnSignal(pid_t pid);
  EndChildOnSignal(const EndChildOnSignal&) = delete;
  EndChildOnSignal& operator=(const EndChildOnSignal&) = delete;
  ~EndChildOnSignal();

 private:
  int slot_;
};

}  // namespace platform
