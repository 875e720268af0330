#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/env.h"
#include "cli/streams.h"
#include "config/config.h"
#include "config/display_time.h"
#include "session/session.h"
#include "session/store.h"
#include "todo/todo.h"

namespace cli {

// The repository a command works on: git's top directory and the session store on it.
struct Repository {
  std::string root;
  session::Store store;
};

// RepoRoot in the command's working directory, then the session store on it; the first error
// unchanged (not a repository, git missing, an unusable root).
base::Result<Repository> OpenRepository(const Env& env);

// The session store on root, the repository's top directory as git names it; the store's error
// unchanged.
base::Result<Repository> OpenRepositoryAt(const Env& env, std::string root);

// The repository and its one active session, as note, block, close, status and edit need them.
struct ActiveSession {
  Repository repo;
  session::SessionRecord record;
};

// The store on root and its one active session; the first error unchanged (ErrNoActiveSession
// when none is open).
base::Result<ActiveSession> OpenActiveSessionAt(const Env& env, std::string root);

// The active session of the repository holding the working directory with its title
// (sessionTitle), as note, block and close confirm it: both are read while git names the root
// (read_ahead.h); OpenActiveSessionAt's error unchanged.
struct TitledActiveSession {
  ActiveSession active;
  std::string title;
};
base::Result<TitledActiveSession> OpenActiveSession(const Env& env);

// The error of reading a session the user named by its ID: for a missing file "no session %q.
// Run \"tavrin list\" to see the sessions." with the store's error as its cause; any other
// error unchanged.
base::Error namedSessionError(const base::Error& err, std::string_view id);

// One line of an answer typed on standard input, without its line feed; the end of the input
// ends it, and ended_input says so. At most kMaxAnswerBytes are read, the rest of an endless line
// is left unread, so an answer piped from /dev/zero cannot fill the memory. Fails with the
// system's error when the input cannot be read.
inline constexpr size_t kMaxAnswerBytes = 4096;
struct AnswerLine {
  std::string text;
  bool ended_input = false;
};
base::Result<AnswerLine> ReadAnswerLine(InputStream& in);

// The user's home directory: HOME from the command's environment, else the system's answer.
base::Result<std::string> HomeDir(const Env& env);

// The configuration file read afresh (defaults when it does not exist); its error unchanged.
base::Result<config::Config> loadRuntimeConfig(const Env& env);

// The display-time formatter of the configuration read afresh; the configuration's or the
// formatter's error unchanged.
base::Result<config::DisplayTimeFormatter> loadDisplayTimeFormatter(const Env& env);

// The todos of a session: attributed to it and its branch, or to none, done items first, each
// group in list order. Fails with the todo store's error unchanged.
base::Result<std::vector<todo::Item>> loadSessionTodos(std::string_view root,
                                                       std::string_view session_id,
                                                       std::string_view branch);

// The first non-blank line of the session's start message; the ID itself when the store is
// absent, the start message is blank or cannot be read. Never fails.
std::string sessionTitle(const session::Store* store, std::string_view id);

}  // namespace cli
