#pragma once

// The session list screen. Its table is not drawn yet: the screen shows a placeholder line, and
// its keys go back to the active session or open the help card.

#include <string>

#include "tui/keymap.h"
#include "tui/screen.h"

namespace tui {

class SessionListScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override;
  int Layout(const Frame& frame, const Shared& shared) override;
  std::string View(const Frame& frame, const Shared& shared) const override;
  std::string FooterHint(const Shared& shared, int width) const override;

  static const Keymap<SessionListScreen>& sessionListKeymap();
};

}  // namespace tui
