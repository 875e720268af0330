#pragma once

#include <string>

#include "base/result.h"

namespace platform {

// The user's home directory: $HOME, else the password database.
base::Result<std::string> HomeDir();

// The directory for temporary files: $TMPDIR, else /tmp.
std::string TempDir();

// A fresh directory only this user can enter (0700) under TempDir, named prefix + random.
base::Result<std::string> MakePrivateTempDir(const std::string& prefix);

// Removes path and everything under it; a missing path is no error.
base::Status RemoveAll(const std::string& path);

// The value of an environment variable, empty when unset.
std::string GetEnv(const char* name);

// Whether the file descriptor is a terminal.
bool IsTerminal(int fd);

}  // namespace platform
