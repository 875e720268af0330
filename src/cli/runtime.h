#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "cli/env.h"
#include "config/config.h"
#include "session/store.h"

namespace cli {

// The repository a command works on: git's top directory and the session store on it.
struct Repository {
  std::string root;
  session::Store store;
};

// RepoRoot in the command's working directory, then the session store on it; the first error
// unchanged (not a repository, git missing, an unusable root).
base::Result<Repository> OpenRepository(const Env& env);

// The user's home directory: HOME from the command's environment, else the system's answer.
base::Result<std::string> HomeDir(const Env& env);

// The configuration file read afresh (defaults when it does not exist); its error unchanged.
base::Result<config::Config> loadRuntimeConfig(const Env& env);

// The first non-blank line of the session's start message; the ID itself when the store is
// absent, the start message is blank or cannot be read. Never fails.
std::string sessionTitle(const session::Store* store, std::string_view id);

}  // namespace cli
