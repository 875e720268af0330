#pragma once

#include <string>

#include "base/result.h"
#include "platform/signal_cleanup.h"

namespace platform {

// The user's home directory: $HOME, else the user's line in /etc/passwd.
base::Result<std::string> HomeDir();

// The directory for temporary files: $TMPDIR, else /tmp.
std::string TempDir();

// A fresh directory only this user can enter (0700) under TempDir, named prefix + random.
base::Result<std::string> MakePrivateTempDir(const std::string& prefix);

// Removes path and everything under it; a missing path is no error.
base::Status RemoveAll(const std::string& path);

// Removes a temp directory with everything in it when the object goes, whichever way its scope
// is left, and when SIGINT, SIGTERM or SIGHUP ends the process first (signal_cleanup.h). A
// directory that cannot be removed is left in the temp area rather than failing work that is
// otherwise complete.
class TempDirRemover {
 public:
  explicit TempDirRemover(std::string path) : path_(std::move(path)), on_signal_(path_) {}
  TempDirRemover(const TempDirRemover&) = delete;
  TempDirRemover& operator=(const TempDirRemover&) = delete;
  ~TempDirRemover() { (void)RemoveAll(path_); }

 private:
  std::string path_;
  RemoveDirOnSignal on_signal_;
};

// The value of an environment variable, empty when unset.
std::string GetEnv(const char* name);

// Whether the file descriptor is a terminal.
bool IsTerminal(int fd);

}  // namespace platform
