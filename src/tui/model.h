#pragma once

// The terminal UI's one model: every piece of UI state, the update that applies a message to it,
// and the view that draws it. Update and View run on the runtime's loop only; disk and git work
// runs in commands that capture copies of what they need and report back with one message.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "config/config.h"
#include "config/display_time.h"
#include "session/events.h"
#include "session/session.h"
#include "session/store.h"
#include "style/style.h"
#include "term/cmd.h"
#include "term/msg.h"
#include "term/program.h"
#include "tui/messages.h"
#include "tui/palette.h"

namespace tui {

// What the model needs from the outside beyond the store, root and configuration.
struct ModelOptions {
  // The colour capability of the terminal the UI draws on.
  style::ColorProfile profile = style::ColorProfile::kNoColor;
  // The wall clock: session durations and the IDs of sessions opened from the UI.
  base::Clock wall = base::SystemNow;
  // The runtime's clock: the key-repeat limit of line scrolling.
  std::function<term::TimePoint()> steady = &term::Clock::now;
};

class Model : public term::Model {
 public:
  // Loads the active session and arms the one-second refresh.
  term::Cmd Init() override;
  // Applies one message; returns the command to run next, or none.
  term::Cmd Update(const term::Msg& msg) override;
  // The whole screen, Width x Height cells once a size is known.
  std::string View() const override;

  tui::View CurrentView = ViewSessionList;
  std::shared_ptr<const session::SessionRecord> ActiveSession;
  std::vector<session::SessionEvent> Events;
  std::shared_ptr<CommandPalette> Palette = std::make_shared<CommandPalette>();
  std::shared_ptr<const session::Store> Store;
  config::Config Config;
  std::string Root;
  int Width = 0;
  int Height = 0;
  int ScrollOffset = 0;
  int activeSessionScrollOffset = 0;
  bool ShowHelp = false;
  std::string ErrorMessage;
  std::string NoSessionMsg;
  std::string Title;
  bool OpenPromptOpen = false;
  std::string OpenInput;
  std::string HandoffMsg;
  int scrollDirection = 0;
  term::TimePoint lastLineScroll{};
  std::vector<std::string> activeTimelineLines;
  int activeTimelineWidth = 0;
  std::vector<int> activeEventLineStarts;
  int SelectedEvent = -1;
  int EditingEvent = -1;
  int DeleteConfirmEvent = 0;
  config::DisplayTimeFormatter displayTime;
  session::SessionFileMetadata activeSessionMetadata;
  bool activeSessionMetadataKnown = false;
  // Counts the sessions loaded; refresh results are matched against it.
  uint64_t loadGeneration = 0;

  style::ColorProfile profile = style::ColorProfile::kNoColor;
  base::Clock wallClock = base::SystemNow;
  std::function<term::TimePoint()> steadyClock = &term::Clock::now;
  // A blink timer is on its way; opening another input then needs no second one.
  bool cursorTickPending = false;

  // Shows v: a change of view stops line scrolling and clears the transient messages.
  void setView(tui::View v);
  // Empties ErrorMessage, HandoffMsg and NoSessionMsg.
  void clearTransientMessages();
  // Forgets the last line scroll, so the next one is never dropped.
  void stopLineScroll();
  // The timeline's scroll position saved when the handoff preview opened, clamped.
  void restoreActiveSessionScroll();
  // Moves the timeline by n lines within its range; nothing in other views.
  void scrollByLines(int n);
  // One line up (-1) or down (+1), at most one line per 16 ms while a key repeats; a zero now
  // means the current time.
  void handleLineScrollKey(int direction, term::TimePoint now);
  // Rebuilds the cached timeline at the current width.
  void refreshScrollBodyCaches();
  // Changes SelectedEvent and redraws the two cards whose frame changes in the cache.
  void selectEvent(int index);

  // Command: re-reads the shown session and delivers ActiveSessionLoadedMsg (CommandErrorMsg
  // when the read fails).
  term::Cmd reloadEvents() const;
  // Command: the refresh check of the shown session, on a snapshot of what is known now.
  term::Cmd checkActiveSessionRefreshCmd() const;
  // Timer: ClearNotificationsMsg after 3 s.
  static term::Cmd notificationCmd();
  // Timer: CursorTickMsg after 500 ms.
  static term::Cmd cursorTickCmd();
  // Timer: ActiveSessionRefreshTickMsg after 1 s.
  static term::Cmd activeSessionRefreshTickCmd();
  // The blink timer unless one is already on its way.
  term::Cmd armCursorTick();
  // The clear-screen command when the view changed, else none.
  static term::Cmd clearScreenIfChanged(tui::View old_view, tui::View new_view);

 private:
  term::Cmd handleKey(const term::Msg& msg, const term::KeyMsg& key);
  term::Cmd handleEsc();
  term::Cmd handleQuitKey();
  term::Cmd leavePreview(bool clear_screen);
  term::Cmd handleMouse(const term::Msg& msg, const term::MouseMsg& mouse);
  void handleWindowSize(const term::WindowSizeMsg& size);
  term::Cmd applyActiveSessionLoaded(const ActiveSessionLoadedMsg& loaded);
  void applyRefreshResult(const ActiveSessionRefreshResultMsg& result);
  term::Cmd handleNavigation(const NavigationMsg& navigation);
  term::Cmd handleCursorTick();
};

// A model on the store and repository root with the configuration loaded for this run. A
// display time zone or clock format that cannot be used falls back to UTC and 24 hours, with
// the reason in ErrorMessage for the first screen. Never fails.
Model NewModelWithConfig(const session::Store& store, std::string root, config::Config config,
                         ModelOptions options = {});

}  // namespace tui
