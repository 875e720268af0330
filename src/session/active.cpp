/*
 * Enforces the rule that a store has at most one open session. FindActiveSession reduces the
 * store's list of active sessions to one record or an error, and opening, appending and closing
 * all act on its answer. Opening alone needs the answer "none", and it holds the data-directory
 * lock across the check and the write; appending and closing take no lock here.
 */
#include "session/active.h"

#include <fmt/format.h>

#include "platform/files.h"

namespace session {

// base::Is does not match a new error with the same text, so return this object itself, or a
// base::Wrap of it.
const base::Error ErrNoActiveSession(
    "no active session is in progress. Run \"tavrin open <message>\" to start one.");

namespace {

base::Error NilStoreError() {
  return base::Error("FindActiveSession: store is nil");
}

// The rule's check and the write that follows; the caller holds the data-directory lock.
base::Status OpenUnlocked(const Store* store, std::string_view start_message,
                          const Session& session) {
  base::Result<SessionRecord> active = FindActiveSession(store);
  if (active) {
    return base::Error(fmt::format(
        "a session is already active ({}). Run \"tavrin close\" to end it first.", active->ID));
  }
  // Only "no active session" lets the write go ahead. A failed listing or several open sessions is
  // passed on unchanged, and nothing is written.
  if (!base::Is(active.error(), ErrNoActiveSession)) {
    return active.error();
  }
  return store->WriteSession(session, start_message);
}

}  // namespace

base::Result<SessionRecord> FindActiveSession(const Store* store) {
  if (store == nullptr) {
    return NilStoreError();
  }
  base::Result<std::vector<SessionRecord>> sessions = store->ListActiveSessions();
  if (!sessions) {
    return base::Wrap(sessions.error(), "FindActiveSession: list sessions");
  }
  if (sessions->size() > 1) {
    return base::Error(
        "more than one active session exists. This is unexpected \u2014 check "
        ".tavrin/sessions/ for open sessions.");
  }
  if (sessions->empty()) {
    return ErrNoActiveSession;
  }
  return std::move(sessions->front());
}

base::Status OpenSession(const Store* store, std::string_view start_message,
                         const Session& session) {
  // Checked here as well because DataDir is called on the store before FindActiveSession gets to
  // run.
  if (store == nullptr) {
    return NilStoreError();
  }
  // Without the lock two processes could both find no active session and both write one.
  base::Result<std::string> data_dir = store->DataDir();
  if (!data_dir) {
    return base::Wrap(data_dir.error(), "OpenSession: resolve data directory");
  }
  // The directory must exist before it can be locked, so this comes before Acquire.
  if (base::Status made = platform::CreateDirectories(*data_dir, 0755); !made) {
    return base::Wrap(made.error(), "OpenSession: create data directory");
  }
  base::Result<platform::DirectoryLock> lock = platform::DirectoryLock::Acquire(*data_dir);
  if (!lock) {
    return base::Wrap(lock.error(), "OpenSession: lock data directory");
  }
  // The lock object lives until this call has returned, so both the check and the write happen
  // under it.
  return OpenUnlocked(store, start_message, session);
}

base::Status AppendEventToActiveSession(const Store* store, std::string_view type,
                                        std::string_view body) {
  base::Result<SessionRecord> active = FindActiveSession(store);
  if (!active) {
    return active.error();
  }
  return store->AppendEvent(active->ID, type, body);
}

base::Status CloseActiveSession(const Store* store) {
  base::Result<SessionRecord> active = FindActiveSession(store);
  if (!active) {
    return active.error();
  }
  return store->CloseSession(active->ID);
}

}  // namespace session
