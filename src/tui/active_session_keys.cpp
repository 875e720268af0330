/*
 * Turns key names into changes of the Model and, where something has to run afterwards, a command
 * for the caller. An open hide question or open-session prompt gets the key before the ordinary
 * bindings do. Two kinds of position are in play: SelectedEvent counts visible events, while
 * DeleteConfirmEvent is a position in Events plus one, with 0 for no question.
 */
#include "tui/active_session_keys.h"

#include <string>

#include "base/strings.h"
#include "session/corrections.h"
#include "tui/model.h"
#include "tui/session_commands.h"
#include "tui/timeline.h"

namespace tui {

namespace {

void closeDeleteQuestion(Model& m) {
  m.DeleteConfirmEvent = 0;
}

// Scroll keys drop the selection first: the card scrolled away from is no longer the one acted
// on.
term::Cmd scrollKey(std::string_view key, Model& m) {
  m.selectEvent(-1);
  if (key == "up" || key == "down") {
    m.handleLineScrollKey(key == "up" ? -1 : 1, m.steadyClock());
  } else if (key == "home") {
    m.ScrollOffset = 0;
  } else if (key == "end") {
    m.ScrollOffset = activeSessionMaxScrollOffset(m);
  } else {
    const int page = activeSessionPageSize(m);
    // The step may carry the offset below zero or past the end; the clamp that follows brings it
    // back into range.
    m.ScrollOffset += key == "pgup" ? -page : page;
    clampActiveSessionModelScroll(m);
  }
  return {};
}

term::Cmd openPromptKey(std::string_view key, Model& m) {
  if (key == "esc") {
    m.OpenPromptOpen = false;
    m.OpenInput.clear();
  } else if (key == "enter") {
    return handleOpenSessionPrompt(m);
  } else if (key == "backspace") {
    if (!m.OpenInput.empty()) {
      // Text is added below one byte at a time, so removing one byte takes back one typed key.
      m.OpenInput.pop_back();
    }
  } else if (key.size() == 1) {
    // Only one-byte key names are text here ("a", " "); "up", "tab" and pastes are not.
    m.OpenInput += key;
  }
  return {};
}

}  // namespace

term::Cmd activeSessionKeyHandler(std::string_view key, Model& m) {
  // While the question is open, keys other than "y" and "n" are swallowed, so they can't move the
  // selection or scroll the timeline behind it.
  if (m.DeleteConfirmEvent > 0) {
    if (key == "y") {
      return handleDeleteConfirm(m);
    }
    if (key == "n") {
      closeDeleteQuestion(m);
    }
    return {};
  }
  if (key == "?") {
    m.ShowHelp = true;
  } else if (key == "d") {
    handleDeleteEvent(m);
  } else if (key == "tab") {
    handleEventNavigation(1, m);
  } else if (key == "shift+tab") {
    handleEventNavigation(-1, m);
  } else if (key == "up" || key == "down" || key == "home" || key == "end" || key == "pgup" ||
             key == "pgdown") {
    return scrollKey(key, m);
  }
  return {};
}

term::Cmd noSessionKeyHandler(std::string_view key, Model& m) {
  if (m.OpenPromptOpen) {
    return openPromptKey(key, m);
  }
  if (key == "l") {
    m.setView(ViewSessionList);
  } else if (key == "o") {
    return openSessionPrompt(m);
  }
  return {};
}

void handleEventNavigation(int step, Model& m) {
  const int count = static_cast<int>(filterVisibleEvents(m.Events).size());
  if (count == 0) {
    return;
  }
  // Without a selection SelectedEvent is -1: a step of 1 gives 0, the first event, and a step of
  // -1 gives -2, which wraps to the last.
  int next = m.SelectedEvent + step;
  if (next < 0) {
    next = count - 1;
  } else if (next >= count) {
    next = 0;
  }
  m.selectEvent(next);
  // Without a known start line for the card, the selection stands but the timeline is not
  // scrolled.
  if (static_cast<size_t>(next) >= m.activeEventLineStarts.size()) {
    return;
  }
  // Only the card's first line is brought into view.
  const int first = m.activeEventLineStarts[static_cast<size_t>(next)];
  const int height = std::max(activeSessionTimelineHeight(m), 1);
  if (first < m.ScrollOffset) {
    m.ScrollOffset = first;
  } else if (first >= m.ScrollOffset + height) {
    m.ScrollOffset = first - height + 1;
  }
  clampActiveSessionModelScroll(m);
}

void handleDeleteEvent(Model& m) {
  const int index = selectedEditableEventIndex(m);
  if (index >= 0) {
    m.DeleteConfirmEvent = index + 1;
  }
}

term::Cmd handleDeleteConfirm(Model& m) {
  const int index = m.DeleteConfirmEvent - 1;
  // The position was stored when the question opened, so it is checked against Events as they are
  // now.
  if (index < 0 || static_cast<size_t>(index) >= m.Events.size()) {
    closeDeleteQuestion(m);
    return {};
  }
  if (!m.ActiveSession) {
    closeDeleteQuestion(m);
    m.ErrorMessage = "No session displayed";
    return {};
  }
  if (m.ActiveSession->Closed) {
    closeDeleteQuestion(m);
    m.ErrorMessage = "Cannot delete events from a closed session";
    return {};
  }
  std::string body = session::FormatEditBody("delete", "", m.Events[static_cast<size_t>(index)]);
  m.selectEvent(-1);
  closeDeleteQuestion(m);
  return appendEventCmd(m.Store, m.ActiveSession, "Edit", std::move(body));
}

term::Cmd openSessionPrompt(Model& m) {
  m.OpenPromptOpen = true;
  m.OpenInput.clear();
  m.Palette->CursorVisible = true;
  return m.armCursorTick();
}

term::Cmd handleOpenSessionPrompt(Model& m) {
  // The text is copied out before OpenInput is cleared. A blank message closes the prompt too, so
  // a new try starts again with "o".
  std::string message(base::TrimSpace(m.OpenInput));
  m.OpenPromptOpen = false;
  m.OpenInput.clear();
  if (message.empty()) {
    m.ErrorMessage = "Usage: type a session message";
    return {};
  }
  return createSessionCmd(m.Store, m.Root, m.Config, m.wallClock, std::move(message));
}

}  // namespace tui
