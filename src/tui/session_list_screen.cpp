#include "tui/session_list_screen.h"

#include <algorithm>
#include <memory>

#include "style/place.h"
#include "tui/help_overlay.h"

namespace tui {

namespace {

term::Cmd BackToSession(SessionListScreen&, Host& host, const term::KeyMsg&) {
  host.setView(ViewActiveSession);
  return term::ClearScreen();
}

}  // namespace

const Keymap<SessionListScreen>& SessionListScreen::sessionListKeymap() {
  // The keys of the table itself are reserved until the table is drawn.
  static const Keymap<SessionListScreen> keys(
      {
          {{"h"}, {"h", "Generate handoff"}, {}, nullptr},
          {{"enter"}, {"Enter", "Open selected session"}, {}, nullptr},
          {{"/"}, {"/", "Filter sessions"}, {}, nullptr},
          {{"up", "down"}, {}, {}, nullptr},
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
  return sessionListKeymap().Dispatch(*this, host, key);
}

int SessionListScreen::Layout(const Frame& /*frame*/, const Shared& /*shared*/) {
  return 1;
}

std::string SessionListScreen::View(const Frame& frame, const Shared& shared) const {
  return style::Place(shared.Width, std::max(frame.bodyHeight(), 1), style::Align::kStart,
                      style::Align::kStart, "<session list>");
}

std::string SessionListScreen::FooterHint(const Shared& /*shared*/, int width) const {
  return sessionListKeymap().Hint(width);
}

}  // namespace tui
