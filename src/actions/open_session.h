#pragma once

// Domain actions both front ends call; each spans several libraries.

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/time.h"
#include "config/config.h"
#include "git/git.h"
#include "session/session.h"

namespace actions {

// Supplies the configuration the new session's author comes from.
using ConfigLoader = std::function<base::Result<config::Config>()>;

// Opens a new active session in the repository at root, starting with message: on the checked-out
// branch, by the configured author (for the "git" profile git's identity, whose
// TAVRIN_AUTHOR_NAME/EMAIL fallbacks are read through env), with one reading of clock giving
// both the ID (UTC, as "2025-03-14T093015Z") and the start time. Returns the session written.
// Fails with the first error, unchanged, of git::CurrentBranch, load_config (asked only once the
// branch is known), the author identity, session::New and session::OpenSession (another session
// still active).
base::Result<session::Session> OpenSession(const std::string& root, std::string_view message,
                                           const ConfigLoader& load_config,
                                           const base::Clock& clock, const git::EnvLookup& env);

}  // namespace actions
