/*
 * Checks the model by feeding it messages and reading back its state, the commands it returns and,
 * in places, its drawn rows. Most tests use a plain model without a store and call Update
 * directly, so a returned command is inspected but not run. The fixture-based tests add a real
 * store and clocks the test sets. The refresh loop tests go further and run the model under
 * term::Program, where timers follow the fake clock while loads and checks run on real workers,
 * hence the bounded waits.
 */
#include "tui/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "term/program.h"
#include "tui/active_session_screen.h"
#include "tui/help_overlay.h"
#include "tui/model_fixture.h"
#include "tui/open_prompt_overlay.h"
#include "tui/palette_overlay.h"
#include "tui/session_list_screen.h"

namespace tui {
namespace {

using namespace std::chrono_literals;

// Parses into four events, which the tests count in three ways: SelectedEvent counts timeline
// blocks from 0 and leaves out Start, EditingEvent counts parsed events from 0, and
// DeleteConfirmEvent counts them from 1. The first note is therefore 0, 1 and 2 respectively. With
// nothing chosen the first two are -1 and the last is 0.
constexpr std::string_view kJournal =
    "## Start - 2025-03-14 09:05 UTC\n\nFix the login form\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\none\n\n"
    "## Blocker - 2025-03-14 09:20 UTC\n\ntwo\n\n"
    "## Note - 2025-03-14 09:30 UTC\n\nthree\n";

// The key hint at the bottom of the screen shown, with a session or without.
std::string FooterOf(tui::View view, bool with_session, int width) {
  Model m = PlainModel(width, 24);
  if (with_session) {
    ShowJournal(m, kJournal);
  } else {
    // A loaded message that carries no session tells the model that there is none to show.
    m.Update(term::App(ActiveSessionLoadedMsg{}));
  }
  // Both loads above switch to the active session, so the wanted view must be set after them.
  m.setView(view);
  m.relayout();
  return m.renderFooter();
}

// Widths 79 and 80 lie on either side of the switch from short to long hints. The active session
// without a session and the unknown view have one text for both.
TEST(ModelFooter, HintsFollowTheViewAndTheWidth) {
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
    EXPECT_EQ(FooterOf(c.view, c.with_session, c.width), c.want) << c.view << " at " << c.width;
  }
}

TEST(ModelRouting, PaletteThenHelpThenErrorThenMessageThenTheView) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  // The composer correcting the first note, with every message line showing.
  m.Update(Key("tab"));
  // With the first note selected, this opens the composer on it; the composer lives in the palette
  // overlay.
  m.Update(Key("e"));
  ASSERT_NE(m.overlays().Find<PaletteOverlay>(), nullptr);
  SetMessages(m, "boom", "Copied to clipboard", "info");
  EXPECT_EQ(m.activeSession().EditingEvent(), 1);

  // The open palette takes every key, "q" and "ctrl+c" included.
  EXPECT_FALSE(IsQuit(m.Update(Key("q"))));
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_NE(m.overlays().Find<PaletteOverlay>(), nullptr);
  // The palette took the keys, yet the notification is gone: it does not wait for a key of its own
  // as the error and information lines do.
  EXPECT_EQ(m.shared().HandoffMsg, "");
  EXPECT_EQ(m.activeSession().EditingEvent(), 1);
  // Cancelled: no correction is in progress any more.
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_EQ(m.overlays().Find<PaletteOverlay>(), nullptr);
  EXPECT_EQ(m.activeSession().EditingEvent(), -1);

  // The help card comes before the error line: the error only shows once the card is gone.
  SetMessages(m, "", "");
  // The messages were emptied first, because a line on show would use up the "?" meant to open the
  // card.
  m.Update(Key("?"));
  ASSERT_NE(m.overlays().Find<HelpOverlay>(), nullptr);
  SetMessages(m, "boom", "", "info");

  // Each of help, error and message takes one key and does nothing else with it.
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_EQ(m.overlays().Find<HelpOverlay>(), nullptr);
  EXPECT_EQ(m.shared().ErrorMessage, "boom");
  // The error goes before the information line, so this key clears "boom" and leaves "info" for
  // the next one.
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_EQ(m.shared().ErrorMessage, "");
  EXPECT_EQ(m.shared().NoSessionMsg, "info");
  m.Update(Key("tab"));
  EXPECT_EQ(m.shared().NoSessionMsg, "");
  // Still the selection made at the start of the test: had the tab reached the timeline, this
  // would be 1.
  EXPECT_EQ(m.activeSession().SelectedEvent(), 0);

  // Only now does the view see the keys.
  m.Update(Key("tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 1);
  EXPECT_TRUE(IsQuit(m.Update(Key("ctrl+c"))));
}

// Each esc undoes one layer: first the pending deletion, then the selection. With neither left it
// quits.
TEST(ModelRouting, EscCancelsTheInnermostThingThenQuits) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  m.Update(Key("tab"));
  m.Update(Key("d"));
  ASSERT_EQ(m.activeSession().DeleteConfirmEvent(), 2);
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);
  EXPECT_EQ(m.activeSession().SelectedEvent(), 0);
  EXPECT_FALSE(m.Update(Key("esc")));
  EXPECT_EQ(m.activeSession().SelectedEvent(), -1);
  EXPECT_TRUE(IsQuit(m.Update(Key("esc"))));
  // Update only returned the quit command and nothing ran it, so the same model can be asked again
  // with "q".
  EXPECT_TRUE(IsQuit(m.Update(Key("q"))));
}

TEST(ModelRouting, OtherViewsGoBackToTheActiveSession) {
  // Twelve rows are too few for the whole journal, which gives "down" something to scroll.
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  m.Update(Key("down"));
  ASSERT_EQ(m.activeSession().ScrollOffset(), 1);

  m.setView(ViewSessionList);
  m.Update(Key("?"));
  EXPECT_NE(m.overlays().Find<HelpOverlay>(), nullptr);
  // The help card uses up this key, so the "q" after it reaches the session list.
  m.Update(Key("x"));
  EXPECT_TRUE(IsClearScreen(m.Update(Key("q"))));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  m.setView(ViewSessionList);
  EXPECT_TRUE(IsClearScreen(m.Update(Key("esc"))));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);

  // Leaving the preview finds the timeline where it was.
  m.Update(term::App(HandoffGeneratedMsg{"# Handoff", std::nullopt}));
  EXPECT_TRUE(IsClearScreen(m.Update(Key("q"))));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);

  // Without a session the preview goes back to the list; "q" needs no clearing then.
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  m.setView(ViewHandoffPreview);
  EXPECT_FALSE(m.Update(Key("q")));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  // The same way back by esc does ask for a clear, unlike "q" above.
  m.setView(ViewHandoffPreview);
  EXPECT_TRUE(IsClearScreen(m.Update(Key("esc"))));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
}

// Leaves behind as much old state as possible (scroll offset, pending deletion, open prompt,
// error, known metadata) and then checks that one load resets it all.
TEST(ModelRouting, LoadingASessionShowsItsTimelineFromTheTop) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  m.Update(Key("d"));
  // The third tab selects the last note, which does not fit on a twelve-row screen until the
  // timeline scrolls.
  ASSERT_GT(m.activeSession().ScrollOffset(), 0);
  ASSERT_EQ(m.activeSession().DeleteConfirmEvent(), 4);
  // Dropping the session first lets "o" open the prompt for a new one.
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  m.Update(Key("o"));
  // "h" and "l" are commands on other screens; here they must land in the prompt as text and leave
  // it open.
  for (const char* key : {"h", "a", "l", "f"}) {
    m.Update(Key(key));
  }
  ASSERT_NE(m.overlays().Find<OpenPromptOverlay>(), nullptr);
  SetMessages(m, "old", "");
  // Set by hand, since no refresh check has run; otherwise the check for false below would prove
  // nothing.
  m.activeSessionMetadataKnown = true;

  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(kJournal);
  m.setView(ViewSessionList);
  EXPECT_TRUE(IsClearScreen(
      m.Update(term::App(ActiveSessionLoadedMsg{TestSession(), events, "Fix the login form"}))));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  EXPECT_EQ(m.shared().Events.size(), 4u);
  EXPECT_EQ(m.shared().Title, "Fix the login form");
  EXPECT_EQ(m.activeSession().ScrollOffset(), 0);
  EXPECT_EQ(m.activeSession().SelectedEvent(), -1);
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>(), nullptr);
  EXPECT_EQ(m.shared().ErrorMessage, "");
  EXPECT_FALSE(m.activeSessionMetadataKnown);
  EXPECT_EQ(m.activeSession().timeline().width(), 80);
  // Three blocks of five rows each for four events: Start has no block of its own, and its text
  // serves as the title.
  EXPECT_EQ(m.activeSession().timeline().starts(), (std::vector<int>{0, 5, 10}));
  // Already on the view: nothing to clear.
  EXPECT_FALSE(m.Update(term::App(ActiveSessionLoadedMsg{})));
  // A load without a session replaces the one shown rather than keeping it.
  EXPECT_EQ(m.shared().ActiveSession, nullptr);
}

TEST(ModelRouting, FailedCommandsShowTheirErrorAndKeepTheView) {
  Model m = PlainModel(80, 24);
  ShowJournal(m, kJournal);
  m.Update(term::App(CommandErrorMsg{base::Error("AppendEvent: disk full")}));
  EXPECT_EQ(m.shared().ErrorMessage, "AppendEvent: disk full");
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  // Rows count from 0, so on 24 rows the footer is row 23 and the error line sits directly above
  // it.
  EXPECT_THAT(ScreenLines(m.View())[22], testing::StartsWith("  ERROR: AppendEvent: disk full"));
}

TEST(ModelMouse, WheelScrollsTheTimelineWithinItsRange) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  const int last = m.activeSession().activeSessionMaxScrollOffset();
  ASSERT_GT(last, 1);
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 0);
  // Three steps more than the range allows, to show that the offset stops at the last position.
  for (int i = 0; i < last + 3; ++i) {
    m.Update(Wheel(term::MouseButton::kWheelDown));
  }
  EXPECT_EQ(m.activeSession().ScrollOffset(), last);
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.activeSession().ScrollOffset(), last - 1);
  // A button other than the wheel leaves the offset alone.
  m.Update(Wheel(term::MouseButton::kLeft));
  EXPECT_EQ(m.activeSession().ScrollOffset(), last - 1);

  // With the help card shown the mouse does nothing, not even close it.
  m.Update(Key("?"));
  // The offset is one above the end and greater than 0, so a wheel step that got through would
  // show.
  m.Update(Wheel(term::MouseButton::kWheelUp));
  EXPECT_EQ(m.activeSession().ScrollOffset(), last - 1);
  EXPECT_NE(m.overlays().Find<HelpOverlay>(), nullptr);
}

TEST(ModelScroll, RepeatedLineKeysScrollAtMostOneLinePer16Ms) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kJournal);
  // Starts at one hour because the limiter reads a default time point as "no line scrolled yet".
  term::TimePoint now(1h);
  m.shared().steadyClock = [&now] { return now; };
  m.Update(Key("down"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);
  now += 10ms;
  m.Update(Key("down"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);
  // Now 16 ms after the line that scrolled. The limit is exclusive, so this key passes; the one
  // dropped at 10 ms did not restart the interval.
  now += 6ms;
  m.Update(Key("down"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 2);
  // A change of direction is never dropped, nor a key after another kind of key.
  now += 1ms;
  m.Update(Key("up"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);
  // This key scrolls nothing but ends the run of line keys. Without it, the next "up" would come 1
  // ms after the last one in the same direction and be dropped.
  m.Update(Key("x"));
  now += 1ms;
  m.Update(Key("up"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 0);
}

TEST(ModelTimers, CursorBlinksOnlyWhileAPromptIsOpen) {
  Model m = PlainModel(80, 24);
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  // With no prompt open, a tick arms no successor.
  EXPECT_FALSE(m.Update(term::App(CursorTickMsg{})));

  const auto cursor_visible = [&m] {
    return m.overlays().Find<OpenPromptOverlay>()->input().CursorVisible();
  };
  EXPECT_TRUE(IsTimer(m.Update(Key("o"))));
  EXPECT_TRUE(cursor_visible());
  EXPECT_TRUE(IsTimer(m.Update(term::App(CursorTickMsg{}))));
  EXPECT_FALSE(cursor_visible());
  EXPECT_TRUE(IsTimer(m.Update(term::App(CursorTickMsg{}))));
  EXPECT_TRUE(cursor_visible());

  // Closed and opened again before the tick: the one timer on its way keeps blinking.
  m.Update(Key("esc"));
  // No timer comes back because the one armed by the first "o" has not been delivered yet, and
  // closing the prompt does not cancel it.
  EXPECT_FALSE(m.Update(Key("o")));
  m.Update(Key("esc"));
  // This tick finds no input and ends the chain, so the next "o" has to arm a new timer.
  EXPECT_FALSE(m.Update(term::App(CursorTickMsg{})));
  EXPECT_TRUE(IsTimer(m.Update(Key("o"))));
}

TEST(ModelTimers, NotificationsClearThemselves) {
  Model m = PlainModel(80, 24);
  // Without an error inside, the message reports success. The returned timer is not run, so the
  // clearing message is delivered by hand below.
  EXPECT_TRUE(IsTimer(m.Update(term::App(TodoCopiedMsg{}))));
  EXPECT_EQ(m.shared().HandoffMsg, "Copied todo list");
  m.Update(term::App(ClearNotificationsMsg{}));
  EXPECT_EQ(m.shared().HandoffMsg, "");
  // A failure goes to the error line instead and arms the clearing timer just the same.
  EXPECT_TRUE(IsTimer(m.Update(term::App(TodoCopiedMsg{base::Error("no clipboard")}))));
  EXPECT_EQ(m.shared().ErrorMessage, "no clipboard");

  m.Update(term::App(ClipboardActionMsg{"cut"}));
  EXPECT_EQ(m.shared().HandoffMsg, "Cut to clipboard");
  m.Update(term::App(ClipboardActionMsg{"copy"}));
  EXPECT_EQ(m.shared().HandoffMsg, "Copied to clipboard");
  // Emptied first, since "Copied to clipboard" would otherwise still stand and hide that "paste"
  // sets no text.
  SetMessages(m, "", "");
  m.Update(term::App(ClipboardActionMsg{"paste"}));
  EXPECT_EQ(m.shared().HandoffMsg, "");
}

class ModelWithStore : public ModelFixture {};

TEST_F(ModelWithStore, UnusableDisplaySettingsFallBackToUTCAndSayWhy) {
  config::Config config = config::Default();
  config.Display.Timezone = "Mars/Olympus";
  Model m = MakeModel(80, 24, config);
  // Compared with the formatter's own error, so a change to its wording does not break this test.
  EXPECT_EQ(m.shared().ErrorMessage,
            config::NewDisplayTimeFormatter("Mars/Olympus", "24h").error().message());
  EXPECT_EQ(m.shared().displayTime.DateTime(At("2025-03-14T09:05:59Z")), "2025-03-14T09:05:59Z");
}

// A result must match the shown session's ID and the current load generation before its events are
// applied. Whatever its outcome, it has to arm the next tick, or polling would stop for good.
TEST_F(ModelWithStore, RefreshResultsApplyOnlyToTheShownSession) {
  Model m = MakeModel(80, 22);
  ShowJournal(m, kJournal);
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  m.Update(Wheel(term::MouseButton::kWheelDown));
  ASSERT_EQ(m.activeSession().ScrollOffset(), 1);
  ASSERT_EQ(m.activeSession().SelectedEvent(), 1);
  const session::SessionFileMetadata seen{At("2025-03-14T09:30:00Z"), 400};

  ActiveSessionRefreshResultMsg other;
  other.SessionID = "2025-03-14T100000Z";
  other.Changed = true;
  other.Metadata = seen;
  EXPECT_TRUE(IsTimer(m.Update(term::App(other))));
  EXPECT_EQ(m.shared().Events.size(), 4u);
  EXPECT_FALSE(m.activeSessionMetadataKnown);
  // A result that names no session keeps the polling going too.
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
  EXPECT_EQ(m.shared().Events.size(), 4u);
  changed.loadGeneration = m.loadGeneration;
  // Opens the palette before the result arrives, to show that an overlay already open learns that
  // the session has closed.
  m.Update(Key("/"));
  m.Update(term::App(changed));
  EXPECT_EQ(m.shared().Events.size(), 5u);
  // The shown session was loaded as open, so this value can only come from the refresh result.
  EXPECT_TRUE(m.shared().ActiveSession->Closed);
  EXPECT_TRUE(m.overlays().Find<PaletteOverlay>()->palette().SessionClosed);
  EXPECT_TRUE(m.activeSessionMetadataKnown);
  EXPECT_TRUE(m.activeSessionMetadata.Equal(seen));
  // A refresh keeps the selection and the scroll offset, where loading a session resets both.
  EXPECT_EQ(m.activeSession().SelectedEvent(), 1);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);
  const std::string stop_heading = "│ ││ [1] Stop · 2025-03-14 10:00 UTC │";
  // Looks at the laid-out lines, since new events in the shared state alone would not show that
  // the timeline was rebuilt.
  EXPECT_THAT(m.activeSession().timeline().lines(), testing::Contains(stop_heading));

  // A failed check shows its error and keeps the events and what was known of the file.
  ActiveSessionRefreshResultMsg failed;
  failed.SessionID = TestSession()->ID;
  failed.loadGeneration = m.loadGeneration;
  // Metadata stays at its default here, so the check below would catch a failed result overwriting
  // what was known.
  failed.Error = base::Error("ReadSessionFileMetadata: no such file");
  EXPECT_TRUE(IsTimer(m.Update(term::App(failed))));
  EXPECT_EQ(m.shared().ErrorMessage, "ReadSessionFileMetadata: no such file");
  EXPECT_EQ(m.shared().Events.size(), 5u);
  EXPECT_TRUE(m.activeSessionMetadata.Equal(seen));
  EXPECT_THAT(m.activeSession().timeline().lines(), testing::Contains(stop_heading));
}

// Drives the model through the runtime's loop with a fake clock, the way the terminal runs it.
class RefreshLoop : public ModelFixture {
 protected:
  // Delivers the next message, waiting for a worker's result when none is ready.
  void StepOrFail(term::Program& program) { ASSERT_TRUE(program.Step(std::chrono::seconds(10))); }

  // Starts the program and delivers messages until both start-up loads, the shown session and
  // the session list, have arrived (in either order), then whatever they made ready.
  static void StartUp(term::Program& program, const Model& m) {
    program.Start();
    // The session load switches the view even when it finds no session, so the view tells that it
    // has arrived; the list has its own flag.
    while (!m.sessionList().loaded() || m.CurrentView() != ViewActiveSession) {
      if (!program.Step(std::chrono::seconds(10))) {
        // Recording the failure and returning keeps a lost result from looping here without end.
        ADD_FAILURE() << "the start-up loads never arrived";
        return;
      }
    }
    program.DeliverReady();
  }
};

TEST_F(RefreshLoop, ChecksOnceASecondAndRearmsOnlyAfterTheResult) {
  const std::string id = WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z",
                                      "Fix the login form", {{"Note", "one"}});
  Model m = MakeModel(80, 24);
  // The program reads the fixture's clock on each call, so its timers come due only when the test
  // moves steady_now_.
  term::Program program(m, [this] { return steady_now_; });
  StartUp(program, m);
  ASSERT_NE(m.shared().ActiveSession, nullptr);
  // The start message and the one note.
  EXPECT_EQ(m.shared().Events.size(), 2u);
  EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);

  // One polling round. No timer may be pending between the two steps: the next tick is armed by
  // the result and not by the tick, so a slow check cannot overlap another.
  const auto tick_and_check = [&] {
    steady_now_ += 1s;
    StepOrFail(program);  // the tick: the check starts on a worker
    EXPECT_EQ(program.NextTimer(), std::nullopt) << "no second check while one runs";
    StepOrFail(program);  // its result
    EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);
  };
  tick_and_check();
  // The first check learns the file's metadata; as nothing was appended, the events stay at two.
  EXPECT_TRUE(m.activeSessionMetadataKnown);
  EXPECT_EQ(m.shared().Events.size(), 2u);

  // Another process appends: the next check re-reads the file without any key press.
  ASSERT_TRUE(store_.AppendEvent(id, "Note", "two").has_value());
  tick_and_check();
  ASSERT_EQ(m.shared().Events.size(), 3u);
  EXPECT_EQ(m.shared().Events.back().Body, "two");
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains(testing::HasSubstr("│ ││ two")));

  // With the file unchanged since the last check, a further round must leave the drawn screen
  // exactly as it was.
  const std::string before = m.View();
  tick_and_check();
  EXPECT_EQ(m.View(), before);
}

TEST_F(RefreshLoop, KeepsPollingWithoutASession) {
  Model m = MakeModel(80, 24);
  term::Program program(m, [this] { return steady_now_; });
  StartUp(program, m);
  EXPECT_EQ(m.shared().ActiveSession, nullptr);
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  for (int i = 0; i < 3; ++i) {
    steady_now_ += 1s;
    // Both messages count as ready without waiting for a worker, so one call delivers the whole
    // round.
    EXPECT_EQ(program.DeliverReady(), 2);  // the tick and its empty result
    // An empty result arms the next tick as well, so a session opened later would still be polled.
    EXPECT_EQ(program.NextTimer(), steady_now_ + 1s);
  }
}

}  // namespace
}  // namespace tui
