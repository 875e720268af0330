/*
 * Builds the model, picks the screen that draws and takes keys, and makes the loading and timer
 * commands that keep the UI running. The constructor creates a screen for each view and lays the
 * frame out, so a model is usable before any configuration; NewModelWithConfig then fills the
 * state the screens share and lays out again. Init starts both loads and the first refresh tick.
 * Each timer here delivers one message, so a repeating one goes on only if the handler of its
 * message arms the next.
 */
#include "tui/model.h"

#include <chrono>

#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/session_commands.h"
#include "tui/session_list_screen.h"
#include "tui/text_fit.h"
#include "tui/theme.h"

namespace tui {

namespace {

// Key repeat faster than this scrolls at most one line per interval.
constexpr auto kLineScrollInterval = std::chrono::milliseconds(16);

// What a view value without a screen shows: a placeholder line, and "q" quits.
class UnknownViewScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override {
    return keymap().Dispatch(*this, host, key);
  }
  int Layout(const Frame& /*frame*/, const Shared& /*shared*/) override { return 1; }
  std::string View(const Frame& /*frame*/, const Shared& /*shared*/) const override {
    return "<tavrin TUI>";
  }
  std::string FooterHint(const Shared& /*shared*/, int width) const override {
    return keymap().Hint(width);
  }

 private:
  // Built on first use and shared by dispatch and footer, so the keys that work and the hint that
  // names them come from one table.
  static const Keymap<UnknownViewScreen>& keymap() {
    static const Keymap<UnknownViewScreen> keys({{{"q"}, {}, {}, QuitProgram<UnknownViewScreen>}},
                                                {{"q", "q quit", "q quit"}});
    return keys;
  }
};

}  // namespace

// A line is dropped only when it repeats the direction of the last line let through and follows it
// by less than 16 ms. A dropped key leaves the stored time alone, so a held key keeps scrolling:
// of keys at +0, +10 and +16 ms, the first and third pass.
bool LineScrollLimit::Allow(int direction, term::TimePoint now) {
  // A default time point means that no line has scrolled yet, so the first key passes whatever the
  // clock reads.
  if (direction == scrollDirection && lastLineScroll != term::TimePoint{} &&
      now - lastLineScroll < kLineScrollInterval) {
    return false;
  }
  scrollDirection = direction;
  lastLineScroll = now;
  return true;
}

Model::Model() {
  // The accessors below cast these slots without a check, so each slot must hold exactly the
  // screen type its view names.
  screens_[ViewSessionList] = std::make_unique<SessionListScreen>();
  screens_[ViewActiveSession] = std::make_unique<ActiveSessionScreen>();
  screens_[ViewHandoffPreview] = std::make_unique<HandoffPreviewScreen>();
  unknown_view_ = std::make_unique<UnknownViewScreen>();
  relayout();
}

Model::Model(Model&&) noexcept = default;
Model& Model::operator=(Model&&) noexcept = default;
Model::~Model() = default;

Model NewModelWithConfig(const session::Store& store, std::string root, config::Config config,
                         ModelOptions options) {
  Model model;
  Shared& shared = model.shared();
  // The model keeps its own copy of the store, so it does not need the caller's object to outlive
  // it.
  shared.Store = std::make_shared<const session::Store>(store);
  shared.Root = std::move(root);
  // Read the display settings here, before config is moved into the shared state below.
  base::Result<config::DisplayTimeFormatter> formatter =
      config::NewDisplayTimeFormatter(config.Display.Timezone, config.Display.ClockFormat);
  if (formatter) {
    shared.displayTime = *formatter;
  } else {
    shared.displayTime = config::DefaultDisplayTimeFormatter();
    shared.ErrorMessage = formatter.error().message();
    // A new model starts on the session list, so that screen is given the error as well.
    model.sessionList().showError(formatter.error());
  }
  shared.Config = std::move(config);
  shared.profile = options.profile;
  shared.wallClock = std::move(options.wall);
  shared.steadyClock = std::move(options.steady);
  shared.getenv = std::move(options.getenv);
  // The constructor laid out with default shared state; the configuration and any error message
  // call for a new layout.
  model.relayout();
  return model;
}

term::Cmd Model::Init() {
  return term::Batch({loadActiveSessionCmd(shared_.Store), loadSessionsCmd(shared_.Store),
                      activeSessionRefreshTickCmd()});
}

// The cast turns a negative view value into a huge index, so one comparison catches both ends of
// the range: view 7 against three slots gives the placeholder screen.
Screen& Model::screen() const {
  const auto index = static_cast<size_t>(current_view_);
  return index < screens_.size() ? *screens_[index] : *unknown_view_;
}

ActiveSessionScreen& Model::activeSession() const {
  return static_cast<ActiveSessionScreen&>(*screens_[ViewActiveSession]);
}

SessionListScreen& Model::sessionList() const {
  return static_cast<SessionListScreen&>(*screens_[ViewSessionList]);
}

HandoffPreviewScreen& Model::handoffPreview() const {
  return static_cast<HandoffPreviewScreen&>(*screens_[ViewHandoffPreview]);
}

// Setting the view already shown does nothing, so messages on display survive it. No layout
// happens here; outside Update the caller must follow with relayout.
void Model::setView(tui::View v) {
  if (v == current_view_) {
    return;
  }
  shared_.lineScroll.stopLineScroll();
  shared_.clearTransientMessages();
  // This check needs the old view, so it has to run before current_view_ is overwritten.
  if (current_view_ == ViewHandoffPreview) {
    handoffPreview().Left();
  }
  current_view_ = v;
}

void Model::Push(std::unique_ptr<Overlay> overlay) {
  overlays_.Push(std::move(overlay));
}

void Model::restoreActiveSessionScroll() {
  activeSession().restoreScroll();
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

term::Cmd Model::reloadEvents() const {
  return reloadSessionCmd(shared_.Store, shared_.ActiveSession);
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

term::Cmd Model::idleWorkCmd() {
  return term::Tick(term::Duration::zero(),
                    [](term::TimePoint) { return term::App(IdleWorkMsg{}); });
}

term::Cmd Model::clearScreenIfChanged(tui::View old_view, tui::View new_view) {
  return old_view != new_view ? term::ClearScreen() : term::Cmd();
}

std::string Model::renderFooter() const {
  const std::string hint = screen().FooterHint(shared_, shared_.Width);
  // The hint is cut before it is styled, so escape sequences added by Render neither count as
  // width nor get cut in half.
  return mutedStyle.Render(clampPreviewLine(hint, shared_.Width), shared_.profile);
}

}  // namespace tui
