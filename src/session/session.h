#pragma once

#include <cstdint>
#include <string>

#include "base/time.h"

namespace session {

// The front matter of a session file, in the order its keys are written.
struct Session {
  std::string ID;
  std::string Author;
  std::string Email;  // left out of the file when empty
  base::TimePoint Started{};
  std::string Branch;
  std::string Status;  // written as "active" and never changed
};

// A session as the store returns it: its front matter and whether a "Stop" event closed it.
struct SessionRecord : Session {
  bool Closed = false;
};

// A cheap fingerprint of a session file, used to skip re-reading a file that has not changed.
struct SessionFileMetadata {
  base::TimePoint ModTime{};
  int64_t Size = 0;

  // True when both sizes are equal and both modification times are the same instant.
  bool Equal(const SessionFileMetadata& other) const {
    return Size == other.Size && ModTime == other.ModTime;
  }
};

}  // namespace session
