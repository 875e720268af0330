#pragma once

// The terminal UI's own messages: the results of background work and its timers. They travel
// wrapped in term::AppMsg (term::App) and are read back with term::MsgAs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "session/events.h"
#include "session/session.h"
#include "todo/todo.h"

namespace tui {

// The screens of the UI. An integer enumeration: a value outside these three shows a placeholder.
enum View : int {
  ViewSessionList = 0,
  ViewActiveSession = 1,
  ViewHandoffPreview = 2,
};

// A session to show, or none (the no-session screen). Loaded at start-up, after opening or
// creating a session, and after every write to it.
struct ActiveSessionLoadedMsg {
  std::shared_ptr<const session::SessionRecord> Session;  // may be empty
  std::vector<session::SessionEvent> Events;
  std::string Title;
};

// The one-second timer of the active-session refresh.
struct ActiveSessionRefreshTickMsg {};

// What one refresh check found for the session SessionID. An empty SessionID is a check that
// had nothing to look at.
struct ActiveSessionRefreshResultMsg {
  std::string SessionID;
  session::SessionFileMetadata Metadata;
  bool Changed = false;
  std::vector<session::SessionEvent> Events;
  std::string Title;
  bool Closed = false;
  std::optional<base::Error> Error;
  // The model's load count when the check started: a check that read the file before a later
  // load (after a write of the UI's own) must not put the older events back.
  uint64_t loadGeneration = 0;
};

// Show Target, with Session as the active session when set (the session list's Enter).
struct NavigationMsg {
  View Target = ViewSessionList;
  std::shared_ptr<const session::SessionRecord> Session;
};

// The palette's one-line input was submitted, or a command was chosen from its list.
struct CommandExecutedMsg {
  std::string Input;
};

// What the clipboard held when the palette asked for it; goes to the palette if it is open.
struct pasteMsg {
  std::string text;
};

// The composer was submitted with a non-empty text: a note or blocker to write, or the corrected
// text of the event being edited.
struct MultiLineNoteMsg {
  std::string Body;
  bool IsBlocker = false;
  bool IsTodo = false;
};

// The palette's copy or cut finished; Action is "copy" or "cut".
struct ClipboardActionMsg {
  std::string Action;
};

// A background command failed.
struct CommandErrorMsg {
  base::Error Error;
};

// The handoff preview's copy to the clipboard finished.
struct HandoffCopiedMsg {
  std::optional<base::Error> Error;
};

// The todo list as the store lists it, after a load or a change: the overlay selects the item
// with SelectedID when it is there, else the index Selection, and shows Message as a
// notification. With Error set nothing else counts.
struct TodoLoadedMsg {
  std::vector<todo::Item> Items;
  std::optional<base::Error> Error;
  int Selection = -1;
  std::string SelectedID;
  std::string Message;
};

// What "/todo prune" would remove: every item and the number of done ones, or the error.
struct TodoPrunePromptMsg {
  std::vector<todo::Item> Items;
  int CompletedCount = 0;
  std::optional<base::Error> Error;
};

// The handoff preview's save finished: Path is the full path of the file.
struct HandoffSavedMsg {
  std::string Path;
  std::optional<base::Error> Error;
};

// The todo overlay's copy to the clipboard finished.
struct TodoCopiedMsg {
  std::optional<base::Error> Error;
};

// The text cursor's blink timer.
struct CursorTickMsg {};

// The notification timer: the notification line is cleared.
struct ClearNotificationsMsg {};

// The shown screen may do the next slice of the work it does between messages.
struct IdleWorkMsg {};

// Every session of the repository, latest first, for the session list; or the listing's error.
struct SessionsLoadedMsg {
  std::vector<session::SessionRecord> Sessions;
  std::optional<base::Error> Error;
  // The start message of each session, in the same order, read with it (empty when unreadable).
  std::vector<std::string> StartMessages;
};

// A handoff document to preview, or the error that stopped its generation.
struct HandoffGeneratedMsg {
  std::string Content;
  std::optional<base::Error> Error;
};

}  // namespace tui
