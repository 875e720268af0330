// Message dispatch: every message the model handles and what it changes. Keys and the mouse are
// routed in update_keys.cpp.

#include "tui/model.h"
#include "tui/session_commands.h"
#include "tui/timeline.h"

namespace tui {

term::Cmd Model::Update(const term::Msg& msg) {
  if (const auto* key = term::MsgAs<term::KeyMsg>(msg)) {
    return handleKey(msg, *key);
  }
  if (const auto* mouse = term::MsgAs<term::MouseMsg>(msg)) {
    return ShowHelp ? term::Cmd() : handleMouse(msg, *mouse);
  }
  if (const auto* size = term::MsgAs<term::WindowSizeMsg>(msg)) {
    handleWindowSize(*size);
    return {};
  }
  if (const auto* failed = term::MsgAs<CommandErrorMsg>(msg)) {
    ErrorMessage = failed->Error.message();
    return {};
  }
  if (const auto* loaded = term::MsgAs<ActiveSessionLoadedMsg>(msg)) {
    return applyActiveSessionLoaded(*loaded);
  }
  if (term::MsgAs<ActiveSessionRefreshTickMsg>(msg) != nullptr) {
    return checkActiveSessionRefreshCmd();
  }
  if (const auto* result = term::MsgAs<ActiveSessionRefreshResultMsg>(msg)) {
    applyRefreshResult(*result);
    // Armed only now, after the result is applied: at most one check is ever in flight, and
    // polling goes on for the whole run, with or without a session.
    return activeSessionRefreshTickCmd();
  }
  if (const auto* navigation = term::MsgAs<NavigationMsg>(msg)) {
    return handleNavigation(*navigation);
  }
  if (const auto* clipboard = term::MsgAs<ClipboardActionMsg>(msg)) {
    if (clipboard->Action == "copy") {
      HandoffMsg = "Copied to clipboard";
    } else if (clipboard->Action == "cut") {
      HandoffMsg = "Cut to clipboard";
    }
    return {};
  }
  if (const auto* copied = term::MsgAs<HandoffCopiedMsg>(msg)) {
    if (copied->Error) {
      ErrorMessage = copied->Error->message();
    } else {
      HandoffMsg = "Copied to clipboard";
    }
    return {};
  }
  if (const auto* copied = term::MsgAs<TodoCopiedMsg>(msg)) {
    if (copied->Error) {
      ErrorMessage = copied->Error->message();
    } else {
      HandoffMsg = "Copied todo list";
    }
    return notificationCmd();
  }
  if (term::MsgAs<ClearNotificationsMsg>(msg) != nullptr) {
    HandoffMsg.clear();
    return {};
  }
  if (term::MsgAs<CursorTickMsg>(msg) != nullptr) {
    return handleCursorTick();
  }
  return {};
}

void Model::handleWindowSize(const term::WindowSizeMsg& size) {
  Width = size.width;
  Height = size.height;
  Palette->SetWidth(Width);
  refreshScrollBodyCaches();
  // A taller or wider screen may leave the old position past the new end of the timeline.
  if (CurrentView == ViewActiveSession) {
    clampActiveSessionModelScroll(*this);
  }
}

term::Cmd Model::applyActiveSessionLoaded(const ActiveSessionLoadedMsg& loaded) {
  const tui::View old_view = CurrentView;
  ActiveSession = loaded.Session;
  Events = loaded.Events;
  Title = loaded.Title;
  ScrollOffset = 0;
  OpenPromptOpen = false;
  OpenInput.clear();
  activeSessionMetadataKnown = false;
  ++loadGeneration;
  SelectedEvent = -1;
  DeleteConfirmEvent = 0;
  refreshActiveTimelineCache(*this);
  setView(ViewActiveSession);
  return clearScreenIfChanged(old_view, CurrentView);
}

term::Cmd Model::handleNavigation(const NavigationMsg& navigation) {
  setView(navigation.Target);
  ActiveSession = navigation.Session;
  return loadSessionCmd(Store, navigation.Session);
}

term::Cmd Model::handleCursorTick() {
  cursorTickPending = false;
  const bool input_open =
      Palette->Open || (CurrentView == ViewActiveSession && !ActiveSession && OpenPromptOpen);
  if (!input_open) {
    // No input takes text any more: the blinking ends here until one opens again.
    return {};
  }
  Palette->CursorVisible = !Palette->CursorVisible;
  return armCursorTick();
}

}  // namespace tui
