#pragma once

// The terminal UI's application model. It owns what every screen shares (Shared), the screens —
// one shown at a time — and the stack of overlays above them, and routes each message: keys to
// the top overlay first, then past the message line to the screen; results of background work to
// whoever they belong to. Layout is computed once after every update, before drawing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "config/config.h"
#include "git/git.h"
#include "session/session.h"
#include "session/store.h"
#include "style/style.h"
#include "term/cmd.h"
#include "term/msg.h"
#include "term/program.h"
#include "tui/frame.h"
#include "tui/host.h"
#include "tui/messages.h"
#include "tui/overlay_stack.h"
#include "tui/screen.h"
#include "tui/shared.h"

namespace tui {

class ActiveSessionScreen;
class HandoffPreviewScreen;
class SessionListScreen;

// What the model needs from the outside beyond the store, root and configuration.
struct ModelOptions {
  // The colour capability of the terminal the UI draws on.
  style::ColorProfile profile = style::ColorProfile::kNoColor;
  // The wall clock: session durations and the IDs of sessions opened from the UI.
  base::Clock wall = base::SystemNow;
  // The runtime's clock: the key-repeat limit of line scrolling.
  std::function<term::TimePoint()> steady = &term::Clock::now;
  // The environment: the author fallbacks of sessions opened from the UI.
  git::EnvLookup getenv = [](const char*) { return std::string(); };
};

class Model : public term::Model, private Host {
 public:
  Model();
  Model(Model&&) noexcept;
  Model& operator=(Model&&) noexcept;
  ~Model() override;

  // Loads the active session and the session list, and arms the one-second refresh.
  term::Cmd Init() override;
  // Applies one message; returns the command to run next, or none.
  term::Cmd Update(const term::Msg& msg) override;
  // The whole screen, Width x Height cells once a size is known.
  std::string View() const override;

  Shared& shared() override { return shared_; }
  const Shared& shared() const { return shared_; }
  // The screen shown.
  tui::View CurrentView() const { return current_view_; }
  void setView(tui::View v) override;
  // The active-session screen, shown or not.
  ActiveSessionScreen& activeSession() const;
  // The session list screen, shown or not.
  SessionListScreen& sessionList() const;
  // The handoff preview screen, shown or not.
  HandoffPreviewScreen& handoffPreview() const;
  // The open overlays, bottom to top.
  const OverlayStack& overlays() const { return overlays_; }
  // The key hint at the bottom of the current screen, cut to the width and styled.
  std::string renderFooter() const;
  // The block pinned to the bottom of the screen: the bottom overlays in stack order (prompts,
  // palette, confirmations), the transient messages and the footer, joined with "\n"; the
  // overlays alone when the screen draws its messages and footer itself.
  std::string renderBottomSection() const;
  // The layout of the frame last drawn.
  const Frame& frame() const { return frame_; }
  // Lays out the frame for the current state: the bottom block, then the screen above it. Update
  // does this after every message; call it after changing the model by hand.
  void relayout();

  // What the last refresh found of the shown session's file, and whether it is known.
  session::SessionFileMetadata activeSessionMetadata;
  bool activeSessionMetadataKnown = false;
  // Counts the sessions loaded; refresh results are matched against it.
  uint64_t loadGeneration = 0;

  // Carries out a slash command typed or chosen in the palette: the command to run, or none
  // (with the reason in ErrorMessage when the command cannot run).
  term::Cmd handleCommand(std::string_view input);
  // Carries out "/todo" with the text after it: opens the todo overlay, or changes the list it
  // shows by row number.
  term::Cmd handleTodoCommand(std::string_view arguments);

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
  // Timer: IdleWorkMsg as soon as the messages already waiting are delivered and the frame is
  // drawn.
  static term::Cmd idleWorkCmd();
  // The clear-screen command when the view changed, else none.
  static term::Cmd clearScreenIfChanged(tui::View old_view, tui::View new_view);

 private:
  // Host
  void Push(std::unique_ptr<Overlay> overlay) override;
  void restoreActiveSessionScroll() override;
  term::Cmd armCursorTick() override;
  term::Cmd openTodoView() override;

  Screen& screen() const;
  term::Cmd handleKey(const term::KeyMsg& key);
  // A key offered to the top overlay; closed overlays are let go of and a close without a
  // command counts as a cancel.
  Handled offerTop(const term::KeyMsg& key);
  term::Cmd handleMouse(const term::MouseMsg& mouse);
  void handleWindowSize(const term::WindowSizeMsg& size);
  term::Cmd applyActiveSessionLoaded(const ActiveSessionLoadedMsg& loaded);
  void applyRefreshResult(const ActiveSessionRefreshResultMsg& result);
  term::Cmd handleNavigation(const NavigationMsg& navigation);
  term::Cmd handleCursorTick();
  void applySessionsLoaded(const SessionsLoadedMsg& loaded);
  term::Cmd applyHandoffGenerated(const HandoffGeneratedMsg& generated);
  // Every todo listing the UI receives passes through here, so whatever else shows todos can be
  // kept in step with the overlay's list.
  term::Cmd applyTodoLoaded(const TodoLoadedMsg& loaded);
  // The previewed handoff's todo section follows a listing of every todo.
  void refreshHandoffTodosFromItems(const std::vector<todo::Item>& items);
  void applyTodoPrunePrompt(const TodoPrunePromptMsg& prompt);

  Shared shared_;
  tui::View current_view_ = ViewSessionList;
  std::array<std::unique_ptr<Screen>, 3> screens_;
  std::unique_ptr<Screen> unknown_view_;
  OverlayStack overlays_;
  Frame frame_;
  std::string bottom_;
  // The todo overlay's selected row while it is closed, shared with the open overlay.
  std::shared_ptr<int> todoSelection_ = std::make_shared<int>(-1);
  // A blink timer is on its way; opening another input then needs no second one.
  bool cursorTickPending = false;
  // An IdleWorkMsg is on its way; one chain of them at a time.
  bool idleWorkPending = false;
};

// The error, notification and information lines, each cut to width (80 when below 1).
std::vector<std::string> renderTransientMessages(int width, const Shared& shared);
// The error and notification lines alone, each cut to width.
std::vector<std::string> renderErrorAndNotification(int width, const Shared& shared);

// A model on the store and repository root with the configuration loaded for this run. A
// display time zone or clock format that cannot be used falls back to UTC and 24 hours, with
// the reason in ErrorMessage for the first screen. Never fails.
Model NewModelWithConfig(const session::Store& store, std::string root, config::Config config,
                         ModelOptions options = {});

}  // namespace tui
