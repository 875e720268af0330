#include "tui/model.h"

#include <chrono>

#include "tui/session_commands.h"
#include "tui/timeline.h"

namespace tui {

namespace {

// Key repeat faster than this scrolls at most one line per interval.
constexpr auto kLineScrollInterval = std::chrono::milliseconds(16);

}  // namespace

Model NewModelWithConfig(const session::Store& store, std::string root, config::Config config,
                         ModelOptions options) {
  Model model;
  model.Store = std::make_shared<const session::Store>(store);
  model.Root = std::move(root);
  base::Result<config::DisplayTimeFormatter> formatter =
      config::NewDisplayTimeFormatter(config.Display.Timezone, config.Display.ClockFormat);
  if (formatter) {
    model.displayTime = *formatter;
  } else {
    model.displayTime = config::DefaultDisplayTimeFormatter();
    model.ErrorMessage = formatter.error().message();
  }
  model.Config = std::move(config);
  model.profile = options.profile;
  model.wallClock = std::move(options.wall);
  model.steadyClock = std::move(options.steady);
  return model;
}

term::Cmd Model::Init() {
  return term::Batch({loadActiveSessionCmd(Store), activeSessionRefreshTickCmd()});
}

void Model::setView(tui::View v) {
  if (v == CurrentView) {
    return;
  }
  stopLineScroll();
  clearTransientMessages();
  CurrentView = v;
}

void Model::clearTransientMessages() {
  ErrorMessage.clear();
  HandoffMsg.clear();
  NoSessionMsg.clear();
}

void Model::stopLineScroll() {
  scrollDirection = 0;
  lastLineScroll = term::TimePoint{};
}

void Model::restoreActiveSessionScroll() {
  ScrollOffset = activeSessionScrollOffset;
  clampActiveSessionModelScroll(*this);
}

void Model::scrollByLines(int n) {
  if (CurrentView == ViewActiveSession) {
    ScrollOffset += n;
    clampActiveSessionModelScroll(*this);
  }
}

void Model::handleLineScrollKey(int direction, term::TimePoint now) {
  if (direction != -1 && direction != 1) {
    return;
  }
  if (now == term::TimePoint{}) {
    now = steadyClock();
  }
  if (direction == scrollDirection && lastLineScroll != term::TimePoint{} &&
      now - lastLineScroll < kLineScrollInterval) {
    return;
  }
  scrollDirection = direction;
  lastLineScroll = now;
  scrollByLines(direction);
}

void Model::refreshScrollBodyCaches() {
  refreshActiveTimelineCache(*this);
}

void Model::selectEvent(int index) {
  const int old_index = SelectedEvent;
  SelectedEvent = index;
  reselectTimelineCards(*this, old_index, index);
}

term::Cmd Model::reloadEvents() const {
  return reloadSessionCmd(Store, ActiveSession);
}

term::Cmd Model::notificationCmd() {
  return term::Tick(std::chrono::seconds(3),
                    [](term::TimePoint) { return term::App(ClearNotificationsMsg{}); });
}

term::Cmd Model::cursorTickCmd() {
  return term::Tick(std::chrono::milliseconds(500),
                    [](term::TimePoint) { return term::App(CursorTickMsg{}); });
}

term::Cmd Model::activeSessionRefreshTickCmd() {
  return term::Tick(std::chrono::seconds(1),
                    [](term::TimePoint) { return term::App(ActiveSessionRefreshTickMsg{}); });
}

term::Cmd Model::armCursorTick() {
  // Two timers in flight would toggle the cursor twice per period; one chain is enough, and it
  // ends by itself at the first tick that finds no input open.
  if (cursorTickPending) {
    return {};
  }
  cursorTickPending = true;
  return cursorTickCmd();
}

term::Cmd Model::clearScreenIfChanged(tui::View old_view, tui::View new_view) {
  return old_view != new_view ? term::ClearScreen() : term::Cmd();
}

}  // namespace tui
