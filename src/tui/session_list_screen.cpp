// The session list's state and keys: the listing and its start messages, the filter, the cursor
// and the scroll position.

#include "tui/session_list_screen.h"

#include <algorithm>
#include <memory>

#include "base/text_case.h"
#include "base/text_width.h"
#include "tui/help_overlay.h"
#include "tui/session_commands.h"

namespace tui {

namespace {

using List = SessionListScreen;

term::Cmd BackToSession(List&, Host& host, const term::KeyMsg&) {
  host.setView(ViewActiveSession);
  return term::ClearScreen();
}

// A handoff of the repository's open session, whichever row is highlighted.
term::Cmd GenerateHandoff(List&, Host& host, const term::KeyMsg&) {
  const Shared& shared = host.shared();
  return generateHandoffCmd(shared.Store, shared.Root, shared.Config);
}

// A typed character: its name is the one character (grapheme) it carries. Pastes, named keys
// and keys with modifiers are not.
bool IsTypedCharacter(const term::KeyMsg& key) {
  return !key.paste && !key.alt && !key.runes.empty() && key.key == key.runes &&
         base::NextGraphemeBoundary(key.runes, 0) == key.runes.size();
}

}  // namespace

const Keymap<SessionListScreen>& SessionListScreen::sessionListKeymap() {
  static const Keymap<SessionListScreen> keys(
      {
          {{"h"}, {"h", "Generate handoff"}, {}, GenerateHandoff},
          {{"enter"}, {"Enter", "Open selected session"}, {}, openSession},
          {{"/"}, {"/", "Filter sessions"}, {}, startFilter},
          {{"up", "down"}, {}, {}, moveKey},
          {{"home", "end"}, {}, {}, moveKey},
          {{"pgup", "pgdown"}, {}, {}, moveKey},
          {{"?"}, {}, {}, ShowHelp<SessionListScreen>},
          {{"q", "esc"}, {}, {}, BackToSession},
      },
      {
          {"h", "h handoff", ""},
          {"enter", "Enter open", ""},
          {"/", "/ filter", ""},
          {"up", "↑/↓ navigate", ""},
          {"?", "? help", "? help"},
          {"q", "q quit", "q quit"},
      });
  return keys;
}

term::Cmd SessionListScreen::HandleKey(const term::KeyMsg& key, Host& host) {
  // While the filter is typed it takes every key: "q", "?" and "h" are letters of the filter,
  // and "esc" ends the filter instead of leaving the list.
  if (filter_mode_) {
    filterKey(key);
    return {};
  }
  return sessionListKeymap().Dispatch(*this, host, key);
}

std::string SessionListScreen::FooterHint(const Shared& /*shared*/, int width) const {
  return sessionListKeymap().Hint(width);
}

void SessionListScreen::Resized(const Shared& shared) {
  height_ = shared.Height;
  clampScroll();
}

void SessionListScreen::applySessionsLoaded(const SessionsLoadedMsg& loaded) {
  if (loaded.Error) {
    err_ = loaded.Error;
    return;
  }
  err_.reset();
  sessions_ = loaded.Sessions;
  filtered_.resize(sessions_.size());
  for (size_t i = 0; i < filtered_.size(); ++i) {
    filtered_[i] = i;
  }
  rows_.SetCount(static_cast<int>(filtered_.size()));
  loaded_ = true;
  start_messages_.clear();
  for (size_t i = 0; i < sessions_.size(); ++i) {
    start_messages_[sessions_[i].ID] =
        i < loaded.StartMessages.size() ? loaded.StartMessages[i] : std::string();
  }
  clampCursor();
  clampScroll();
}

void SessionListScreen::applyFilter() {
  const std::string wanted = base::ToLower(filter_.Value());
  filtered_.clear();
  for (size_t i = 0; i < sessions_.size(); ++i) {
    if (wanted.empty() || base::ToLower(sessions_[i].ID).starts_with(wanted)) {
      filtered_.push_back(i);
      continue;
    }
    const auto message = start_messages_.find(sessions_[i].ID);
    if (message != start_messages_.end() &&
        base::ToLower(message->second).find(wanted) != std::string::npos) {
      filtered_.push_back(i);
    }
  }
  rows_.SetCount(static_cast<int>(filtered_.size()));
}

void SessionListScreen::clampCursor() {
  if (rows_.Count() == 0) {
    rows_.ClearSelection();
  } else {
    rows_.Select(std::clamp(cursor(), 0, rows_.Count() - 1));
  }
}

void SessionListScreen::clampScroll() {
  scroll_.SetContentLines(rows_.Count());
  scroll_.SetHeight(visibleRows(height_));
  scroll_.EnsureVisible(cursor());
}

int SessionListScreen::visibleRows(int height) const {
  const int rows = height - (filter_mode_ ? 4 : 3);
  return rows > 0 ? rows : 1;
}

void SessionListScreen::refilter() {
  applyFilter();
  clampCursor();
  clampScroll();
}

term::Cmd SessionListScreen::startFilter(List& list, Host& /*host*/, const term::KeyMsg&) {
  // The rows stay as they are until the filter is first edited.
  list.filter_mode_ = true;
  list.filter_.SetValue("");
  return {};
}

term::Cmd SessionListScreen::openSession(List& list, Host& /*host*/, const term::KeyMsg&) {
  if (list.filtered_.empty()) {
    return {};
  }
  const session::SessionRecord& record =
      list.sessions_[list.filtered_[static_cast<size_t>(list.cursor())]];
  return term::Deliver(term::App(
      NavigationMsg{ViewActiveSession, std::make_shared<const session::SessionRecord>(record)}));
}

term::Cmd SessionListScreen::moveKey(List& list, Host& /*host*/, const term::KeyMsg& key) {
  widgets::SelectableList& rows = list.rows_;
  const int page = list.visibleRows(list.height_);
  if (key.key == "up") {
    rows.Prev(widgets::Wrap::kStop);
  } else if (key.key == "down") {
    rows.Next(widgets::Wrap::kStop);
  } else if (key.key == "home") {
    rows.Select(0);
  } else if (key.key == "end") {
    rows.Select(rows.Count() - 1);
  } else {
    // A page up or down, stopping at the first or last row.
    const int target = list.cursor() + (key.key == "pgup" ? -page : page);
    rows.Select(std::clamp(target, 0, std::max(rows.Count() - 1, 0)));
  }
  list.clampCursor();
  list.clampScroll();
  return {};
}

void SessionListScreen::filterKey(const term::KeyMsg& key) {
  if (key.key == "enter") {
    // The filter and the rows it chose stay.
    filter_mode_ = false;
    return;
  }
  if (key.key == "esc") {
    filter_mode_ = false;
    filter_.SetValue("");
  } else if (key.key == "backspace") {
    // A whole character: removing one byte of a multi-byte character would leave invalid text.
    filter_.DeleteBackward();
  } else if (IsTypedCharacter(key)) {
    filter_.Insert(key.runes);
  }
  refilter();
}

}  // namespace tui
