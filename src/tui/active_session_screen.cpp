// The active-session screen's state and keys: scrolling and selecting the timeline, hiding and
// correcting an event, and, without a session, the way to the list and to a new session.

#include "tui/active_session_screen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/strings.h"
#include "session/corrections.h"
#include "tui/confirm_overlay.h"
#include "tui/help_overlay.h"
#include "tui/open_prompt_overlay.h"
#include "tui/palette_overlay.h"
#include "tui/session_commands.h"
#include "tui/theme.h"

namespace tui {

namespace {

using Screen_ = ActiveSessionScreen;

// The second argument is true when no session is shown or the shown one is closed; the null test
// comes first because Closed is read through ActiveSession.
term::Cmd OpenPalette(Screen_&, Host& host, const term::KeyMsg&) {
  const Shared& shared = host.shared();
  host.Push(std::make_unique<PaletteOverlay>(PaletteOverlay::kCommandLine,
                                             !shared.ActiveSession || shared.ActiveSession->Closed,
                                             shared.clipboardEnv));
  return host.armCursorTick();
}

term::Cmd EscKey(Screen_& screen, Host& host, const term::KeyMsg&) {
  // The innermost thing open is cancelled; with nothing open, esc quits.
  if (screen.SelectedEvent() >= 0) {
    screen.selectEvent(-1, host.shared());
    return {};
  }
  return term::Quit();
}

term::Cmd NextEvent(Screen_& screen, Host& host, const term::KeyMsg&) {
  screen.handleEventNavigation(1, host.shared());
  return {};
}

term::Cmd PreviousEvent(Screen_& screen, Host& host, const term::KeyMsg&) {
  screen.handleEventNavigation(-1, host.shared());
  return {};
}

// Opening the composer writes nothing, so there is no command to return; the command comes from
// handleMultiLineSubmit once the text is submitted.
term::Cmd EditEvent(Screen_& screen, Host& host, const term::KeyMsg&) {
  screen.handleEditEvent(host);
  return {};
}

term::Cmd HideEvent(Screen_& screen, Host& host, const term::KeyMsg&) {
  screen.handleDeleteEvent(host);
  return {};
}

// The view changes at once, before the returned command has loaded the sessions.
term::Cmd ShowSessionList(Screen_&, Host& host, const term::KeyMsg&) {
  host.setView(ViewSessionList);
  return loadSessionsCmd(host.shared().Store);
}

term::Cmd OpenSessionPrompt(Screen_&, Host& host, const term::KeyMsg&) {
  host.Push(std::make_unique<OpenPromptOverlay>());
  return host.armCursorTick();
}

}  // namespace

// Built on the first call and then shared by all screens, which is why the handlers take the
// screen as an argument and capture nothing. Where two keys form a pair, the first binding carries
// the joint text, such as "↑/↓", and its partner leaves that text empty; "d" has no text because
// "e/d" covers it. The second list holds the footer hints, each naming a key bound in the first.
const Keymap<ActiveSessionScreen>& ActiveSessionScreen::activeSessionKeymap() {
  static const Keymap<ActiveSessionScreen> keys(
      {
          {{"/"}, {"/", "Open command palette"}, {"/", "Open command palette"}, OpenPalette},
          {{"?"},
           {"?", "Opens help screen"},
           {"?", "Opens help screen"},
           ShowHelp<ActiveSessionScreen>},
          {{"down"}, {"↓", "Scroll down one line"}, {"↑/↓", "Scroll one line"}, scrollKey},
          {{"up"}, {"↑", "Scroll up one line"}, {}, scrollKey},
          {{"pgdown"},
           {"pgdn", "Scroll down one page"},
           {"pgup/pgdn", "Scroll one page"},
           scrollKey},
          {{"pgup"}, {"pgup", "Scroll up one page"}, {}, scrollKey},
          {{"home"}, {"home", "Jump to top"}, {"home/end", "Jump to top/bottom"}, scrollKey},
          {{"end"}, {"end", "Jump to bottom"}, {}, scrollKey},
          {{"tab"}, {"tab", "Select next event"}, {"tab", "Select event"}, NextEvent},
          {{"shift+tab"}, {"shift+tab", "Select previous event"}, {}, PreviousEvent},
          {{"e", "enter"},
           {"e/d", "Edit/hide event"},
           {"e/d", "Edit or hide selected event"},
           EditEvent},
          {{"d"}, {}, {}, HideEvent},
          {{"esc"}, {}, {}, EscKey},
          {{"q"}, {"q", "Quit"}, {"q", "Back or quit"}, QuitProgram<ActiveSessionScreen>},
      },
      {
          {"?", "? help", "? help"},
          {"down", "↑/↓ line", ""},
          {"pgdown", "pgup/pgdn page", ""},
          {"tab", "tab/s-tab event", "tab event"},
          {"e", "e edit", "e edit"},
          {"d", "d hide", "d hide"},
          {"q", "q quit", "q quit"},
      });
  return keys;
}

// Here "esc" shares the binding of "q", without the step in EscKey that first drops a selection.
const Keymap<ActiveSessionScreen>& ActiveSessionScreen::noSessionKeymap() {
  static const Keymap<ActiveSessionScreen> keys(
      {
          {{"l"}, {"l", "View session list"}, {}, ShowSessionList},
          {{"o"}, {"o", "Open new session"}, {}, OpenSessionPrompt},
          {{"q", "esc"}, {"q", "Quit"}, {}, QuitProgram<ActiveSessionScreen>},
      },
      {
          {"l", "l: session list", "l: session list"},
          {"o", "o: open new session", "o: open new session"},
          {"q", "q quit", "q quit"},
      });
  return keys;
}

// The keymap is chosen anew for each key from whether a session is shown. FooterHint makes the
// same choice, and the two must agree or the footer would name keys that do nothing.
term::Cmd ActiveSessionScreen::HandleKey(const term::KeyMsg& key, Host& host) {
  const Keymap<ActiveSessionScreen>& keys =
      host.shared().ActiveSession ? activeSessionKeymap() : noSessionKeymap();
  return keys.Dispatch(*this, host, key);
}

std::string ActiveSessionScreen::FooterHint(const Shared& shared, int width) const {
  return (shared.ActiveSession ? activeSessionKeymap() : noSessionKeymap()).Hint(width);
}

// The event is reported as taken even when Wheel ignores it, as it does for anything but the two
// wheel directions.
Handled ActiveSessionScreen::HandleMouse(const term::MouseMsg& mouse, Host& /*host*/) {
  Wheel(mouse);
  return Taken();
}

void ActiveSessionScreen::Wheel(const term::MouseMsg& mouse) {
  if (mouse.button == term::MouseButton::kWheelUp) {
    viewport_.ScrollBy(-1);
  } else if (mouse.button == term::MouseButton::kWheelDown) {
    viewport_.ScrollBy(1);
  }
}

// The selection is reset before Rebuild, which is given it, and the line count is read after
// Rebuild, which renews the lines. Offset 0 is in range whatever the new length.
void ActiveSessionScreen::SessionLoaded(const Shared& shared) {
  viewport_.SetOffset(0);
  selected_ = -1;
  delete_confirm_ = 0;
  timeline_.Rebuild(shared, selected_);
  viewport_.SetContentLines(static_cast<int>(timeline_.lines().size()));
}

void ActiveSessionScreen::SessionRefreshed(const Shared& shared) {
  // The selection and the scroll position survive: the same index may now be another event.
  timeline_.Rebuild(shared, selected_);
  viewport_.SetContentLines(static_cast<int>(timeline_.lines().size()));
}

// The scroll range depends on the line count, renewed here, and on the height left to the
// timeline, which the next layout settles. The clamping is therefore put off until then.
void ActiveSessionScreen::Resized(const Shared& shared) {
  timeline_.Rebuild(shared, selected_);
  viewport_.SetContentLines(static_cast<int>(timeline_.lines().size()));
  // A taller or wider screen may leave the old position past the new end of the timeline.
  clamp_pending_ = true;
}

term::Cmd ActiveSessionScreen::scrollKey(ActiveSessionScreen& screen, Host& host,
                                         const term::KeyMsg& key) {
  Shared& shared = host.shared();
  screen.selectEvent(-1, shared);
  widgets::Viewport& viewport = screen.viewport_;
  if (key.key == "up" || key.key == "down") {
    const int direction = key.key == "up" ? -1 : 1;
    // Allow may refuse a line step, judging by direction and time. The selection is already gone
    // by then, so a refused key still clears it. The mouse wheel scrolls without this check.
    if (shared.lineScroll.Allow(direction, shared.steadyClock())) {
      viewport.ScrollBy(direction);
    }
  } else if (key.key == "home") {
    viewport.Top();
  } else if (key.key == "end") {
    viewport.Bottom();
  } else if (key.key == "pgup") {
    viewport.PageUp();
  } else {
    // Stands for "pgdown", the one key left among those the keymap binds to this handler; another
    // key bound to it would page down as well.
    viewport.PageDown();
  }
  return {};
}

void ActiveSessionScreen::selectEvent(int index, const Shared& shared) {
  // Kept before it is overwritten, because Reselect needs both the card that loses the selection
  // and the one that gains it.
  const int old_index = selected_;
  selected_ = index;
  timeline_.Reselect(shared, old_index, index);
}

void ActiveSessionScreen::handleEventNavigation(int step, const Shared& shared) {
  const int count = static_cast<int>(filterVisibleEvents(shared.Events).size());
  if (count == 0) {
    return;
  }
  // A refresh keeps selected_ even if fewer events remain. With selected_ 7 and 3 visible events,
  // a step either way gives 8 or 6, both past the end, and the selection goes to 0.
  int next = selected_ + step;
  if (next < 0) {
    next = count - 1;
  } else if (next >= count) {
    next = 0;
  }
  selectEvent(next, shared);
  if (static_cast<size_t>(next) < timeline_.starts().size()) {
    // Only the card's first line is brought into view.
    viewport_.EnsureVisible(timeline_.starts()[static_cast<size_t>(next)]);
  }
}

// Translates between two numberings: selected_ counts visible events, while the result is a
// position in Events. If the visible positions are 0, 2 and 3, a selected_ of 1 gives 2. Callers
// must not index Events with selected_ itself.
int ActiveSessionScreen::selectedEditableEventIndex(const Shared& shared) const {
  if (selected_ < 0) {
    return -1;
  }
  const std::vector<size_t> visible = filterVisibleEvents(shared.Events);
  if (static_cast<size_t>(selected_) >= visible.size()) {
    return -1;
  }
  const size_t position = visible[static_cast<size_t>(selected_)];
  if (shared.Events[position].Type == "Stop") {
    return -1;
  }
  return static_cast<int>(position);
}

void ActiveSessionScreen::handleDeleteEvent(Host& host) {
  const int index = selectedEditableEventIndex(host.shared());
  if (index < 0) {
    return;
  }
  // Fixes the event at the moment the question opens; the answer acts on this position and not on
  // whatever is selected by then.
  delete_confirm_ = index + 1;
  ConfirmOverlay::Options question;
  question.text = " Hide selected event? y/n ";
  question.box = promptBoxStyle;
  question.closes_with_session = true;
  // Both callbacks hold this, so the screen has to outlive the overlay.
  question.on_yes = [this](Host& h) { return handleDeleteConfirm(h); };
  // The yes callback has to run before this one: with delete_confirm_ already 0,
  // handleDeleteConfirm would compute index -1 and hide nothing.
  question.on_close = [this] { delete_confirm_ = 0; };
  host.Push(std::make_unique<ConfirmOverlay>(std::move(question)));
}

term::Cmd ActiveSessionScreen::handleDeleteConfirm(Host& host) {
  Shared& shared = host.shared();
  const int index = delete_confirm_ - 1;
  // Cleared before the checks, so each way out below leaves no question pending.
  delete_confirm_ = 0;
  if (index < 0 || static_cast<size_t>(index) >= shared.Events.size()) {
    return {};
  }
  if (!shared.ActiveSession) {
    shared.ErrorMessage = "No session displayed";
    return {};
  }
  if (shared.ActiveSession->Closed) {
    shared.ErrorMessage = "Cannot delete events from a closed session";
    return {};
  }
  std::string body =
      session::FormatEditBody("delete", "", shared.Events[static_cast<size_t>(index)]);
  // Once the event is hidden, later ones move up among the visible events, and a selection kept at
  // the same number would sit on a different card.
  selectEvent(-1, shared);
  return appendEventCmd(shared.Store, shared.ActiveSession, "Edit", std::move(body));
}

void ActiveSessionScreen::handleEditEvent(Host& host) {
  const Shared& shared = host.shared();
  const int index = selectedEditableEventIndex(shared);
  if (index < 0) {
    return;
  }
  // Holds a position in Events, so the correction stays tied to this event even if the selection
  // changes while the composer is open.
  editing_ = index;
  const session::SessionEvent& event = shared.Events[static_cast<size_t>(index)];
  auto composer =
      std::make_unique<PaletteOverlay>(PaletteOverlay::kComposer, false, shared.clipboardEnv);
  composer->palette().EnterEditing(event.Body, event.Type == "Blocker");
  // Cancelling the composer drops the correction.
  composer->OnCancel([this] { editing_ = -1; });
  host.Push(std::move(composer));
}

term::Cmd ActiveSessionScreen::handleMultiLineSubmit(const MultiLineNoteMsg& note, Host& host) {
  // Whatever becomes of it, the submitted text ends the correction: a correction left pending
  // would turn the next note into an edit of this event.
  const int editing = std::exchange(editing_, -1);
  Shared& shared = host.shared();
  if (note.Body.empty() || note.IsTodo) {
    return {};
  }
  if (!shared.ActiveSession) {
    shared.ErrorMessage = "No session displayed";
    return {};
  }
  if (shared.ActiveSession->Closed) {
    shared.ErrorMessage = std::string("Cannot add ") + (note.IsBlocker ? "blockers" : "notes") +
                          " to a closed session";
    return {};
  }
  // The position is put back because handleCorrectionSubmit takes it from editing_ and clears it
  // again. A correction doesn't look at note.IsBlocker; that flag picks the type of new entries
  // below.
  if (editing >= 0) {
    editing_ = editing;
    return handleCorrectionSubmit(note.Body, host);
  }
  return appendEventCmd(shared.Store, shared.ActiveSession, note.IsBlocker ? "Blocker" : "Note",
                        note.Body);
}

// Expects the caller to have checked that a session is shown and open, as handleMultiLineSubmit
// does; the only check made here is on the position.
term::Cmd ActiveSessionScreen::handleCorrectionSubmit(const std::string& text, Host& host) {
  Shared& shared = host.shared();
  // Taken and cleared in one step, so the correction is over even when the position no longer fits
  // Events and nothing is written.
  const int index = std::exchange(editing_, -1);
  if (index < 0 || static_cast<size_t>(index) >= shared.Events.size()) {
    return {};
  }
  // The original event goes into the body along with the new text, so the body is built while the
  // position is known to be valid. Events itself is not changed here; the correction is appended
  // as an event of its own.
  std::string body =
      session::FormatEditBody("update", text, shared.Events[static_cast<size_t>(index)]);
  selectEvent(-1, shared);
  return appendEventCmd(shared.Store, shared.ActiveSession, "Edit", std::move(body));
}

}  // namespace tui
