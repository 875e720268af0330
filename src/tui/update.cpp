// Message dispatch: every message the model handles and what it changes. Keys and the mouse are
// routed in update_keys.cpp.

#include "actions/handoff.h"
#include "handoff/generator.h"
#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/model.h"
#include "tui/palette_overlay.h"
#include "tui/session_commands.h"
#include "tui/session_list_screen.h"
#include "tui/todo_commands.h"
#include "tui/todo_overlay.h"

namespace tui {

// One branch handles the message, by changing the state, returning a command or both. The steps
// after the chain run for every message, including one that no branch knows, so a handler need not
// lay out the screen or schedule idle work itself.
term::Cmd Model::Update(const term::Msg& msg) {
  term::Cmd cmd;
  if (const auto* key = term::MsgAs<term::KeyMsg>(msg)) {
    cmd = handleKey(*key);
  } else if (const auto* mouse = term::MsgAs<term::MouseMsg>(msg)) {
    cmd = handleMouse(*mouse);
  } else if (const auto* size = term::MsgAs<term::WindowSizeMsg>(msg)) {
    handleWindowSize(*size);
  } else if (const auto* failed = term::MsgAs<CommandErrorMsg>(msg)) {
    shared_.ErrorMessage = failed->Error.message();
  } else if (const auto* loaded = term::MsgAs<ActiveSessionLoadedMsg>(msg)) {
    cmd = applyActiveSessionLoaded(*loaded);
  } else if (term::MsgAs<ActiveSessionRefreshTickMsg>(msg) != nullptr) {
    cmd = checkActiveSessionRefreshCmd();
  } else if (const auto* result = term::MsgAs<ActiveSessionRefreshResultMsg>(msg)) {
    applyRefreshResult(*result);
    // Armed only now, after the result is applied: at most one check is ever in flight, and
    // polling goes on for the whole run, with or without a session.
    cmd = activeSessionRefreshTickCmd();
  } else if (const auto* navigation = term::MsgAs<NavigationMsg>(msg)) {
    cmd = handleNavigation(*navigation);
  } else if (const auto* executed = term::MsgAs<CommandExecutedMsg>(msg)) {
    cmd = handleCommand(executed->Input);
  } else if (term::MsgAs<pasteMsg>(msg) != nullptr) {
    if (PaletteOverlay* palette = overlays_.Find<PaletteOverlay>()) {
      cmd = palette->palette().Update(msg);
    } else if (TodoOverlay* todo = overlays_.Find<TodoOverlay>()) {
      todo->Paste(term::MsgAs<pasteMsg>(msg)->text);
    }
  } else if (const auto* note = term::MsgAs<MultiLineNoteMsg>(msg)) {
    if (TodoOverlay* todo = overlays_.Find<TodoOverlay>(); todo != nullptr && note->IsTodo) {
      cmd = todo->SubmitComposer(note->Body, *this);
    } else {
      cmd = activeSession().handleMultiLineSubmit(*note, *this);
    }
  } else if (const auto* clipboard = term::MsgAs<ClipboardActionMsg>(msg)) {
    // Other actions leave the message as it was.
    if (clipboard->Action == "copy") {
      shared_.HandoffMsg = "Copied to clipboard";
    } else if (clipboard->Action == "cut") {
      shared_.HandoffMsg = "Cut to clipboard";
    }
  } else if (const auto* copied = term::MsgAs<HandoffCopiedMsg>(msg)) {
    if (copied->Error) {
      shared_.ErrorMessage = copied->Error->message();
    } else {
      shared_.HandoffMsg = "Copied to clipboard";
    }
  } else if (const auto* todos = term::MsgAs<TodoLoadedMsg>(msg)) {
    cmd = applyTodoLoaded(*todos);
  } else if (const auto* prompt = term::MsgAs<TodoPrunePromptMsg>(msg)) {
    applyTodoPrunePrompt(*prompt);
  } else if (const auto* saved = term::MsgAs<HandoffSavedMsg>(msg)) {
    // Called before the result is looked at, so a failed save ends the saving state as well.
    handoffPreview().SaveFinished();
    if (saved->Error) {
      shared_.ErrorMessage = saved->Error->message();
    } else {
      shared_.HandoffMsg = "Saved to " + saved->Path;
    }
  } else if (const auto* todo_copied = term::MsgAs<TodoCopiedMsg>(msg)) {
    if (todo_copied->Error) {
      shared_.ErrorMessage = todo_copied->Error->message();
    } else {
      shared_.HandoffMsg = "Copied todo list";
    }
    // Returned after a failed copy as well as a good one.
    cmd = notificationCmd();
  } else if (term::MsgAs<ClearNotificationsMsg>(msg) != nullptr) {
    // Clears the notice only; ErrorMessage stays.
    shared_.HandoffMsg.clear();
  } else if (term::MsgAs<CursorTickMsg>(msg) != nullptr) {
    cmd = handleCursorTick();
  } else if (const auto* sessions = term::MsgAs<SessionsLoadedMsg>(msg)) {
    applySessionsLoaded(*sessions);
  } else if (const auto* handoff = term::MsgAs<HandoffGeneratedMsg>(msg)) {
    cmd = applyHandoffGenerated(*handoff);
  } else if (term::MsgAs<IdleWorkMsg>(msg) != nullptr) {
    // Cleared before the work is done so that the check at the end of this call can arm the next
    // slice. Left set, it would stop the work after one slice.
    idleWorkPending = false;
    screen().IdleWork();
  }
  // Closed overlays go after the branch has finished with its pointers to them, and before
  // relayout, so the layout is made for those that remain.
  overlays_.RemoveClosed();
  relayout();
  // A timer rather than a message delivered at once: the frame is drawn and waiting keys are
  // taken between two slices of the work.
  if (!idleWorkPending && screen().HasIdleWork()) {
    // The flag allows one idle timer at a time, however many messages arrive before it fires.
    // Batch keeps the command the branch has already produced.
    idleWorkPending = true;
    cmd = term::Batch({cmd, idleWorkCmd()});
  }
  return cmd;
}

// The new size is stored first because Resized reads it from shared_. Every screen is told, not
// just the current one, so a later switch finds it at the right size.
void Model::handleWindowSize(const term::WindowSizeMsg& size) {
  shared_.Width = size.width;
  shared_.Height = size.height;
  for (const std::unique_ptr<Screen>& s : screens_) {
    s->Resized(shared_);
  }
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    overlay->Resized(shared_);
  }
}

// shared_ is filled before any SessionLoaded call, since the screens and overlays read the new
// session from it. The old view is kept because setView replaces it and the return value compares
// the two.
term::Cmd Model::applyActiveSessionLoaded(const ActiveSessionLoadedMsg& loaded) {
  const tui::View old_view = current_view_;
  shared_.ActiveSession = loaded.Session;
  shared_.Events = loaded.Events;
  shared_.Title = loaded.Title;
  activeSessionMetadataKnown = false;
  // Each load changes the counter, so a value taken before the load no longer matches it.
  ++loadGeneration;
  for (const std::unique_ptr<Screen>& s : screens_) {
    s->SessionLoaded(shared_);
  }
  for (const std::unique_ptr<Overlay>& overlay : overlays_.all()) {
    overlay->SessionLoaded(shared_);
  }
  setView(ViewActiveSession);
  return clearScreenIfChanged(old_view, current_view_);
}

// Switches the view at once, before the load has run. Only the session pointer is set here; events
// and title are replaced later, in applyActiveSessionLoaded.
term::Cmd Model::handleNavigation(const NavigationMsg& navigation) {
  setView(navigation.Target);
  shared_.ActiveSession = navigation.Session;
  return loadSessionCmd(shared_.Store, navigation.Session);
}

term::Cmd Model::handleCursorTick() {
  // The pending tick has arrived, so the flag is cleared before armCursorTick may start the next
  // one.
  cursorTickPending = false;
  // The topmost overlay with a text cursor blinks, else the screen's; with none open the chain
  // of timers ends here until an input opens again.
  const std::vector<std::unique_ptr<Overlay>>& open = overlays_.all();
  // The last overlay in the list is the topmost, hence the reverse walk. It stops at the first
  // Blink that returns true, so one cursor blinks per tick.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->Blink()) {
      return armCursorTick();
    }
  }
  return screen().Blink() ? armCursorTick() : term::Cmd();
}

void Model::applySessionsLoaded(const SessionsLoadedMsg& loaded) {
  sessionList().applySessionsLoaded(loaded);
}

term::Cmd Model::applyHandoffGenerated(const HandoffGeneratedMsg& generated) {
  if (generated.Error) {
    // The screen and its scroll position stay as they are.
    shared_.ErrorMessage = generated.Error->message();
    return {};
  }
  // The scroll position is saved while the session screen is still the current one, and the
  // preview gets its content before the view switches to it.
  activeSession().saveScroll();
  handoffPreview().Show(generated.Content);
  setView(ViewHandoffPreview);
  return term::ClearScreen();
}

// The handoff preview takes the new items whether or not the overlay is open. An open overlay then
// receives the whole result, errors included; without one, the error or the message goes to
// shared_ directly.
term::Cmd Model::applyTodoLoaded(const TodoLoadedMsg& loaded) {
  if (!loaded.Error) {
    refreshHandoffTodosFromItems(loaded.Items);
  }
  if (TodoOverlay* todo = overlays_.Find<TodoOverlay>()) {
    todo->ApplyLoaded(loaded, shared_);
  } else if (loaded.Error) {
    shared_.ErrorMessage = loaded.Error->message();
  } else {
    // A change finished after the overlay closed: its row is the one the overlay opens on next.
    *todoSelection_ = loadedTodoSelection(orderedTodoViewItems(loaded.Items), loaded);
    if (!loaded.Message.empty()) {
      shared_.HandoffMsg = loaded.Message;
    }
  }
  // Tests whatever notice is set now, so one left from an earlier message also leads to a new
  // notification command.
  return shared_.HandoffMsg.empty() ? term::Cmd() : notificationCmd();
}

void Model::refreshHandoffTodosFromItems(const std::vector<todo::Item>& items) {
  if (current_view_ != ViewHandoffPreview || handoffPreview().Content().empty()) {
    return;
  }
  // There may be no session; the filter then gets an empty ID and branch instead of reading
  // through a null pointer.
  const session::SessionRecord* session = shared_.ActiveSession.get();
  const std::vector<todo::Item> relevant = actions::relevantHandoffTodos(
      items, session != nullptr ? session->ID : "", session != nullptr ? session->Branch : "");
  handoffPreview().ReplaceTodoSection(handoff::FormatTodosSection(relevant));
}

void Model::applyTodoPrunePrompt(const TodoPrunePromptMsg& prompt) {
  // A prompt that arrives after the overlay has closed is dropped, as there is nowhere to confirm
  // it.
  if (TodoOverlay* todo = overlays_.Find<TodoOverlay>()) {
    todo->ApplyPrunePrompt(prompt, shared_);
  }
}

}  // namespace tui
