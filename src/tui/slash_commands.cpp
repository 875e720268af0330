// The palette's slash commands, carried out for the shown session: writing notes and blockers,
// closing it, leaving for the session list, generating a handoff, quitting.

#include <string>
#include <string_view>

#include "actions/close_session.h"
#include "base/strings.h"
#include "tui/model.h"
#include "tui/session_commands.h"
#include "tui/todo_overlay.h"

namespace tui {

namespace {

// A command closing session and showing the no-session screen.
term::Cmd closeSessionCmd(const Shared& shared) {
  // The init-captures copy the store pointer, root, ID and clock, so the command can run later
  // without reading shared again. ActiveSession is dereferenced right here, when the command is
  // built, so the caller must have ruled out a null session first.
  return [store = shared.Store, root = shared.Root, id = shared.ActiveSession->ID,
          clock = shared.wallClock]() -> term::Msg {
    if (base::Status closed = actions::CloseSession(*store, root, id, clock); !closed) {
      return term::App(CommandErrorMsg{closed.error()});
    }
    return term::App(ActiveSessionLoadedMsg{});
  };
}

}  // namespace

term::Cmd Model::handleCommand(std::string_view input) {
  const std::string_view trimmed = base::TrimSpace(input);
  // Without a space, find returns npos and substr(0, npos) takes the whole text as the word. Only
  // the first space splits: "/note a b" gives the argument "a b", and "/note  a" keeps the second
  // space in it.
  const size_t space = trimmed.find(' ');
  const std::string_view word = trimmed.substr(0, space);
  const std::string argument(space == std::string_view::npos ? std::string_view()
                                                             : trimmed.substr(space + 1));
  const std::shared_ptr<const session::SessionRecord>& session = shared_.ActiveSession;

  // The text is checked before the session, so a bare "/note" shows its usage even when no session
  // is displayed.
  if (word == "/note" || word == "/block") {
    const bool blocker = word == "/block";
    if (argument.empty()) {
      shared_.ErrorMessage = blocker ? "Usage: /block <text>" : "Usage: /note <text>";
    } else if (!session) {
      shared_.ErrorMessage = "No session displayed";
    } else if (session->Closed) {
      shared_.ErrorMessage = blocker ? "Cannot add blockers to a closed session"
                                     : "Cannot add notes to a closed session";
    } else {
      return appendEventCmd(shared_.Store, session, blocker ? "Blocker" : "Note", argument);
    }
    return {};
  }
  if (word == "/todo") {
    return handleTodoCommand(argument);
  }
  if (word == "/exit") {
    return term::Quit();
  }
  // The view switches at once; reading the sessions is left to the returned command.
  if (word == "/list") {
    setView(ViewSessionList);
    return loadSessionsCmd(shared_.Store);
  }
  if (word == "/close") {
    if (!session) {
      shared_.ErrorMessage = "No session displayed";
      return {};
    }
    if (session->Closed) {
      shared_.ErrorMessage = "Session is already closed";
      return {};
    }
    // The order matters: the list is loaded after the close, so that it can show the session's new
    // state.
    return term::Sequence({closeSessionCmd(shared_), loadSessionsCmd(shared_.Store)});
  }
  // Unlike "/note", "/block" and "/close", this accepts a closed session; only a null one is
  // refused.
  if (word == "/handoff") {
    if (!session) {
      shared_.ErrorMessage = "No active session to generate handoff from";
      return {};
    }
    return generateSessionHandoffCmd(shared_.Store, shared_.Root, shared_.Config, session);
  }
  shared_.ErrorMessage = "Unknown command: " + std::string(word);
  return {};
}

term::Cmd Model::openTodoView() {
  return handleTodoCommand("");
}

// Parsing comes first, so malformed arguments set the error without opening an overlay. A request
// that takes a number is refused unless the overlay is already open; other requests open it when
// needed and then run on it.
term::Cmd Model::handleTodoCommand(std::string_view arguments) {
  base::Result<TodoRequest> request = parseTodoCommand(arguments);
  if (!request) {
    shared_.ErrorMessage = request.error().message();
    return {};
  }
  TodoOverlay* todo = overlays_.Find<TodoOverlay>();
  if (todo == nullptr) {
    if (request->takesNumber()) {
      shared_.ErrorMessage = "open /todo before using todo numbers";
      return {};
    }
    auto opened = std::make_unique<TodoOverlay>(todoSelection_);
    // The raw pointer is taken before the move, which leaves opened null. The move hands over
    // ownership but does not relocate the overlay.
    todo = opened.get();
    Push(std::move(opened));
  }
  return todo->Run(*request, *this);
}

}  // namespace tui
