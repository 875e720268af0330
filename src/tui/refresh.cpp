// The once-a-second check of the shown session's file: only its size and modification time are
// read, and the file is re-read and re-parsed only when they changed.

#include <algorithm>

#include "tui/model.h"
#include "tui/session_commands.h"
#include "tui/timeline.h"

namespace tui {

term::Cmd Model::checkActiveSessionRefreshCmd() const {
  if (!Store || !ActiveSession) {
    return term::Deliver(term::App(ActiveSessionRefreshResultMsg{}));
  }
  // The snapshot is taken now: the model may change while the check runs, and a result that no
  // longer matches the shown session is dropped by its ID when it arrives.
  return [store = Store, id = ActiveSession->ID, known = activeSessionMetadataKnown,
          last = activeSessionMetadata, generation = loadGeneration]() -> term::Msg {
    ActiveSessionRefreshResultMsg result;
    result.SessionID = id;
    result.loadGeneration = generation;
    base::Result<session::SessionFileMetadata> metadata = store->ReadSessionFileMetadata(id);
    if (!metadata) {
      result.Error = metadata.error();
      return term::App(std::move(result));
    }
    result.Metadata = *metadata;
    if (known && last.Equal(*metadata)) {
      return term::App(std::move(result));
    }
    // Metadata read before the body can only be older than it, so a change racing this read
    // shows up as a difference at the next check rather than being missed.
    base::Result<std::string> body = store->ReadSessionBody(id);
    if (!body) {
      result.Error = body.error();
      return term::App(std::move(result));
    }
    result.Events = session::ParseSessionEvents(*body);
    result.Title = startEventTitle(result.Events);
    result.Closed = std::any_of(result.Events.begin(), result.Events.end(),
                                [](const session::SessionEvent& e) { return e.Type == "Stop"; });
    result.Changed = true;
    return term::App(std::move(result));
  };
}

void Model::applyRefreshResult(const ActiveSessionRefreshResultMsg& result) {
  if (result.SessionID.empty() || !ActiveSession || result.SessionID != ActiveSession->ID ||
      result.loadGeneration != loadGeneration) {
    return;
  }
  if (result.Error) {
    // The last good events stay on screen; the metadata stays too, so the next check that
    // succeeds compares against what is shown.
    ErrorMessage = result.Error->message();
    return;
  }
  activeSessionMetadata = result.Metadata;
  activeSessionMetadataKnown = true;
  if (!result.Changed) {
    return;
  }
  Events = result.Events;
  Title = result.Title;
  auto record = std::make_shared<session::SessionRecord>(*ActiveSession);
  record->Closed = result.Closed;
  ActiveSession = std::move(record);
  Palette->SessionClosed = result.Closed;
  refreshActiveTimelineCache(*this);
}

}  // namespace tui
