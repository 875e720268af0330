#pragma once

// The commands that read and write sessions for the UI. Each runs off the update loop on copies
// of what it was given and reports back with one message.

#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "config/config.h"
#include "git/git.h"
#include "session/events.h"
#include "session/session.h"
#include "session/store.h"
#include "term/cmd.h"

namespace tui {

using StorePtr = std::shared_ptr<const session::Store>;
using SessionPtr = std::shared_ptr<const session::SessionRecord>;

// The trimmed body of the first "Start" event; empty without one.
std::string startEventTitle(const std::vector<session::SessionEvent>& events);

// Command: the repository's open session with its events as ActiveSessionLoadedMsg; an empty
// one when no session is open or store is null, the session without events when its body cannot
// be read, and CommandErrorMsg when the sessions cannot be searched.
term::Cmd loadActiveSessionCmd(StorePtr store);

// Command: session with its events as ActiveSessionLoadedMsg, the session without events when
// its body cannot be read; an empty ActiveSessionLoadedMsg for a null session or store.
term::Cmd loadSessionCmd(StorePtr store, SessionPtr session);

// Command: session re-read as ActiveSessionLoadedMsg; CommandErrorMsg when the read fails.
term::Cmd reloadSessionCmd(StorePtr store, SessionPtr session);

// Command: appends an event of type with body to session, then re-reads it as
// reloadSessionCmd does; CommandErrorMsg when the append fails.
term::Cmd appendEventCmd(StorePtr store, SessionPtr session, std::string type, std::string body);

// Command: opens a new session with message as its start message, on the current branch of
// root, with the configured author (git's identity, with the fallbacks getenv finds), its ID
// from the wall clock's UTC time, and delivers it as ActiveSessionLoadedMsg. CommandErrorMsg at
// the first failure (git, identity, another session open, the write or the read back).
term::Cmd createSessionCmd(StorePtr store, std::string root, config::Config config,
                           base::Clock wall, git::EnvLookup getenv, std::string message);

// Command: every session of the repository, latest first, as SessionsLoadedMsg (with the
// listing's error when it fails); none for a null store.
term::Cmd loadSessionsCmd(StorePtr store);

// Command: the handoff document of the repository's open session (not the one on show) as
// HandoffGeneratedMsg; its Error is "No active session to generate handoff from" when no session
// is open, else the first failure of finding the session, reading it and generating.
term::Cmd generateHandoffCmd(StorePtr store, std::string root, config::Config config);

// Command: the handoff document of session (the one on show) as HandoffGeneratedMsg;
// CommandErrorMsg at the first failure of reading it and generating.
term::Cmd generateSessionHandoffCmd(StorePtr store, std::string root, config::Config config,
                                    SessionPtr session);

}  // namespace tui
