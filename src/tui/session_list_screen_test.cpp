#include "tui/session_list_screen.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/help_overlay.h"
#include "tui/model_fixture.h"

namespace tui {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(SessionListColumns, WidthsFollowTheScreenWidth) {
  const struct {
    int width;
    columnWidths want;
  } cases[] = {
      // One spare cell goes to TITLE.
      {160, {38, 37, 24, 37, 12, true}},
      {120, {27, 27, 18, 27, 9, true}},
      // Exactly the 68 cells left by the gaps and the frame.
      {80, {17, 17, 11, 17, 6, true}},
      // The minimums (45 cells) shrunk to the 42 there are.
      {54, {9, 9, 6, 11, 5, true}},
      {53, {13, 12, 0, 12, 6, false}},
      {40, {8, 7, 0, 9, 4, false}},
      // Nothing left: every column keeps one cell.
      {10, {1, 1, 0, 1, 1, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calcColumnWidths(c.width), c.want) << c.width;
  }
}

// Sessions on disk, listed into a model as the start-up load lists them.
class SessionList : public ModelFixture {
 protected:
  void SetUp() override { testsupport::IsolateGitInThisProcess(home_.path()); }

  // Three sessions: the newest open, the other two closed.
  void WriteThree() {
    WriteSession("2025-03-16T080000Z", "2025-03-16T08:00:00Z", "Fix the ABC parser");
    WriteSession("2025-03-15T090000Z", "2025-03-15T09:00:00Z", "\n  Tabcontrol cleanup\nmore",
                 {{"Note", "halfway"}, {"Stop", "Session closed."}});
    WriteSession("2025-03-14T100000Z", "2025-03-14T10:00:00Z", "Other work",
                 {{"Stop", "Session closed."}});
  }

  // The model's list loaded by its own command, on the session list.
  Model Listed(int width, int height) {
    Model m = MakeModel(width, height);
    ListAgain(m);
    return m;
  }

  void ListAgain(Model& m) {
    std::optional<term::Msg> loaded =
        RunNow(loadSessionsCmd(std::make_shared<const session::Store>(store_)));
    ASSERT_TRUE(loaded.has_value());
    m.Update(*loaded);
  }

  static void Type(Model& m, std::string_view text) {
    for (const char c : text) {
      m.Update(Key(std::string(1, c)));
    }
  }

  // The IDs of the rows shown, in order.
  static std::vector<std::string> Rows(const Model& m) {
    std::vector<std::string> ids;
    for (const size_t i : m.sessionList().filtered()) {
      ids.push_back(m.sessionList().sessions()[i].ID);
    }
    return ids;
  }

  testsupport::TempDir home_;
};

TEST_F(SessionList, ShowsLoadingThenTheTableNewestFirst) {
  WriteThree();
  Model m = MakeModel(80, 9);
  EXPECT_EQ(ScreenLines(m.View())[0], "Loading sessions...");
  ListAgain(m);
  // At 80 cells the columns are 17, 17, 11, 17 and 6 cells: longer texts are cut with "…".
  std::string top = "╭", bottom = "╰", blank = "│" + std::string(78, ' ') + "│";
  for (int i = 0; i < 78; ++i) {
    top += "─";
    bottom += "─";
  }
  EXPECT_THAT(
      ScreenLines(m.View()),
      ElementsAre(
          top + "╮",
          "│ TITLE              BRANCH             AUTHOR       STARTED            STATUS │",
          "│ Fix the ABC pars…  main               Ada Lovela…  2025-03-16T08:00…  active │",
          "│ Tabcontrol clean…  main               Ada Lovela…  2025-03-15T09:00…  closed │",
          "│ Other work         main               Ada Lovela…  2025-03-14T10:00…  closed │", blank,
          blank, bottom + "╯",
          "h handoff  ·  Enter open  ·  / filter  ·  ↑/↓ navigate  ·  ? help  ·  q quit"));
}

TEST_F(SessionList, ShowsWhyThereIsNoTable) {
  Model m = Listed(80, 10);
  EXPECT_EQ(ScreenLines(m.View())[0], "No sessions found.");
  m.Update(
      term::App(SessionsLoadedMsg{{}, base::Error("ListSessions: read directory: denied"), {}}));
  EXPECT_EQ(ScreenLines(m.View())[0], "ListSessions: read directory: denied");
  // Until a listing succeeds.
  WriteThree();
  ListAgain(m);
  EXPECT_THAT(ScreenLines(m.View())[2], HasSubstr("Fix the ABC pars…"));
}

TEST_F(SessionList, FiltersByStartMessageOrIDPrefixInAnyCase) {
  WriteThree();
  Model m = Listed(80, 12);
  m.Update(Key("/"));
  ASSERT_TRUE(m.sessionList().filterMode());
  EXPECT_THAT(ScreenLines(m.View())[1], testing::StartsWith("│ Filter:  (3 matches)  "));
  Type(m, "aBc");
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"2025-03-16T080000Z", "2025-03-15T090000Z"}));
  EXPECT_THAT(ScreenLines(m.View())[1], testing::StartsWith("│ Filter: aBc (2 matches)"));
  Type(m, "x");
  EXPECT_THAT(ScreenLines(m.View())[1], testing::StartsWith("│ Filter: aBcx (no matches)"));
  EXPECT_TRUE(Rows(m).empty());

  // "esc" ends the filter and shows every row again.
  m.Update(Key("esc"));
  EXPECT_FALSE(m.sessionList().filterMode());
  EXPECT_EQ(m.sessionList().filterText(), "");
  EXPECT_EQ(Rows(m).size(), 3u);
  EXPECT_EQ(m.CurrentView(), ViewSessionList);

  // An ID prefix; "enter" keeps the rows it chose and hides the bar.
  m.Update(Key("/"));
  Type(m, "2025-03-15");
  m.Update(Key("enter"));
  EXPECT_FALSE(m.sessionList().filterMode());
  EXPECT_EQ(m.sessionList().filterText(), "2025-03-15");
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"2025-03-15T090000Z"}));
  EXPECT_THAT(ScreenLines(m.View())[2], testing::StartsWith("│ Tabcontrol clean…"));
}

TEST_F(SessionList, TheFilterTakesEveryKeyWholeCharactersAtATime) {
  WriteThree();
  Model m = Listed(80, 12);
  m.Update(Key("/"));
  // Keys that act outside the filter are letters in it.
  Type(m, "q?h");
  m.Update(term::KeyMsg{"\u00e9", "\u00e9", false, false});
  EXPECT_EQ(m.sessionList().filterText(), "q?h\u00e9");
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  EXPECT_EQ(m.overlays().Find<HelpOverlay>(), nullptr);
  // Other named keys and pastes change nothing.
  for (const char* key : {"left", "home", "tab", "delete", "ctrl+a"}) {
    m.Update(Key(key));
  }
  m.Update(term::KeyMsg{"[xy]", "xy", false, true});
  EXPECT_EQ(m.sessionList().filterText(), "q?h\u00e9");
  // Backspace removes the whole "é", not one of its two bytes.
  m.Update(Key("backspace"));
  EXPECT_EQ(m.sessionList().filterText(), "q?h");
  m.Update(Key("backspace"));
  m.Update(Key("backspace"));
  m.Update(Key("backspace"));
  m.Update(Key("backspace"));
  EXPECT_EQ(m.sessionList().filterText(), "");
  EXPECT_EQ(Rows(m).size(), 3u);
}

TEST_F(SessionList, CursorMovesWithinTheRowsAndScrollsThemIntoView) {
  for (int i = 0; i < 12; ++i) {
    WriteSession(fmt::format("2025-03-{:02d}T080000Z", i + 1),
                 fmt::format("2025-03-{:02d}T08:00:00Z", i + 1), fmt::format("Session {}", i + 1),
                 {{"Stop", "Session closed."}});
  }
  // 10 lines: 7 rows by the terminal's height, 6 drawn above the footer.
  Model m = Listed(80, 10);
  SessionListScreen& list = m.sessionList();
  m.Update(Key("up"));
  EXPECT_EQ(list.cursor(), 0);
  for (int i = 0; i < 6; ++i) {
    m.Update(Key("down"));
  }
  EXPECT_EQ(list.cursor(), 6);
  EXPECT_EQ(list.scrollOffset(), 0);
  // The drawn rows follow the cursor: its row is the last of the six shown.
  std::vector<std::string> lines = ScreenLines(m.View());
  EXPECT_THAT(lines[2], HasSubstr("Session 11"));
  EXPECT_THAT(lines[7], HasSubstr("Session 6 "));

  m.Update(Key("pgdown"));
  EXPECT_EQ(list.cursor(), 11);
  EXPECT_EQ(list.scrollOffset(), 5);
  m.Update(Key("down"));
  EXPECT_EQ(list.cursor(), 11);
  m.Update(Key("pgup"));
  EXPECT_EQ(list.cursor(), 4);
  EXPECT_EQ(list.scrollOffset(), 4);
  m.Update(Key("home"));
  EXPECT_EQ(list.cursor(), 0);
  EXPECT_EQ(list.scrollOffset(), 0);
  m.Update(Key("end"));
  EXPECT_EQ(list.cursor(), 11);
  lines = ScreenLines(m.View());
  EXPECT_THAT(lines[7], HasSubstr("Session 1 "));

  // The cursor survives a reload, kept within the rows.
  m.Update(
      term::App(SessionsLoadedMsg{{list.sessions()[0], list.sessions()[1]}, std::nullopt, {}}));
  EXPECT_EQ(list.cursor(), 1);
  EXPECT_EQ(list.scrollOffset(), 0);
}

TEST_F(SessionList, EnterShowsAClosedSessionWithItsStopCard) {
  WriteThree();
  Model m = Listed(80, 24);
  m.Update(Key("down"));
  const term::Cmd opened = m.Update(Key("enter"));
  std::optional<term::Msg> navigation = RunNow(opened);
  ASSERT_TRUE(navigation.has_value());
  std::optional<term::Msg> loaded = RunNow(m.Update(*navigation));
  ASSERT_TRUE(loaded.has_value());
  m.Update(*loaded);

  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  ASSERT_NE(m.shared().ActiveSession, nullptr);
  EXPECT_EQ(m.shared().ActiveSession->ID, "2025-03-15T090000Z");
  EXPECT_TRUE(m.shared().ActiveSession->Closed);
  const std::string screen = m.View();
  EXPECT_THAT(screen, HasSubstr("(2025-03-15T090000Z)"));
  EXPECT_THAT(screen, HasSubstr("Stop · 2025-03-14 09:07 UTC"));
  EXPECT_THAT(screen, HasSubstr("Session closed."));

  // On an empty list "enter" does nothing.
  m.Update(term::App(SessionsLoadedMsg{}));
  m.setView(ViewSessionList);
  EXPECT_FALSE(m.Update(Key("enter")));
}

TEST_F(SessionList, HandoffWithoutAnOpenSessionShowsTheErrorLine) {
  WriteSession("2025-03-14T100000Z", "2025-03-14T10:00:00Z", "Other work",
               {{"Stop", "Session closed."}});
  Model m = Listed(80, 12);
  std::optional<term::Msg> generated = RunNow(m.Update(Key("h")));
  ASSERT_TRUE(generated.has_value());
  EXPECT_FALSE(m.Update(*generated));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  EXPECT_EQ(m.shared().ErrorMessage, "No active session to generate handoff from");
  EXPECT_EQ(ScreenLines(m.View())[10], "  ERROR: No active session to generate handoff from");
}

TEST_F(SessionList, HandoffOfTheOpenSessionWhicheverRowIsHighlighted) {
  WriteThree();
  repo_.WriteFile("notes.txt", "one\ntwo\n");
  Model m = Listed(80, 12);
  m.Update(Key("end"));
  std::optional<term::Msg> generated = RunNow(m.Update(Key("h")));
  ASSERT_TRUE(generated.has_value());
  EXPECT_TRUE(ClearsScreen(m.Update(*generated)));

  EXPECT_EQ(m.CurrentView(), ViewHandoffPreview);
  const std::string& document = m.handoffPreview().Content();
  EXPECT_THAT(document, testing::StartsWith(
                            "# Handoff: main — 2025-03-16T080000Z (Ada Lovelace) [active]\n"));
  EXPECT_THAT(document, HasSubstr("notes.txt"));
  const std::vector<std::string> lines = ScreenLines(m.View());
  EXPECT_EQ(lines[0], "  Handoff Preview                                      [y Copy] [s Save]");
  // The footer is the column's last line, cut to its 72 cells; the screen's last row is empty.
  EXPECT_EQ(lines[10],
            "  y copy  ·  s save  ·  [/] jump  ·  d diffs  ·  ↑/↓ line  ·  pgup/pgdn pa");
  EXPECT_EQ(lines[11], "");

  // No session is on show: leaving goes back to the list, listed afresh.
  const term::Cmd back = m.Update(Key("q"));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  std::optional<term::Msg> relisted = RunNow(back);
  ASSERT_TRUE(relisted.has_value());
  EXPECT_NE(term::MsgAs<SessionsLoadedMsg>(*relisted), nullptr);
}

TEST_F(SessionList, LFromTheNoSessionScreenListsAfresh) {
  Model m = Listed(80, 12);
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  WriteThree();
  std::optional<term::Msg> listed = RunNow(m.Update(Key("l")));
  EXPECT_EQ(m.CurrentView(), ViewSessionList);
  ASSERT_TRUE(listed.has_value());
  m.Update(*listed);
  EXPECT_EQ(Rows(m).size(), 3u);
}

TEST(SessionListModel, TheTimelineComesBackWhereThePreviewFoundIt) {
  Model m = PlainModel(80, 12);
  m.Update(term::App(ActiveSessionLoadedMsg{
      TestSession(),
      session::ParseSessionEvents("## Start\n\nx\n\n## Note\n\na\n\n## Note\n\nb\n"
                                  "\n## Note\n\nc\n"),
      "x"}));
  m.Update(Key("down"));
  ASSERT_EQ(m.activeSession().ScrollOffset(), 1);
  m.Update(term::App(HandoffGeneratedMsg{"# Handoff", std::nullopt}));
  // The preview lets the wheel through to the timeline for now; leaving restores it anyway.
  m.Update(Wheel(term::MouseButton::kWheelDown));
  m.Update(Key("q"));
  EXPECT_EQ(m.activeSession().ScrollOffset(), 1);

  // A failed generation leaves the screen and its scroll alone.
  m.Update(Key("down"));
  m.Update(term::App(HandoffGeneratedMsg{{}, base::Error("DiffSince: boom")}));
  EXPECT_EQ(m.CurrentView(), ViewActiveSession);
  EXPECT_EQ(m.activeSession().ScrollOffset(), 2);
  EXPECT_EQ(m.shared().ErrorMessage, "DiffSince: boom");
}

}  // namespace
}  // namespace tui
