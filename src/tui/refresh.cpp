// The once-a-second check of the shown session's file: only its size and modification time are
// read, and the file is re-read and re-parsed only when they changed.

#include <algorithm>

#include "tui/model.h"
#include "tui/session_commands.h"

namespace tui {

term::Cmd Model::checkActiveSessionRefreshCmd() const {
  if (!shared_.Store || !shared_.ActiveSession) {
    return term::Deliver(term::App(ActiveSessionRefreshResultMsg{}));
  }
  // The snapshot is taken now: the model may change while the check runs, and a result that no
  // longer matches the shown session is dropped by its ID when it arrives.
  return [store = shared_.Store, id = shared_.ActiveSession->ID, known = activeSessionMetadataKnown,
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
  if (result.SessionID.empty() || !shared_.ActiveSession ||
      result.SessionID != shared_.ActiveSession->ID || result.loadGeneration != loadGeneration) {
    return;
  }
  if (result.Error) {
    // The last good events stay on screen; the metadata stays too, so the next check that
    // succeeds compares against what is shown.
    shared_.ErrorMessage = result.Error->message();
    return;
  }
  activeSessionMetadata = result.Metadata;
  activeSessionMetadataKnown = true;
  if (!result.Changed) {
    return;
  }
  shared_.Events = result.Events;
  shared_.Title = result.Title;
  auto record = std::make_shared<session::SessionRecord>(*shared_.ActiveSession);
  record->Closed = result.Closed;
  shared_.ActiveSession = std::move(record);
  // The selection and the scroll position stay; screens and overlays redraw what depends on the
  // events (the timeline, the palette's view of a closed session).
  for (const std::unique_ptr<Screen>& s : screens_) {
    s->SessionRefreshed(shared_);
  }
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    overlay->SessionRefreshed(shared_);
  }
}

}  // namespace tui
