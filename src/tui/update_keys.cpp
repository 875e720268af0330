// Key and mouse routing: who gets a key or a mouse event, in a fixed order of precedence.

#include <algorithm>

#include "tui/active_session_keys.h"
#include "tui/active_session_view.h"
#include "tui/model.h"
#include "tui/timeline.h"

namespace tui {

term::Cmd Model::handleKey(const term::Msg& msg, const term::KeyMsg& key) {
  // An open palette takes every key, "ctrl+c" and "q" included.
  if (Palette->Open) {
    term::Cmd cmd = Palette->Update(msg);
    HandoffMsg.clear();
    if (!Palette->Open && !cmd) {
      // Closed without a command: cancelled, so no correction is in progress any more.
      EditingEvent = -1;
    }
    return cmd;
  }
  // An overlay or a message on screen is dismissed by the next key, which does nothing else.
  if (ShowHelp) {
    ShowHelp = false;
    return {};
  }
  if (!ErrorMessage.empty()) {
    ErrorMessage.clear();
    return {};
  }
  if (!NoSessionMsg.empty()) {
    NoSessionMsg.clear();
    return {};
  }
  const bool scrolling_view = CurrentView == ViewActiveSession || CurrentView == ViewHandoffPreview;
  if (!(scrolling_view && (key.key == "up" || key.key == "down"))) {
    stopLineScroll();
  }
  if (key.key == "ctrl+c") {
    return term::Quit();
  }
  if (CurrentView == ViewActiveSession && !ActiveSession && OpenPromptOpen) {
    return noSessionKeyHandler(key.key, *this);
  }
  if (key.key == "esc") {
    return handleEsc();
  }
  if (key.key == "q") {
    return handleQuitKey();
  }
  switch (CurrentView) {
    case ViewActiveSession:
      return ActiveSession ? activeSessionKeyHandler(key.key, *this)
                           : noSessionKeyHandler(key.key, *this);
    case ViewSessionList:
      if (key.key == "?") {
        ShowHelp = true;
      }
      return {};
    case ViewHandoffPreview:
      return {};
  }
  return {};
}

term::Cmd Model::handleEsc() {
  switch (CurrentView) {
    case ViewActiveSession:
      // The innermost thing open is cancelled; with nothing open, esc quits.
      if (DeleteConfirmEvent > 0) {
        DeleteConfirmEvent = 0;
        return {};
      }
      if (SelectedEvent >= 0) {
        selectEvent(-1);
        return {};
      }
      return term::Quit();
    case ViewSessionList:
      setView(ViewActiveSession);
      return term::ClearScreen();
    case ViewHandoffPreview:
      return leavePreview(true);
  }
  return {};
}

term::Cmd Model::handleQuitKey() {
  switch (CurrentView) {
    case ViewActiveSession:
      return term::Quit();
    case ViewSessionList:
      setView(ViewActiveSession);
      return term::ClearScreen();
    case ViewHandoffPreview:
      return leavePreview(ActiveSession != nullptr);
  }
  return {};
}

term::Cmd Model::leavePreview(bool clear_screen) {
  if (ActiveSession) {
    setView(ViewActiveSession);
    restoreActiveSessionScroll();
  } else {
    setView(ViewSessionList);
  }
  return clear_screen ? term::ClearScreen() : term::Cmd();
}

term::Cmd Model::handleMouse(const term::Msg& msg, const term::MouseMsg& mouse) {
  if (Palette->Open) {
    if (Palette->MultiLine) {
      return {};
    }
    // The bottom block starts right below the content, or at the screen's last rows when the
    // content fits; the palette's list frame opens it, so its first command is one row lower.
    const int bottom_row = std::max(countContentLines(*this), Height - bottomSectionHeight(*this));
    Palette->SetOffset(bottom_row + 1);
    return Palette->Update(msg);
  }
  if (CurrentView == ViewHandoffPreview) {
    return {};
  }
  if (mouse.button == term::MouseButton::kWheelUp) {
    ScrollOffset = std::max(ScrollOffset - 1, 0);
    clampActiveSessionModelScroll(*this);
  } else if (mouse.button == term::MouseButton::kWheelDown) {
    ScrollOffset += 1;
    clampActiveSessionModelScroll(*this);
  }
  return {};
}

}  // namespace tui
