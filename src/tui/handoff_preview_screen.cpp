#include "tui/handoff_preview_screen.h"

#include <algorithm>
#include <memory>

#include "style/place.h"
#include "tui/help_overlay.h"
#include "tui/session_commands.h"

namespace tui {

namespace {

using Preview = HandoffPreviewScreen;

// Back to the session the preview was made from, where the timeline was; without one, to the
// session list, listed afresh.
term::Cmd Leave(Host& host, bool clear_screen) {
  const term::Cmd clear = clear_screen ? term::ClearScreen() : term::Cmd();
  if (host.shared().ActiveSession) {
    host.setView(ViewActiveSession);
    host.restoreActiveSessionScroll();
    return clear;
  }
  host.setView(ViewSessionList);
  return term::Batch({clear, loadSessionsCmd(host.shared().Store)});
}

term::Cmd EscKey(Preview&, Host& host, const term::KeyMsg&) {
  return Leave(host, true);
}

// Leaving for the session list needs no clearing: the list redraws every line.
term::Cmd QuitKey(Preview&, Host& host, const term::KeyMsg&) {
  return Leave(host, host.shared().ActiveSession != nullptr);
}

}  // namespace

const Keymap<HandoffPreviewScreen>& HandoffPreviewScreen::handoffPreviewKeymap() {
  // The keys that act on the document are reserved until it is drawn.
  static const Keymap<HandoffPreviewScreen> keys(
      {
          {{"y"}, {"y", "Copy to clipboard"}, {"y", "Copy handoff"}, nullptr},
          {{"s"}, {"s", "Save to file"}, {"s", "Save handoff"}, nullptr},
          {{"/"}, {"/", "Search preview"}, {"/", "Search preview"}, nullptr},
          {{"enter"}, {"Enter", "Next search match"}, {"Enter", "Next match"}, nullptr},
          {{"down"}, {"↓", "Scroll down one line"}, {}, nullptr},
          {{"up"}, {"↑", "Scroll up one line"}, {}, nullptr},
          {{"pgdown"}, {"pgdn", "Scroll down one page"}, {}, nullptr},
          {{"pgup"}, {"pgup", "Scroll up one page"}, {}, nullptr},
          {{"home"}, {"home", "Jump to top"}, {}, nullptr},
          {{"end"}, {"end", "Jump to bottom"}, {}, nullptr},
          {{"]"}, {"]", "Jump next diff"}, {"[/]", "Jump diff"}, nullptr},
          {{"["}, {"[", "Jump prev diff"}, {}, nullptr},
          {{}, {"Enter", "Toggle selected diff"}, {}, nullptr},
          {{"d"}, {"d", "Toggle all diffs"}, {"d", "Toggle all diffs"}, nullptr},
          {{"t"}, {"t", "Open todo list"}, {"t", "Open todo list"}, nullptr},
          {{}, {"click", "Toggle file diff"}, {}, nullptr},
          {{"q"}, {"q", "Go back"}, {"q", "Go back"}, QuitKey},
          {{"esc"}, {}, {}, EscKey},
          {{"?"}, {}, {}, ShowHelp<HandoffPreviewScreen>},
      },
      {
          {"y", "y copy", "y/s/d"},
          {"s", "s save", ""},
          {"[", "[/] jump", "[/] jump"},
          {"d", "d diffs", ""},
          {"down", "↑/↓ line", "↑/↓ scroll"},
          {"pgdown", "pgup/pgdn page", ""},
          {"home", "home/end jump", ""},
          {"?", "", "? help"},
          {"q", "q back", "q back"},
      });
  return keys;
}

term::Cmd HandoffPreviewScreen::HandleKey(const term::KeyMsg& key, Host& host) {
  return handoffPreviewKeymap().Dispatch(*this, host, key);
}

int HandoffPreviewScreen::Layout(const Frame& /*frame*/, const Shared& /*shared*/) {
  return 1;
}

std::string HandoffPreviewScreen::View(const Frame& frame, const Shared& shared) const {
  return style::Place(shared.Width, std::max(frame.bodyHeight(), 1), style::Align::kStart,
                      style::Align::kStart, "<handoff preview>");
}

std::string HandoffPreviewScreen::FooterHint(const Shared& /*shared*/, int width) const {
  return handoffPreviewKeymap().Hint(width);
}

}  // namespace tui
