#pragma once

// What every screen and overlay of the UI shares: the repository, the configuration, the session
// on show with its events, the clocks, the terminal's size and the one line of messages. The
// model owns it; screens read it and change only the messages and the line-scroll limit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "config/config.h"
#include "config/display_time.h"
#include "git/git.h"
#include "platform/clipboard.h"
#include "session/events.h"
#include "session/session.h"
#include "session/store.h"
#include "style/style.h"
#include "term/msg.h"

namespace tui {

// Key repeat on the line-scroll keys moves at most one line per interval.
class LineScrollLimit {
 public:
  // Whether a line scroll in direction (-1 or +1) at now goes ahead; it is then remembered.
  // Repeats in one direction less than 16 ms apart are dropped.
  bool Allow(int direction, term::TimePoint now);
  // Forgets the last scroll, so the next one is never dropped.
  void stopLineScroll() {
    scrollDirection = 0;
    lastLineScroll = term::TimePoint{};
  }

  int scrollDirection = 0;
  term::TimePoint lastLineScroll{};
};

struct Shared {
  std::shared_ptr<const session::Store> Store;
  config::Config Config;
  std::string Root;
  int Width = 0;
  int Height = 0;

  // The session on show (none: the no-session screen), all its events and its title.
  std::shared_ptr<const session::SessionRecord> ActiveSession;
  std::vector<session::SessionEvent> Events;
  std::string Title;

  config::DisplayTimeFormatter displayTime;
  style::ColorProfile profile = style::ColorProfile::kNoColor;
  // The wall clock: session durations and the IDs of sessions opened from the UI.
  base::Clock wallClock = base::SystemNow;
  // The runtime's clock: the key-repeat limit of line scrolling.
  std::function<term::TimePoint()> steadyClock = &term::Clock::now;
  // The environment, for the author fallbacks of a session opened from the UI.
  git::EnvLookup getenv = [](const char*) { return std::string(); };
  // Where the clipboard programs are looked for; empty: this process's environment.
  platform::ClipboardEnv clipboardEnv;

  // The error, notification and information lines under every screen: a key pressed while the
  // error or the information line shows only dismisses it.
  std::string ErrorMessage;
  std::string HandoffMsg;
  std::string NoSessionMsg;

  LineScrollLimit lineScroll;

  // Empties ErrorMessage, HandoffMsg and NoSessionMsg.
  void clearTransientMessages() {
    ErrorMessage.clear();
    HandoffMsg.clear();
    NoSessionMsg.clear();
  }
};

}  // namespace tui
