// The terminal UI of the real binary in a pseudo-terminal, read back through libvterm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/pty_screen.h"
#include "testing/temp_dir.h"
#include "tui_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using testsupport::MouseMode;
using testsupport::PtyScreen;

// The session and the first note are written by separate runs of the binary before the UI starts,
// and the second note while the UI is on screen, so one test covers both the initial load and the
// live reload.
TEST_F(TuiTest, ShowsTheActiveSessionAndNotesWrittenByOtherProcesses) {
  const std::string id = Open("Fix the login form");
  ASSERT_EQ(Run({"note", "-m", "Found the form handler"}).status, 0);
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  // A frame may arrive in several reads: wait for everything it must show.
  ASSERT_TRUE(pty->WaitFor([&] {
    // Matching the title together with the ID returned by Open ties the screen to this very
    // session, not just to one with the same title.
    return pty->screen().Contains("Fix the login form (" + id + ")") &&
           pty->screen().Contains("[1] Note") && pty->screen().Contains("Found the form handler") &&
           pty->screen().Contains("q quit");
  })) << pty->screen().Text();
  EXPECT_TRUE(pty->screen().AltScreen());
  EXPECT_EQ(pty->screen().MouseReporting(), MouseMode::kDrag);

  // No key is pressed: the once-a-second check finds the file changed.
  ASSERT_EQ(Run({"note", "-m", "Second thoughts"}).status, 0);
  // Run has returned before this wait begins, so the note is already on disk and the next check is
  // about a second away at most. The 1500 ms limit leaves roughly half a second for reading and
  // drawing; a slower check would fail here.
  EXPECT_TRUE(pty->WaitFor(
      [&] {
        return pty->screen().Contains("Second thoughts") && pty->screen().Contains("[2] Note");
      },
      1500ms))
      << pty->screen().Text();

  QuitAndExpectTerminalRestored(*pty);
}

TEST_F(TuiTest, TabDAndYesHideTheEventWithAnEditEvent) {
  const std::string id = Open("Fix the login form");
  ASSERT_EQ(Run({"note", "-m", "alpha note"}).status, 0);
  ASSERT_EQ(Run({"block", "-m", "beta blocker"}).status, 0);
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("beta blocker")) << pty->screen().Text();

  pty->Send("\t");  // the oldest card
  pty->Send("d");
  ASSERT_TRUE(pty->WaitForText("Hide selected event? y/n")) << pty->screen().Text();
  pty->Send("y");
  // The question has to vanish along with the card, and the blocker has to stay, which shows that
  // the answer was taken and that only the selected event was hidden.
  ASSERT_TRUE(pty->WaitFor([&] {
    return !pty->screen().Contains("alpha note") &&
           !pty->screen().Contains("Hide selected event?") && pty->screen().Contains("[1] Blocker");
  })) << pty->screen().Text();

  // Hiding does not remove the event from the parsed list: it keeps its place and carries the
  // deleted mark. The file also keeps the note's text, under "Original:" in the edit event.
  const std::vector<session::SessionEvent> events = Events(id);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[1].IsDeleted);
  const std::string file = testsupport::ReadFileOrFail(SessionFile(id));
  EXPECT_THAT(file, testing::HasSubstr("Action: delete\n\nOriginal:\nalpha note"));
  QuitAndExpectTerminalRestored(*pty);
}

// Open is not called here, so the repository has no session and the UI starts on its empty screen.
// The session is then created by keys alone and checked through the command line.
TEST_F(TuiTest, OpensASessionFromTheNoSessionScreen) {
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("No active session")) << pty->screen().Text();
  EXPECT_TRUE(pty->WaitForText("l: session list  ·  o: open new session  ·  q quit"))
      << pty->screen().Text();

  pty->Send("o");
  ASSERT_TRUE(pty->WaitForText("Open session:")) << pty->screen().Text();
  pty->Send("Ship the fix");
  ASSERT_TRUE(pty->WaitForText("Open session: Ship the fix")) << pty->screen().Text();
  pty->Send("\r");
  // The opening parenthesis matters: the prompt already shows "Ship the fix", while only the
  // session's own heading follows the title with an ID in parentheses.
  ASSERT_TRUE(pty->WaitForText("Ship the fix (")) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);

  // Read after the UI has quit, so these checks see what was stored, and the size of one shows
  // that a single Enter opened a single session.
  const std::vector<session::SessionRecord> sessions = Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const RunResult status = Run({"status"});
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_THAT(status.out, testing::HasSubstr("Ship the fix"));
  EXPECT_THAT(status.out, testing::HasSubstr(sessions[0].ID));
}

TEST_F(TuiTest, TheOpenPromptTakesWholeCharactersAndPastes) {
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("No active session")) << pty->screen().Text();
  pty->Send("o");
  ASSERT_TRUE(pty->WaitForText("Open session:")) << pty->screen().Text();
  // "é" spelled as e and a combining accent is one character: one backspace removes both.
  pty->Send("Cafe\u0301");
  // "Cafe" plus the accent is five code points but four characters, so this leaves "Caf". The
  // precomposed é and a space then give "Café ", and the paste adds the check mark. Had the
  // backspace removed only the accent, the prompt would read "Cafeé ✓" and the wait below would
  // fail.
  pty->Send("\x7f");
  pty->Send("\u00e9 ");
  // A bracketed paste keeps its first line.
  pty->Send("\x1b[200~\u2713\nsecond line\x1b[201~");
  // The prompt label is part of the awaited text, so this also shows that the line break inside
  // the paste did not submit the title.
  ASSERT_TRUE(pty->WaitForText("Open session: Caf\u00e9 \u2713")) << pty->screen().Text();
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText("Caf\u00e9 \u2713 (")) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);

  const RunResult status = Run({"status"});
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_THAT(status.out, testing::HasSubstr("Caf\u00e9 \u2713"));
  const std::vector<session::SessionRecord> sessions = Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const std::string file = testsupport::ReadFileOrFail(SessionFile(sessions[0].ID));
  // The newlines on both sides pin the stored title exactly: nothing from the paste's second line
  // and no stray space may surround it.
  EXPECT_THAT(file, testing::HasSubstr("\n## Start\n\nCaf\u00e9 \u2713\n"));
  EXPECT_THAT(file, testing::Not(testing::HasSubstr("second line")));
}

TEST_F(TuiTest, ThePaletteWritesNotesCorrectsThemAndClosesTheSession) {
  const std::string id = Open("Fix the login form");
  ASSERT_EQ(Run({"note", "-m", "alpha note"}).status, 0);
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("alpha note")) << pty->screen().Text();

  // "/", "note", enter: the composer; a line break with Alt+Enter; enter submits both lines.
  pty->Send("/");
  // The palette's entries are on screen before the command name is typed, so the letters go to the
  // palette and not to the view beneath it.
  ASSERT_TRUE(pty->WaitForText("/handoff")) << pty->screen().Text();
  pty->Send("note");
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText("Enter submit")) << pty->screen().Text();
  pty->Send("first line");
  // Alt+Enter reaches a terminal program as ESC followed by a carriage return. Both go in one
  // write, since ESC arriving alone could be read as a key of its own.
  pty->Send("\x1b\r");
  pty->Send("second line");
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("[1] Note") && pty->screen().Contains("second line") &&
           !pty->screen().Contains("Enter submit");
  })) << pty->screen().Text();

  // A bracketed paste with a line break is one paste into the composer, not an enter.
  pty->Send("/");
  ASSERT_TRUE(pty->WaitForText("/handoff")) << pty->screen().Text();
  // The trailing space is enough to pick the command: the composer opens without an Enter, unlike
  // the "note" case above.
  pty->Send("block ");
  ASSERT_TRUE(pty->WaitForText("Enter submit")) << pty->screen().Text();
  pty->Send("\x1b[200~pasted one\npasted two\x1b[201~");
  ASSERT_TRUE(pty->WaitForText("pasted two")) << pty->screen().Text();
  EXPECT_TRUE(pty->screen().Contains("Enter submit")) << pty->screen().Text();
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText("[1] Blocker")) << pty->screen().Text();

  // "e" on the oldest note: its text in the composer, replaced and submitted.
  pty->Send("\t");
  pty->Send("e");
  ASSERT_TRUE(pty->WaitForText("Enter submit")) << pty->screen().Text();
  pty->Send("\x01");  // ctrl+a selects the whole text, typing replaces it
  pty->Send("beta note");
  pty->Send("\r");
  // "beta note" alone would already match while it is being typed into the composer. Requiring the
  // composer's hint to be gone makes the wait hold only once the correction is submitted and the
  // card redrawn.
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("beta note") && !pty->screen().Contains("alpha note") &&
           !pty->screen().Contains("Enter submit");
  })) << pty->screen().Text();

  // The UI is still running here, so the notes and the correction must be on disk as soon as they
  // are submitted, not when the program quits.
  const RunResult status = Run({"status"});
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_THAT(status.out, testing::HasSubstr("first line"));
  EXPECT_THAT(status.out, testing::HasSubstr("second line"));
  EXPECT_THAT(status.out, testing::HasSubstr("beta note"));
  EXPECT_THAT(status.out, testing::Not(testing::HasSubstr("alpha note")));
  const std::string file = testsupport::ReadFileOrFail(SessionFile(id));
  EXPECT_THAT(file, testing::HasSubstr("Action: update"));
  EXPECT_THAT(file, testing::HasSubstr("first line\nsecond line\n"));
  EXPECT_THAT(file, testing::HasSubstr("pasted one\npasted two\n"));

  // "/close" typed and run closes the session: the no-session screen, and no active session.
  pty->Send("/close");
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText("No active session")) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);
  // Both output streams are joined, so the check does not depend on which one carries the message.
  const RunResult after = Run({"status"});
  EXPECT_THAT(after.out + after.err, testing::HasSubstr("no active session"));
}

// The first screen row containing text; -1 when none does.
int RowOf(const PtyScreen& pty, std::string_view text) {
  // Rows are scanned from the top and each is searched on its own, so text wrapped over two rows
  // is not found.
  const std::vector<std::string> rows = pty.screen().Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) != std::string::npos) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Session IDs are the opening time to the second: the next session opened after this returns
// gets a later ID than every session opened before.
void WaitForTheNextSecond() {
  // Polls until the clock's whole second changes, which takes about a second at most: a call at
  // 5.3 s returns shortly after 6.0 s.
  const std::time_t now = std::time(nullptr);
  while (std::time(nullptr) == now) {
    std::this_thread::sleep_for(20ms);
  }
}

TEST_F(TuiTest, TheListShowsSessionsNewestFirstFiltersAndOpensOne) {
  // Alpha and beta are each closed and followed by a wait, so the three IDs fall in different
  // seconds and the newest-first order is well defined.
  const std::string alpha = Open("Alpha task");
  ASSERT_EQ(Run({"close"}).status, 0);
  WaitForTheNextSecond();
  const std::string beta = Open("Beta task");
  ASSERT_EQ(Run({"close"}).status, 0);
  WaitForTheNextSecond();
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("No active session")) << pty->screen().Text();
  // Opened while the UI runs: "l" lists the sessions afresh.
  const std::string gamma = Open("Gamma task");
  ASSERT_NE(gamma, beta);

  pty->Send("l");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("Alpha task") && pty->screen().Contains("Beta task") &&
           pty->screen().Contains("Gamma task");
  })) << pty->screen().Text();
  EXPECT_TRUE(pty->screen().Contains("TITLE"));
  // A smaller row is higher on the screen, so newer sessions must have smaller rows. The wait
  // above has to come first: RowOf gives -1 for absent text, which would pass as smaller than any
  // real row.
  EXPECT_LT(RowOf(*pty, "Gamma task"), RowOf(*pty, "Beta task"));
  EXPECT_LT(RowOf(*pty, "Beta task"), RowOf(*pty, "Alpha task"));
  EXPECT_THAT(pty->screen().Row(RowOf(*pty, "Gamma task")), testing::HasSubstr("active"));
  EXPECT_THAT(pty->screen().Row(RowOf(*pty, "Alpha task")), testing::HasSubstr("closed"));

  pty->Send("/");
  pty->Send("BETA");
  // The capitals match "Beta task", so the filter ignores case, and one of the three sessions
  // remains. The rows are awaited separately because they may be drawn after the count.
  ASSERT_TRUE(pty->WaitForText("Filter: BETA (1 matches)")) << pty->screen().Text();
  ASSERT_TRUE(pty->WaitFor([&] {
    return !pty->screen().Contains("Alpha task") && !pty->screen().Contains("Gamma task");
  })) << pty->screen().Text();
  pty->Send("\r");  // ends the filter, keeping its rows
  ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Filter:"); }))
      << pty->screen().Text();
  pty->Send("\r");  // opens the one row, closed as it is
  // The closing notice shows that opening a session from the list displays it without making it
  // active again.
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("Beta task (" + beta + ")") &&
           pty->screen().Contains("Session closed.");
  })) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);
}

TEST_F(TuiTest, StartupErrorsPrintBeforeTheScreenIsSwitched) {
  const struct {
    const char* name;
    std::string dir;
    std::string config;
    std::string want;
  } cases[] = {
      {"outside a repository", scratch_.path(), "",
       "you are not inside a git repository. Run tavrin from the root of a git repo to use "
       ".tavrin/sessions/."},
      {"invalid configuration", repo_.root(), "display:\n  timezone: [\n", "config: parse"},
  };
  for (const auto& c : cases) {
    // Each case replaces the file's content. The empty text keeps the configuration valid in the
    // first case, so only the directory can cause the error; the second case has a valid
    // repository and an unclosed YAML list.
    WriteConfig(c.config);
    auto pty = Start(c.dir);
    ASSERT_NE(pty, nullptr);
    const auto exit = pty->WaitForExit();
    ASSERT_TRUE(exit.has_value()) << c.name;
    EXPECT_EQ(exit->code, 1) << c.name;
    // The raw output is searched, not the screen, because mode switches are escape sequences that
    // leave no text in the screen's cells.
    EXPECT_THAT(pty->output(), testing::HasSubstr(c.want)) << c.name << ": " << pty->output();
    // Neither the alternate screen (1049) nor mouse reporting was ever switched on.
    EXPECT_THAT(pty->output(), testing::Not(testing::HasSubstr("\x1b[?1049h"))) << c.name;
    EXPECT_THAT(pty->output(), testing::Not(testing::HasSubstr("\x1b[?1002h"))) << c.name;
    EXPECT_TRUE(pty->LineMode()) << c.name;
  }
}

TEST_F(TuiTest, QuestionMarkShowsTheHelpCardInEveryViewAndAnyKeyClosesIt) {
  Open("Write the help pages");
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("Write the help pages")) << pty->screen().Text();
  // The view name only labels failures. An ASSERT inside a lambda returns from the lambda alone,
  // so the test carries on with the next view after a failure here.
  const auto showAndClose = [&](std::string_view view) {
    pty->Send("?");
    ASSERT_TRUE(pty->WaitFor([&] { return pty->screen().Contains("Press any key to dismiss"); }))
        << view << "\n"
        << pty->screen().Text();
    pty->Send("x");
    ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Press any key to dismiss"); }))
        << view << "\n"
        << pty->screen().Text();
  };
  showAndClose("active session");
  pty->Send("/handoff\r");
  ASSERT_TRUE(pty->WaitForText("[y Copy] [s Save]")) << pty->screen().Text();
  showAndClose("handoff preview");
  // The key that dismisses the card must close the card only and leave the preview beneath it
  // open.
  ASSERT_TRUE(pty->screen().Contains("[y Copy] [s Save]")) << pty->screen().Text();
  pty->Send("q");
  ASSERT_TRUE(pty->WaitForText("q quit")) << pty->screen().Text();
  pty->Send("/list\r");
  ASSERT_TRUE(pty->WaitForText("Write the help pages")) << pty->screen().Text();
  showAndClose("session list");
  pty->Send("q");
  ASSERT_TRUE(pty->WaitForText("e edit")) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);
}

// The footer of the session view without a session, where the UI lands once it has looked for
// the open session. The session list it starts on reads "q quit" too, but there "q" goes to the
// session view rather than quitting.
constexpr std::string_view kNoSessionFooter = "l: session list  ·  o: open new session  ·  q quit";

// No configuration in HOME and no session files: the first run's dialogue comes first.
class TuiFirstRunTest : public TuiTest {
 protected:
  // The inherited SetUp writes an empty configuration file, which would suppress the dialogue, so
  // this override has to stay empty.
  void SetUp() override {}
  std::string ConfigPath() const { return tavrin_.home() + "/.config/tavrin/config.yml"; }
};

TEST_F(TuiFirstRunTest, EnterAtEveryQuestionWritesALoadableConfigurationAndTheUIStarts) {
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  for (const char* question : {"[Y/n]", "Display name", "Email", "Editor command", "Timezone",
                               "Clock format", "Press Enter to continue"}) {
    ASSERT_TRUE(pty->WaitForText(question)) << question << "\n" << pty->screen().Text();
    pty->Send("\r");
  }
  ASSERT_TRUE(pty->WaitForText(kNoSessionFooter)) << pty->screen().Text();
  EXPECT_TRUE(pty->screen().AltScreen());
  QuitAndExpectTerminalRestored(*pty);
  EXPECT_EQ(Run({"config", "path"}).out, ConfigPath() + "\n");
  EXPECT_TRUE(std::filesystem::exists(ConfigPath()));
  EXPECT_EQ(Run({"list"}).status, 0);

  // A second start asks nothing.
  auto again = Start(repo_.root());
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->WaitForText(kNoSessionFooter)) << again->screen().Text();
  EXPECT_EQ(again->output().find("Welcome to tavrin"), std::string::npos);
  QuitAndExpectTerminalRestored(*again);
}

TEST_F(TuiFirstRunTest, EndOfInputInTheWizardWritesNothingAndAsksAgainNextTime) {
  for (int run = 0; run < 2; ++run) {
    auto pty = Start(repo_.root());
    ASSERT_NE(pty, nullptr);
    ASSERT_TRUE(pty->WaitForText("[Y/n]")) << pty->screen().Text();
    pty->Send("\r");
    ASSERT_TRUE(pty->WaitForText("Display name")) << pty->screen().Text();
    pty->Send("\x04");  // end of input on an empty line
    // The cancellation is printed, the input stays at its end, and the UI starts on the built-in
    // defaults.
    ASSERT_TRUE(pty->WaitForText(kNoSessionFooter)) << pty->screen().Text();
    EXPECT_NE(pty->output().find("Setup cancelled. Nothing was saved."), std::string::npos)
        << pty->output();
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
    QuitAndExpectTerminalRestored(*pty);
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
  }
}

}  // namespace
}  // namespace e2e
