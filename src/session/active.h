#pragma once

#include <string_view>

#include "base/error.h"
#include "base/result.h"
#include "session/session.h"
#include "session/store.h"

namespace session {

// The error of the one-active-session rule when no session is open; test for it with base::Is.
extern const base::Error ErrNoActiveSession;

// The one session without a "Stop" event. Fails with ErrNoActiveSession when there is none, with
// the "more than one active session" message when there are several, and when listing fails.
base::Result<SessionRecord> FindActiveSession(const Store* store);

// Writes the new session when no other is active, checking and creating under a lock on the
// data directory so two processes cannot both open one. Fails naming the active session's ID.
base::Status OpenSession(const Store* store, std::string_view start_message,
                         const Session& session);

// Appends an event to the active session; fails as FindActiveSession and AppendEvent do.
base::Status AppendEventToActiveSession(const Store* store, std::string_view type,
                                        std::string_view body);

// Closes the active session; fails as FindActiveSession and CloseSession do.
base::Status CloseActiveSession(const Store* store);

}  // namespace session
