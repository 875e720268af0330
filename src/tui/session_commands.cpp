/*
 * Builds the closures that do the UI's session work: each factory moves its arguments into one,
 * and nothing touches the store until that closure runs and returns a single message. Event reads
 * all go through ReadEvents, under one of two policies: LoadedOrBare turns a failed read into a
 * session without events, while Reloaded turns it into a CommandErrorMsg. Appending and creating
 * both finish in Reloaded, so what reaches the model is what the store holds after the write. The
 * handoff commands share GenerateFor and differ in how they pick the session and report failure.
 */
#include "tui/session_commands.h"

#include <utility>

#include "actions/handoff.h"
#include "actions/open_session.h"
#include "base/strings.h"
#include "session/active.h"
#include "tui/messages.h"

namespace tui {

namespace {

// The title is worked out first because the next statement moves the events away.
term::Msg Loaded(SessionPtr session, std::vector<session::SessionEvent> events) {
  std::string title = startEventTitle(events);
  return term::App(ActiveSessionLoadedMsg{std::move(session), std::move(events), std::move(title)});
}

term::Msg Failed(base::Error error) {
  return term::App(CommandErrorMsg{std::move(error)});
}

// The session read afresh; the read's error when it fails.
base::Result<std::vector<session::SessionEvent>> ReadEvents(const session::Store& store,
                                                            const std::string& id) {
  base::Result<std::string> body = store.ReadSessionBody(id);
  if (!body) {
    return body.error();
  }
  // Only the read can fail here: parsing yields a plain list of events, not a Result.
  return session::ParseSessionEvents(*body);
}

// A failed read leaves the events empty, and so the title too, but the session can still be shown.
term::Msg LoadedOrBare(const session::Store& store, SessionPtr session) {
  base::Result<std::vector<session::SessionEvent>> events = ReadEvents(store, session->ID);
  return Loaded(std::move(session),
                events ? std::move(*events) : std::vector<session::SessionEvent>{});
}

// Only the events are fresh; the record goes into the message as the caller gave it.
term::Msg Reloaded(const session::Store& store, SessionPtr session) {
  base::Result<std::vector<session::SessionEvent>> events = ReadEvents(store, session->ID);
  if (!events) {
    return Failed(events.error());
  }
  return Loaded(std::move(session), std::move(*events));
}

}  // namespace

// The first "Start" decides even when its body is blank; later ones are not looked at. Only the
// ends are trimmed: "\n  Tabcontrol cleanup\nmore" gives "Tabcontrol cleanup\nmore", inner line
// break included.
std::string startEventTitle(const std::vector<session::SessionEvent>& events) {
  for (const session::SessionEvent& event : events) {
    if (event.Type == "Start") {
      return std::string(base::TrimSpace(event.Body));
    }
  }
  return {};
}

term::Cmd loadActiveSessionCmd(StorePtr store) {
  if (!store) {
    // A null store still sends a message, the same one as when no session is open, so the receiver
    // needs no separate case.
    return term::Deliver(term::App(ActiveSessionLoadedMsg{}));
  }
  return [store = std::move(store)]() -> term::Msg {
    base::Result<session::SessionRecord> active = session::FindActiveSession(store.get());
    if (!active) {
      // No open session is the ordinary empty screen; anything else (two open sessions, an
      // unreadable directory) must be seen, not mistaken for it.
      if (base::Is(active.error(), session::ErrNoActiveSession)) {
        return term::App(ActiveSessionLoadedMsg{});
      }
      return Failed(active.error());
    }
    return LoadedOrBare(*store, std::make_shared<const session::SessionRecord>(*active));
  };
}

term::Cmd loadSessionCmd(StorePtr store, SessionPtr session) {
  if (!store || !session) {
    return term::Deliver(term::App(ActiveSessionLoadedMsg{}));
  }
  return [store = std::move(store), session = std::move(session)]() -> term::Msg {
    // The lambda is not mutable, so its captures are const and the session pointer is copied,
    // leaving the closure intact.
    return LoadedOrBare(*store, session);
  };
}

term::Cmd reloadSessionCmd(StorePtr store, SessionPtr session) {
  if (!store || !session) {
    // An empty command sends nothing; an empty ActiveSessionLoadedMsg would instead tell the model
    // that no session is open.
    return {};
  }
  return [store = std::move(store), session = std::move(session)]() -> term::Msg {
    return Reloaded(*store, session);
  };
}

term::Cmd appendEventCmd(StorePtr store, SessionPtr session, std::string type, std::string body) {
  if (!store || !session) {
    return {};
  }
  return [store = std::move(store), session = std::move(session), type = std::move(type),
          body = std::move(body)]() -> term::Msg {
    if (base::Status appended = store->AppendEvent(session->ID, type, body); !appended) {
      return Failed(appended.error());
    }
    // The event is already written here, so a CommandErrorMsg from this re-read does not mean that
    // the append failed.
    return Reloaded(*store, session);
  };
}

term::Cmd createSessionCmd(StorePtr store, std::string root, config::Config config,
                           base::Clock wall, git::EnvLookup getenv, std::string message) {
  if (!store) {
    return {};
  }
  return [store = std::move(store), root = std::move(root), config = std::move(config),
          wall = std::move(wall), getenv = std::move(getenv),
          message = std::move(message)]() -> term::Msg {
    // OpenSession takes the configuration as a callable returning a Result; this one answers with
    // the captured copy and reports no error.
    base::Result<session::Session> opened = actions::OpenSession(
        root, message, [&config] { return base::Result<config::Config>(config); }, wall, getenv);
    if (!opened) {
      return Failed(opened.error());
    }
    // Only the ID is used from what OpenSession returns; the record is read back from the store. A
    // failure from here on comes after the session was opened.
    base::Result<session::SessionRecord> created = store->GetSession(opened->ID);
    if (!created) {
      return Failed(created.error());
    }
    return Reloaded(*store, std::make_shared<const session::SessionRecord>(*created));
  };
}

term::Cmd loadSessionsCmd(StorePtr store) {
  if (!store) {
    return {};
  }
  return [store = std::move(store)]() -> term::Msg {
    // Each file is read once, for its record and its start message, off the update loop.
    base::Result<std::vector<session::SessionSummary>> listing = store->ListSessionSummaries();
    if (!listing) {
      // The error travels in SessionsLoadedMsg, not CommandErrorMsg, because the list screen shows
      // it in place of its table.
      return term::App(SessionsLoadedMsg{{}, listing.error(), {}});
    }
    SessionsLoadedMsg loaded;
    loaded.Sessions.reserve(listing->size());
    loaded.StartMessages.reserve(listing->size());
    // The two vectors are filled in step: StartMessages[i] belongs to Sessions[i], and the list
    // screen pairs them by that index.
    for (session::SessionSummary& summary : *listing) {
      loaded.Sessions.push_back(std::move(summary.record));
      loaded.StartMessages.push_back(std::move(summary.start_message));
    }
    return term::App(std::move(loaded));
  };
}

namespace {

// The handoff document of record, read afresh from the store.
base::Result<std::string> GenerateFor(const session::Store& store, const std::string& root,
                                      const config::Config& config,
                                      const session::SessionRecord& record) {
  base::Result<std::string> content = store.ReadSessionContent(record.ID);
  if (!content) {
    return content.error();
  }
  return actions::GenerateHandoff(root, record, *content, config);
}

}  // namespace

term::Cmd generateHandoffCmd(StorePtr store, std::string root, config::Config config) {
  return [store = std::move(store), root = std::move(root),
          config = std::move(config)]() -> term::Msg {
    const auto failed = [](base::Error error) {
      return term::App(HandoffGeneratedMsg{{}, std::move(error)});
    };
    // The open session is looked up when the command runs, not when it is built, so one opened in
    // between is found.
    base::Result<session::SessionRecord> active = session::FindActiveSession(store.get());
    if (!active) {
      // Two open sessions or an unreadable directory are reported as they are; only the
      // ordinary case of no open session gets the plain sentence.
      if (base::Is(active.error(), session::ErrNoActiveSession)) {
        return failed(base::Error("No active session to generate handoff from"));
      }
      return failed(active.error());
    }
    base::Result<std::string> document = GenerateFor(*store, root, config, *active);
    if (!document) {
      return failed(document.error());
    }
    return term::App(HandoffGeneratedMsg{*std::move(document), std::nullopt});
  };
}

// Failures leave as CommandErrorMsg here, whereas generateHandoffCmd puts them in
// HandoffGeneratedMsg's Error. The record is the one captured when the command was built; its
// content is read when it runs.
term::Cmd generateSessionHandoffCmd(StorePtr store, std::string root, config::Config config,
                                    SessionPtr session) {
  if (!store || !session) {
    return {};
  }
  return [store = std::move(store), root = std::move(root), config = std::move(config),
          session = std::move(session)]() -> term::Msg {
    base::Result<std::string> document = GenerateFor(*store, root, config, *session);
    if (!document) {
      return Failed(document.error());
    }
    return term::App(HandoffGeneratedMsg{*std::move(document), std::nullopt});
  };
}

}  // namespace tui
