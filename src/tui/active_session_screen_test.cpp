/*
 * Drives a Model with keys, wheel turns and messages, and checks what the active-session screen
 * then holds, draws and stores. The plain tests feed journal text straight into the model. The
 * on-disk ones load a session from store_, press keys, run the command that Update returns and
 * hand its message back to the model before checking the result. Selections count the visible
 * cards from 0, with -1 for none, whereas the hide question and the correction are tracked by
 * position in Events, which also counts the Start.
 */
#include "tui/active_session_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/active.h"
#include "session/corrections.h"
#include "tui/model_fixture.h"
#include "tui/open_prompt_overlay.h"
#include "tui/palette_overlay.h"
#include "tui/timeline.h"

namespace tui {
namespace {

using ::testing::ElementsAre;

// Four notes, each card five lines high, then a "Stop".
constexpr std::string_view kClosedJournal =
    "## Start - 2025-03-14 09:05 UTC\n\ngo\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\none\n\n"
    "## Note - 2025-03-14 09:11 UTC\n\ntwo\n\n"
    "## Note - 2025-03-14 09:12 UTC\n\nthree\n\n"
    "## Note - 2025-03-14 09:13 UTC\n\nfour\n\n"
    "## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n";

TEST(ActiveSessionScreen, TabAndShiftTabWrapAndBringTheCardIntoView) {
  // 12 rows: a 6-line header, the footer and a spare line leave 4 timeline lines.
  Model m = PlainModel(80, 12);
  ShowJournal(m, kClosedJournal, true);
  ASSERT_EQ(m.activeSession().activeSessionTimelineHeight(), 4);

  m.Update(Key("shift+tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 4);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 20 - 4 + 1);
  m.Update(Key("tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 0);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 0);
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 2);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 10 - 4 + 1);
  m.Update(Key("shift+tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 1);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 5);

  // The Start has no card, so alone it leaves tab nothing to select.
  ShowJournal(m, "## Start - 2025-03-14 09:05 UTC\n\ngo\n");
  m.Update(Key("tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), -1);
}

// A page is four lines, the timeline height, and offsets run from 0 to 21. So pgdown at 21 stays
// there and pgup from it gives 17.
TEST(ActiveSessionScreen, ScrollKeysDropTheSelectionAndStayInRange) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, kClosedJournal, true);
  const int last = m.activeSession().activeSessionMaxScrollOffset();
  ASSERT_EQ(last, 25 - 4);
  const struct {
    const char* key;
    int want;
  } steps[] = {{"pgdown", 4},      {"pgdown", 8}, {"end", last}, {"pgdown", last},
               {"pgup", last - 4}, {"home", 0},   {"pgup", 0},   {"down", 1}};
  int offset = 0;
  for (const auto& step : steps) {
    // A selection, then the wheel (which keeps it) back to where the last step left the offset.
    m.Update(Key("tab"));
    ASSERT_GE(m.activeSession().SelectedEvent(), 0);
    // Tab may have scrolled to the card it selected. The loop ends only when the wheel lands
    // exactly on the wanted offset; a wheel step that jumped over it would never finish.
    while (m.activeSession().ScrollOffset() != offset) {
      m.Update(Wheel(m.activeSession().ScrollOffset() < offset ? term::MouseButton::kWheelDown
                                                               : term::MouseButton::kWheelUp));
    }
    m.Update(Key(step.key));
    EXPECT_EQ(m.activeSession().SelectedEvent(), -1) << step.key;
    EXPECT_EQ(m.activeSession().ScrollOffset(), step.want) << step.key;
    offset = step.want;
  }
}

TEST(ActiveSessionScreen, StopCanBeSelectedButNotHidden) {
  Model m = PlainModel(80, 40);
  ShowJournal(m, kClosedJournal, true);
  // No question is open yet, so this y has nothing to answer.
  m.Update(Key("y"));
  m.Update(Key("shift+tab"));
  m.Update(Key("d"));
  // 0 means that no question is open. The Stop is selected as card 4 but gives no editable index,
  // so d is ignored.
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);
  EXPECT_EQ(m.activeSession().selectedEditableEventIndex(m.shared()), -1);

  m.Update(Key("shift+tab"));
  m.Update(Key("d"));
  // The value is the position in Events plus one, which keeps 0 free for "none". The fourth note
  // is card 3 and, after the Start, Events[4], hence 5.
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 5);
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ Hide selected event? y/n │"));
  // While the question is open other keys do nothing.
  m.Update(Key("tab"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), 3);
  m.Update(Key("n"));
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);

  // In a closed session the answer is refused and nothing is written.
  m.Update(Key("d"));
  // The returned command is empty, so there is no write to run.
  EXPECT_FALSE(m.Update(Key("y")));
  EXPECT_EQ(m.shared().ErrorMessage, "Cannot delete events from a closed session");
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);
}

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one.
class ActiveSessionScreenOnDisk : public ModelFixture {};

TEST_F(ActiveSessionScreenOnDisk, HidingAppendsAStructuredEditAndReloads) {
  const std::string id = WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z", "go",
                                      {{"Note", "one"}, {"Note", "two"}, {"Note", "three"}});
  Model m = MakeModel(80, 40);
  Load(m, id);
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  m.Update(Key("d"));
  ASSERT_EQ(m.activeSession().DeleteConfirmEvent(), 3);
  // The y clears the selection and the question at once, before the write has run. The card itself
  // goes only when the reload message is applied below.
  const term::Cmd write = m.Update(Key("y"));
  EXPECT_EQ(m.activeSession().SelectedEvent(), -1);
  EXPECT_EQ(m.activeSession().DeleteConfirmEvent(), 0);
  std::optional<term::Msg> reloaded = RunNow(write);
  ASSERT_TRUE(reloaded.has_value());
  ASSERT_NE(term::MsgAs<ActiveSessionLoadedMsg>(*reloaded), nullptr);
  m.Update(*reloaded);

  auto body = store_.ReadSessionBody(id);
  ASSERT_TRUE(body.has_value());
  // Edits are appended, so the last Edit heading is the new one. Its body begins after the blank
  // line that follows the heading.
  const size_t edit = body->rfind("## Edit - ");
  ASSERT_NE(edit, std::string::npos);
  const auto structured =
      session::parseStructuredEditBody(base::TrimSpace(body->substr(body->find("\n\n", edit))));
  ASSERT_TRUE(structured.has_value()) << *body;
  EXPECT_EQ(structured->Action, "delete");
  EXPECT_EQ(structured->Original, "two");

  // These are positions in Events: 0 is the Start and 2 the hidden note. With "two" gone, "one"
  // moves from [3] to [2].
  EXPECT_THAT(filterVisibleEvents(m.shared().Events), ElementsAre(1, 3));
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ ││ [2] Note · 2025-03-14 09:07 UTC │"));
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains("│ ││ one                             │"));
}

TEST_F(ActiveSessionScreenOnDisk, EditCorrectsTheSelectedEventThroughTheComposer) {
  const std::string id = WriteSession("2025-03-14T090559Z", "2025-03-14T09:05:59Z", "go",
                                      {{"Note", "one"}, {"Blocker", "CI is red"}});
  Model m = MakeModel(80, 40);
  Load(m, id);
  m.Update(Key("tab"));
  m.Update(Key("tab"));
  RunThrough(m, m.Update(Key("e")));
  const auto* composer = m.overlays().Find<PaletteOverlay>();
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->palette().Composer.Value(), "CI is red");
  EXPECT_TRUE(composer->palette().MultiLineIsBlocker);
  // A plain position in Events, without the plus one of the hide question: Start 0, Note 1,
  // Blocker 2. Here -1 stands for none.
  EXPECT_EQ(m.activeSession().EditingEvent(), 2);

  // Three backspaces take off "red" and leave "CI is " for the new word.
  for (const char* key : {"backspace", "backspace", "backspace", "g", "r", "e", "e", "n"}) {
    m.Update(Key(key));
  }
  RunThrough(m, m.Update(Key("enter")));
  EXPECT_EQ(m.overlays().Find<PaletteOverlay>(), nullptr);
  EXPECT_EQ(m.activeSession().EditingEvent(), -1);
  EXPECT_EQ(m.activeSession().SelectedEvent(), -1);
  // The correction changes the Blocker's loaded body and adds no event of its own.
  ASSERT_EQ(m.shared().Events.size(), 3u);
  EXPECT_EQ(m.shared().Events[2].Body, "CI is green");
  EXPECT_THAT(ScreenLines(m.View()), testing::Contains(testing::HasSubstr("│ ││ CI is green")));

  // "e" on the Stop card of a closed session opens nothing.
  ASSERT_TRUE(store_.CloseSession(id).has_value());
  Load(m, id);
  // Closing added a Stop as the last card, which is where shift+tab lands first.
  m.Update(Key("shift+tab"));
  m.Update(Key("e"));
  EXPECT_EQ(m.overlays().Find<PaletteOverlay>(), nullptr);
  // A correction submitted in a closed session is refused, and it ends the correction.
  m.Update(Key("shift+tab"));
  m.Update(Key("e"));
  m.Update(Key("x"));
  RunThrough(m, m.Update(Key("enter")));
  // The second shift+tab moved from the Stop up to the Blocker, hence the wording of the refusal.
  EXPECT_EQ(m.shared().ErrorMessage, "Cannot add blockers to a closed session");
  EXPECT_EQ(m.activeSession().EditingEvent(), -1);
  EXPECT_EQ(m.shared().Events.size(), 4u);
}

TEST_F(ActiveSessionScreenOnDisk, OpenPromptTakesTextAndCreatesTheSession) {
  Model m = MakeModel(80, 24);
  // A default-constructed load message carries no session, which leaves the model on the screen
  // where "o" opens the prompt.
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  m.Update(Key("backspace"));
  m.Update(Key("o"));
  ASSERT_NE(m.overlays().Find<OpenPromptOverlay>(), nullptr);
  // "up" and "tab" add nothing, "x" is typed and removed again, and "q", "?" and "l", which are
  // shortcuts elsewhere, go in as text.
  for (const char* key :
       {"backspace", "S", "h", "up", "tab", "x", "backspace", "i", "p", " ", "q", "?", "l"}) {
    EXPECT_FALSE(IsQuit(m.Update(Key(key)))) << key;
  }
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>()->input().Value(), "Ship q?l");
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);

  const term::Cmd create = m.Update(Key("enter"));
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>(), nullptr);
  std::optional<term::Msg> loaded = RunNow(create);
  ASSERT_TRUE(loaded.has_value());
  // The streamed text is evaluated only when the assertion fails, and then the pointer is not
  // null.
  ASSERT_EQ(term::MsgAs<CommandErrorMsg>(*loaded), nullptr)
      << term::MsgAs<CommandErrorMsg>(*loaded)->Error.message();
  m.Update(*loaded);

  ASSERT_NE(m.shared().ActiveSession, nullptr);
  // The ID is the start time, 11:35:00, written without its colons.
  EXPECT_EQ(m.shared().ActiveSession->ID, "2025-03-14T113500Z");
  EXPECT_EQ(m.shared().ActiveSession->Branch, "main");
  EXPECT_EQ(m.shared().ActiveSession->Author, "Test Author");
  EXPECT_EQ(m.shared().ActiveSession->Email, "test@example.com");
  EXPECT_EQ(m.shared().Title, "Ship q?l");
  // Asks the store rather than the model, which shows that the session was really written.
  auto active = session::FindActiveSession(&store_);
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(active->Started, At("2025-03-14T11:35:00Z"));

  // A second session cannot be opened while this one is.
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  // The empty load message removed the session from the model only. The store still has it open,
  // so the prompt appears and it is the command that fails, naming the open session.
  m.Update(Key("o"));
  m.Update(Key("x"));
  loaded = RunNow(m.Update(Key("enter")));
  ASSERT_TRUE(loaded.has_value());
  const auto* failed = term::MsgAs<CommandErrorMsg>(*loaded);
  ASSERT_NE(failed, nullptr);
  EXPECT_THAT(failed->Error.message(), testing::HasSubstr("2025-03-14T113500Z"));
}

TEST(ActiveSessionScreen, OpenPromptRefusesABlankMessageAndEscCloses) {
  Model m = PlainModel(80, 24);
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  m.Update(Key("o"));
  m.Update(Key(" "));
  m.Update(Key(" "));
  // A blank message yields no command, yet the prompt still closes.
  EXPECT_FALSE(m.Update(Key("enter")));
  EXPECT_EQ(m.shared().ErrorMessage, "Usage: type a session message");
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>(), nullptr);

  m.Update(Key("a"));  // only clears the error
  m.Update(Key("o"));
  m.Update(Key("a"));
  m.Update(Key("esc"));
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>(), nullptr);
  m.Update(Key("o"));
  // The "a" typed before esc is gone, as a reopened prompt starts empty.
  EXPECT_EQ(m.overlays().Find<OpenPromptOverlay>()->input().Value(), "");
  m.Update(Key("esc"));
  m.Update(Key("l"));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
}

}  // namespace
}  // namespace tui
