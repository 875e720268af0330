#include "tui/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "term/program.h"
#include "tui/footer.h"
#include "tui/model_fixture.h"
#include "tui/timeline.h"

namespace tui {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kJournal =
    "## Start - 2025-03-14 09:05 UTC\n\nFix the login form\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\none\n\n"
    "## Blocker - 2025-03-14 09:20 UTC\n\ntwo\n\n"
    "## Note - 2025-03-14 09:30 UTC\n\nthree\n";

TEST(ModelFooter, HintsFollowTheViewAndTheWidth) {
  const auto session = TestSession();
  const struct {
    tui::View view;
    bool with_session;
    int width;
    std::string want;
  } cases[] = {
      {ViewSessionList, false, 79, "? help  ·  q quit"},
      {ViewSessionList, false, 80,
       "h handoff  ·  Enter open  ·  / filter  ·  ↑/↓ navigate  ·  ? help  ·  q quit"},
      {ViewActiveSession, false, 79, "l: session list  ·  o: open new session  ·  q quit"},
      {ViewActiveSession, false, 80, "l: session list  ·  o: open new session  ·  q quit"},
      {ViewActiveSession, true, 79, "? help  ·  tab event  ·  e edit  ·  d hide  ·  q quit"},
      // 88 cells, cut to the screen.
      {ViewActiveSession, true, 80,
       "? help  ·  ↑/↓ line  ·  pgup/pgdn page  ·  tab/s-tab event  ·  e edit  ·  d hide"},
      {ViewActiveSession, true, 120,
       "? help  ·  ↑/↓ line  ·  pgup/pgdn page  ·  tab/s-tab event  ·  e edit  ·  d hide  ·  q "
       "quit"},
      {ViewHandoffPreview, true, 79, "y/s/d  ·  [/] jump  ·  ↑/↓ scroll  ·  ? help  ·  q back"},
      {ViewHandoffPreview, true, 80,
       "y copy  ·  s save  ·  [/] jump  ·  d diffs  ·  ↑/↓ line  ·  pgup/pgdn page  ·  h"},
      {static_cast<tui::View>(7), false, 79, "q quit"},
      {static_cast<tui::View>(7), false, 80, "q quit"},
      // Before the first size report the hint is cut to one cell.
      {ViewActiveSession, true, 0, "?"},
  };
  for (const auto& c : cases) {
    Model m;
    m.CurrentView = c.view;
    m.Width = c.width;
    if (c.with_session) {
      m.ActiveSession = session;
    }
    EXPECT_EQ(renderFooter(m), c.want) << c.view << " at " << c.width;
  }
}

TEST(ModelRouting, PaletteThenHelpThenErrorThenMessageThenTheView) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  m.Palette->OpenPalette();
  m.EditingEvent = 1;
  m.HandoffMsg = "Copied to clipboard";
  m.ShowHelp = true;
  m.ErrorMessage = "boom";
  m.NoSessionMsg = "info";

  // The open palette takes every key, "q" and "ctrl+c" included.
  EXPECT_FALSE(IsQuit(m.Update(Key("q"))));
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_TRUE(m.Palette->Open);
  EXPECT_EQ(m.HandoffMsg, "");
  EXPECT_EQ(m.EditingEvent, 1);
  // Cancelled: no correction is in progress any more.
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_FALSE(m.Palette->Open);
  EXPECT_EQ(m.EditingEvent, -1);

  // Each of help, error and message takes one key and does nothing else with it.
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_FALSE(m.ShowHelp);
  EXPECT_EQ(m.ErrorMessage, "boom");
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_EQ(m.ErrorMessage, "");
  EXPECT_EQ(m.NoSessionMsg, "info");
  m.Update(Key("tab"));
  EXPECT_EQ(m.NoSessionMsg, "");
  EXPECT_EQ(m.SelectedEvent, -1);

  // Only now does the view see the keys.
  m.Update(Key("tab"));
  EXPECT_EQ(m.SelectedEvent, 0);
  EXPECT_TRUE(IsQuit(m.Update(Key("ctrl+c"))));
}

TEST(ModelRouting, EscCancelsTheInnermostThingThenQuits) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  m.Update(Key("tab"));
  m.Update(Key("d"));
  ASSERT_EQ(m.DeleteConfirmEvent, 2);
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_EQ(m.DeleteConfirmEvent, 0);
  EXPECT_EQ(m.SelectedEvent, 0);
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_EQ(m.SelectedEvent, -1);
  EXPECT_TRUE(IsQuit(m.Update(Key("esc"))));
  EXPECT_TRUE(IsQuit(m.Update(Key("q"))));
}

TEST(ModelRouting, OtherViewsGoBackToTheActiveSession) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  m.ScrollOffset = 2;
  m.activeSessionScrollOffset = 1;

  m.setView(ViewSessionList);
  m.Update(Key("?"));
  EXPECT_TRUE(m.ShowHelp);
  m.Update(Key("x"));
  EXPECT_TRUE(IsClearScreen(m.Update(Key("q"))));
  EXPECT_EQ(m.CurrentView, ViewActiveSession);
  m.setView(ViewSessionList);
  EXPECT_TRUE(IsClearScreen(m.Update(Key("esc"))));
  EXPECT_EQ(m.CurrentView, ViewActiveSession);

  // Leaving the preview restores the timeline's saved position.
  m.setView(ViewHandoffPreview);
  EXPECT_TRUE(IsClearScreen(m.Update(Key("q"))));
  EXPECT_EQ(m.CurrentView, ViewActiveSession);
  EXPECT_EQ(m.ScrollOffset, 1);

  // Without a session the preview goes back to the list; "q" needs no clearing then.
  m.ActiveSession = nullptr;
  m.setView(ViewHandoffPreview);
  EXPECT_FALSE(m.Update(Key("q")));
  EXPECT_EQ(m.CurrentView, ViewSessionList);
  m.setView(ViewHandoffPreview);
  EXPECT_TRUE(IsClearScreen(m.Update(Key("esc"))));
  EXPECT_EQ(m.CurrentView, ViewSessionList);
}

TEST(ModelRouting, LoadingASessionShowsItsTimelineFromTheTop) {
  Model m = PlainModel(80, 24);
  m.ScrollOffset = 5;
  m.SelectedEvent = 2;
  m.DeleteConfirmEvent = 3;
  m.OpenPromptOpen = true;
  m.OpenInput = "half typed";
  m.ErrorMessage = "old";
  m.activeSessionMetadataKnown = true;
  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(kJournal);
  EXPECT_TRUE(IsClearScreen(
      m.Update(term::App(ActiveSessionLoadedMsg{TestSession(), events, "Fix the login form"}))));
  EXPECT_EQ(m.CurrentView, ViewActiveSession);
  EXPECT_EQ(m.Events.size(), 4u);
  EXPECT_EQ(m.Title, "Fix the login form");
  EXPECT_EQ(m.ScrollOffset, 0);
  EXPECT_EQ(m.SelectedEvent, -1);
  EXPECT_EQ(m.DeleteConfirmEvent, 0);
  EXPECT_FALSE(m.OpenPromptOpen);
  EXPECT_EQ(m.OpenInput, "");
  EXPECT_EQ(m.ErrorMessage, "");
  EXPECT_FALSE(m.activeSessionMetadataKnown);
  EXPECT_EQ(m.activeTimelineWidth, 80);
  EXPECT_EQ(m.activeEventLineStarts, (std::vector<int>{0, 5, 10}));
  // Already on the view: nothing to clear.
  EXPECT_FALSE(m.Update(term::App(ActiveSessionLoadedMsg{})));
  EXPECT_EQ(m.ActiveSession, nullptr);
}

TEST(ModelRouting, FailedCommandsShowTheirErrorAndKeepTheView) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  m.Update(term::App(CommandErrorMsg{base::Error("AppendEvent: disk full")}));
  EXPECT_EQ(m.ErrorMessage, "AppendEvent: disk full");
  EXPECT_EQ(m.CurrentView, ViewActiveSession);
  EXPECT_THAT(ScreenLines(m.View())[22], testing::StartsWith("  ERROR: AppendEvent: disk full"));
}

TEST(ModelMouse, WheelScrollsTheTimelineWithinItsRange) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  const int last = activeSessionMaxScrollOffset(m);
  ASSERT_GT(last, 1);
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.ScrollOffset, 0);
  for (int i = 0; i < last + 3; ++i) {
    m.Update(Wheel(term::MouseButton::kWheelDown));
  }
  EXPECT_EQ(m.ScrollOffset, last);
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.ScrollOffset, last - 1);
  m.Update(Wheel(term::MouseButton::kLeft));
  EXPECT_EQ(m.ScrollOffset, last - 1);

  // With the help card shown the mouse does nothing, not even close it.
  m.ShowHelp = true;
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.ScrollOffset, last - 1);
  EXPECT_TRUE(m.ShowHelp);
}

TEST(ModelScroll, RepeatedLineKeysScrollAtMostOneLinePer16Ms) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  term::TimePoint now(1h);
  m.steadyClock = [&now] { return now; };
  m.Update(Key("down"));
  EXPECT_EQ(m.ScrollOffset, 1);
  now += 10ms;
  m.Update(Key("down"));
  EXPECT_EQ(m.ScrollOffset, 1);
  now += 6ms;
  m.Update(Key("down"));
  EXPECT_EQ(m.ScrollOffset, 2);
  // A change of direction is never dropped, nor a key after another kind of key.
  now += 1ms;
  m.Update(Key("up"));
  EXPECT_EQ(m.ScrollOffset, 1);
  m.Update(Key("x"));
  now += 1ms;
  m.Update(Key("up"));
  EXPECT_EQ(m.ScrollOffset, 0);
}

TEST(ModelTimers, CursorBlinksOnlyWhileAPromptIsOpen) {
  Model m = PlainModel(80, 24);
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  EXPECT_FALSE(m.Update(term::App(CursorTickMsg{})));

  EXPECT_TRUE(IsTimer(m.Update(Key("o"))));
  EXPECT_TRUE(m.Palette->CursorVisible);
  EXPECT_TRUE(IsTimer(m.Update(term::App(CursorTickMsg{}))));
  EXPECT_FALSE(m.Palette->CursorVisible);
  EXPECT_TRUE(IsTimer(m.Update(term::App(CursorTickMsg{}))));
  EXPECT_TRUE(m.Palette->CursorVisible);

  // Closed and opened again before the tick: the one timer on its way keeps blinking.
  m.Update(Key("esc"));
  EXPECT_FALSE(m.Update(Key("o")));
  m.Update(Key("esc"));
  EXPECT_FALSE(m.Update(term::App(CursorTickMsg{})));
  EXPECT_TRUE(IsTimer(m.Update(Key("o"))));
}

TEST(ModelTimers, NotificationsClearThemselves) {
  Model m = PlainModel(80, 24);
  EXPECT_TRUE(IsTimer(m.Update(term::App(TodoCopiedMsg{}))));
  EXPECT_EQ(m.HandoffMsg, "Copied todo list");
  m.Update(term::App(ClearNotificationsMsg{}));
  EXPECT_EQ(m.HandoffMsg, "");
  EXPECT_TRUE(IsTimer(m.Update(term::App(TodoCopiedMsg{base::Error("no clipboard")}))));
  EXPECT_EQ(m.ErrorMessage, "no clipboard");

  m.Update(term::App(ClipboardActionMsg{"cut"}));
  EXPECT_EQ(m.HandoffMsg, "Cut to clipboard");
  m.Update(term::App(ClipboardActionMsg{"copy"}));
  EXPECT_EQ(m.HandoffMsg, "Copied to clipboard");
  m.HandoffMsg.clear();
  m.Update(term::App(ClipboardActionMsg{"paste"}));
  EXPECT_EQ(m.HandoffMsg, "");
}

class ModelWithStore : public ModelFixture {};

TEST_F(ModelWithStore, UnusableDisplaySettingsFallBackToUTCAndSayWhy) {
  config::Config config = config::Default();
  config.Display.Timezone = "Mars/Olympus";
  Model m = MakeModel(80, 24, config);
  EXPECT_EQ(m.ErrorMessage,
            config::NewDisplayTimeFormatter("Mars/Olympus", "24h").error().message());
  EXPECT_EQ(m.displayTime.DateTime(At("2025-03-14T09:05:59Z")), "2025-03-14T09:05:59Z");
}

TEST_F(ModelWithStore, RefreshResultsApplyOnlyToTheShownSession) {
  Model m = MakeModel(80, 40);
  ShowJournal(m, kJournal);
  m.Update(Key("tab"));
  m.ScrollOffset = 1;
  const session::SessionFileMetadata seen{At("2025-03-14T09:30:00Z"), 400};

  ActiveSessionRefreshResultMsg other;
  other.SessionID = "2025-03-14T100000Z";
  other.Changed = true;
  other.Metadata = seen;
  EXPECT_TRUE(IsTimer(m.Update(term::App(other))));
  EXPECT_EQ(m.Events.size(), 4u);
  EXPECT_FALSE(m.activeSessionMetadataKnown);
  EXPECT_TRUE(IsTimer(m.Update(term::App(ActiveSessionRefreshResultMsg{}))));

  ActiveSessionRefreshResultMsg changed;
  changed.SessionID = TestSession()->ID;
  changed.loadGeneration = m.loadGeneration;
  changed.Metadata = seen;
  changed.Changed = true;
  changed.Events = session::ParseSessionEvents(
      std::string(kJournal) + "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n");
  changed.Title = "Fix the login form";
  changed.Closed = true;
  // A check that read the file before the session was last loaded is out of date.
  changed.loadGeneration = m.loadGeneration - 1;
  m.Update(term::App(changed));
  EXPECT_EQ(m.Events.size(), 4u);
  changed.loadGeneration = m.loadGeneration;
  m.Update(term::App(changed));
  EXPECT_EQ(m.Events.size(), 5u);
  EXPECT_TRUE(m.ActiveSession->Closed);
  EXPECT_TRUE(m.Palette->SessionClosed);
  EXPECT_TRUE(m.activeSessionMetadataKnown);
  EXPECT_TRUE(m.activeSessionMetadata.Equal(seen));
  EXPECT_EQ(m.SelectedEvent, 0);
  EXPECT_EQ(m.ScrollOffset, 1);
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ ││ Stop · 2025-03-14 10:00 UTC │"));

  // A failed check shows its error and keeps the events and what was known of the file.
  ActiveSessionRefreshResultMsg failed;
  failed.SessionID = TestSession()->ID;
  failed.loadGeneration = m.loadGeneration;
  failed.Error = base::Error("ReadSessionFileMetadata: no such file");
  EXPECT_TRUE(IsTimer(m.Update(term::App(failed))));
  EXPECT_EQ(m.ErrorMessage, "ReadSessionFileMetadata: no such file");
  EXPECT_EQ(m.Events.size(), 5u);
  EXPECT_TRUE(m.activeSessionMetadata.Equal(seen));
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ ││ Stop · 2025-03-14 10:00 UTC │"));
}

// Drives the model through the runtime's loop with a fake clock, the way the terminal runs it.
class RefreshLoop : public ModelFixture {
 protected:
  // Delivers the next message, waiting for a worker's result when none is ready.
  void StepOrFail(term::Program& program) { ASSERT_TRUE(program.Step(std::chrono::seconds(10))); }
};

TEST_F(RefreshLoop, ChecksOnceASecondAndRearmsOnlyAfterTheResult) {
  const std::string id = WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z",
                                      "Fix the login form", {{"Note", "one"}});
  Model m = MakeModel(80, 24);
  term::Program program(m, [this] { return steady_now_; });
  program.Start();
  StepOrFail(program);     // the start-up load
  program.DeliverReady();  // and the screen clearing of its change of view
  ASSERT_NE(m.ActiveSession, nullptr);
  EXPECT_EQ(m.Events.size(), 2u);
  EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);

  const auto tick_and_check = [&] {
    steady_now_ += 1s;
    StepOrFail(program);  // the tick: the check starts on a worker
    EXPECT_EQ(program.NextTimer(), std::nullopt) << "no second check while one runs";
    StepOrFail(program);  // its result
    EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);
  };
  tick_and_check();
  EXPECT_TRUE(m.activeSessionMetadataKnown);
  EXPECT_EQ(m.Events.size(), 2u);

  // Another process appends: the next check re-reads the file without any key press.
  ASSERT_TRUE(store_.AppendEvent(id, "Note", "two").has_value());
  tick_and_check();
  ASSERT_EQ(m.Events.size(), 3u);
  EXPECT_EQ(m.Events.back().Body, "two");
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains(testing::HasSubstr("│ ││ two")));

  const std::string before = m.View();
  tick_and_check();
  EXPECT_EQ(m.View(), before);
}

TEST_F(RefreshLoop, KeepsPollingWithoutASession) {
  Model m = MakeModel(80, 24);
  term::Program program(m, [this] { return steady_now_; });
  program.Start();
  StepOrFail(program);
  program.DeliverReady();
  EXPECT_EQ(m.ActiveSession, nullptr);
  EXPECT_EQ(m.CurrentView, ViewActiveSession);
  for (int i = 0; i < 3; ++i) {
    steady_now_ += 1s;
    EXPECT_EQ(program.DeliverReady(), 2);  // the tick and its empty result
    EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);
  }
}

}  // namespace
}  // namespace tui
