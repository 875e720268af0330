/*
 * Checks the drawn text of the active-session view line by line. Each test sizes a model, loads a
 * journal or an empty session into it, sometimes presses keys, and compares the rows from
 * ScreenLines with literal ones. The expected positions follow from one sum: header, visible
 * timeline, spare line and bottom block share the terminal's rows. Colours are examined in one
 * test only, on the timeline's stored lines instead of the screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/corrections.h"
#include "style/ansi.h"
#include "tui/active_session_screen.h"
#include "tui/model_fixture.h"
#include "tui/timeline.h"

namespace tui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Makes three cards, since the Start has none. The first has two body lines and takes 6 lines with
// its closing rail line, the others 5 each, 16 in all.
constexpr std::string_view kJournal =
    "## Start - 2025-03-14 09:05 UTC\n\nFix the login form\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\nFound the form handler.\n\nIt swallows errors.\n\n"
    "## Blocker - 2025-03-14 09:20 UTC\n\nCI is red\n\n"
    "## Note - 2025-03-14 09:30 UTC\n\nthird\n";

// Opens with a newline because kJournal ends with just one; together they form the blank line
// before the heading.
constexpr std::string_view kStop = "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n";

// Box-drawing characters take several bytes in UTF-8, so std::string's count-and-char constructor
// cannot repeat them.
std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += piece;
  }
  return out;
}

// The heading of every card on screen, without its time: "[2] Note", "[1] Stop".
std::vector<std::string> Headings(const Model& m) {
  // The rail followed by a card's left border. Header rows and the footer lack this prefix, though
  // they may contain the same dot.
  const std::string prefix = "│ ││ ";
  std::vector<std::string> headings;
  for (const std::string& line : ScreenLines(m.View())) {
    const size_t dot = line.find(" · ");
    if (line.rfind(prefix, 0) == 0 && dot != std::string::npos) {
      // Keeps what lies between the prefix and the dot, both measured in bytes: "│ ││ [2] Note ·
      // 2025-03-14 ..." gives "[2] Note". Body rows drop out because they have no dot.
      headings.push_back(line.substr(prefix.size(), dot - prefix.size()));
    }
  }
  return headings;
}

// The 24 rows are filled exactly: 6 of header, 16 of timeline, the spare line and the footer.
// Nothing has to scroll.
TEST(ActiveSessionView, DrawsHeaderCardsOnTheRailAndTheFooterOnTheLastLine) {
  Model m = PlainModel(120, 24);
  ShowJournal(m, kJournal);
  const std::string closing = "│ └" + Repeat("─", 114) + "┘";
  const std::string meta =
      "│ Author: Ada Lovelace <ada@example.com>  ·  Branch: main  ·  Started: "
      "2025-03-14T09:05:59Z  ·  Duration: 2h 29m │";
  const std::string footer =
      "? help  ·  ↑/↓ line  ·  pgup/pgdn page  ·  tab/s-tab event  ·  e edit  ·  d hide  ·  q "
      "quit";
  // The author line is the widest and sets the frame at 114 columns. The title row reaches that
  // with 41 columns of text, 71 spaces and the 2 of the right edge.
  const std::vector<std::string> want = {
      "╭" + Repeat("─", 112) + "╮",
      "│ Fix the login form (2025-03-14T090559Z)" + std::string(71, ' ') + " │",
      "│" + std::string(112, ' ') + "│",
      meta,
      "│" + std::string(112, ' ') + "│",
      "╰" + Repeat("─", 112) + "╯",
      "│ ├╭─────────────────────────────────╮",
      "│ ││ [3] Note · 2025-03-14 09:10 UTC │",
      "│ ││ Found the form handler.         │",
      "│ ││ It swallows errors.             │",
      "│ │╰─────────────────────────────────╯",
      closing,
      "│ ├╭────────────────────────────────────╮",
      "│ ││ [2] Blocker · 2025-03-14 09:20 UTC │",
      "│ ││ CI is red                          │",
      "│ │╰────────────────────────────────────╯",
      closing,
      "│ ├╭─────────────────────────────────╮",
      "│ ││ [1] Note · 2025-03-14 09:30 UTC │",
      "│ ││ third                           │",
      "│ │╰─────────────────────────────────╯",
      closing,
      "",
      footer,
  };
  EXPECT_EQ(ScreenLines(m.View()), want);
}

TEST(ActiveSessionView, NarrowScreenStacksTheHeaderAndScrollsTheTimeline) {
  Model m = PlainModel(60, 20);
  ShowJournal(m, std::string(kJournal) + std::string(kStop), true);
  std::vector<std::string> lines = ScreenLines(m.View());
  ASSERT_EQ(lines.size(), 20u);
  // Rows 0 to 2 are the frame's top, the title and a blank line, so the four stacked values start
  // at row 3.
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
              ElementsAre("│ Author: Ada Lovelace <ada@example.com>  │",
                          "│ Branch: main                            │",
                          "│ Started: 2025-03-14T09:05:59Z           │",
                          "│ Duration: 2h 29m                        │"));
  // Nine timeline lines fit between the 9-line header, the spare line and the footer.
  EXPECT_EQ(m.activeSession().activeSessionTimelineHeight(), 9);
  m.Update(Key("end"));
  lines = ScreenLines(m.View());
  EXPECT_EQ(lines[9], "│ ││ [2] Note · 2025-03-14 09:30 UTC │");
  EXPECT_EQ(lines[14], "│ ││ [1] Stop · 2025-03-14 10:00 UTC │");
  EXPECT_EQ(lines[17], "│ └──────────────────────────────────────────────────────┘");
  EXPECT_EQ(lines[18], "");
  // At this width the footer leaves out the line and page hints.
  EXPECT_EQ(lines[19], "? help  ·  tab event  ·  e edit  ·  d hide  ·  q quit");
}

TEST(ActiveSessionView, NumbersCardsFromTheNewestStopIncluded) {
  Model m = PlainModel(120, 60);
  ShowJournal(m,
              "## Start - 2025-03-14 09:05 UTC\n\ngo\n\n"
              "## Note - 2025-03-14 09:10 UTC\n\none\n\n"
              "## Note - 2025-03-14 09:11 UTC\n\ntwo\n\n"
              "## Note - 2025-03-14 09:12 UTC\n\nthree\n");
  EXPECT_THAT(Headings(m), ElementsAre("[3] Note", "[2] Note", "[1] Note"));

  // The Edit is built from the events of the first journal, before this call replaces them.
  // Events[2] is "two", so "one", "three" and the Stop remain.
  ShowJournal(m,
              "## Start - 2025-03-14 09:05 UTC\n\ngo\n\n"
              "## Note - 2025-03-14 09:10 UTC\n\none\n\n"
              "## Note - 2025-03-14 09:11 UTC\n\ntwo\n\n"
              "## Note - 2025-03-14 09:12 UTC\n\nthree\n\n"
              "## Edit - 2025-03-14 09:13 UTC\n\n" +
                  session::FormatEditBody("delete", "", m.shared().Events[2]) + "\n" +
                  std::string(kStop),
              true);
  // In a closed session the Stop card is the newest, [1], and the notes count on from there.
  EXPECT_THAT(Headings(m), ElementsAre("[3] Note", "[2] Note", "[1] Stop"));
}

TEST(ActiveSessionView, CardsShowZeroTimesCorrectionsAndBodiesWithoutBlankLines) {
  Model m = PlainModel(80, 40);
  // The first note has no time, so its heading ends after the dot and "second paragraph" sets the
  // card's width. The Edit takes its original from a parsed one-note journal with the same heading
  // and body as the note it corrects.
  ShowJournal(m,
              "## Start - 2025-03-14 09:05 UTC\n\ngo\n\n"
              "## Note\n\nfirst paragraph\n\n\nsecond paragraph\n\n"
              "## Note - 2025-03-14 09:11 UTC\n\nold text\n\n"
              "## Edit - 2025-03-14 09:40 UTC\n\n" +
                  session::FormatEditBody("update", "new text",
                                          session::ParseSessionEvents(
                                              "## Note - 2025-03-14 09:11 UTC\n\nold text\n")[0]) +
                  "\n\n"
                  "## Note - 2025-03-14 09:12 UTC\n\n" +
                  std::string(70, 'w') + "\n");
  const std::vector<std::string> lines = ScreenLines(m.View());
  EXPECT_THAT(lines, testing::Contains("│ ││ [3] Note ·       │"));
  EXPECT_THAT(lines, testing::Contains("│ ││ first paragraph  │"));
  EXPECT_THAT(lines, testing::Contains("│ ││ second paragraph │"));
  EXPECT_THAT(lines, testing::Contains("│ ││ modified 2025-03-14 09:40 UTC   │"));
  EXPECT_THAT(lines, testing::Contains("│ ││ new text                        │"));
  // A word longer than the wrap width stays whole and widens its card.
  EXPECT_THAT(lines, testing::Contains("│ ││ " + std::string(70, 'w') + " │"));
}

TEST(ActiveSessionView, BlockerCardsAreOrangeAndTurnBlueWhenSelected) {
  Model m = PlainModel(80, 30);
  // The stored lines already contain their colour codes, so the profile must be set before the
  // journal is shown.
  m.shared().profile = style::ColorProfile::kTrueColor;
  ShowJournal(m,
              "## Start - 2025-03-14 09:05 UTC\n\ngo\n\n"
              "## Blocker - 2025-03-14 09:20 UTC\n\nCI is red\n");
  const std::string orange = "\x1b[38;2;255;102;0m";
  const std::string blue = "\x1b[38;2;125;211;252m";
  const std::string bold_orange = "\x1b[1m" + orange;
  EXPECT_THAT(m.activeSession().timeline().lines()[0], HasSubstr(orange + "│ ├"));
  EXPECT_THAT(m.activeSession().timeline().lines()[0], HasSubstr(orange + "╭"));
  EXPECT_THAT(m.activeSession().timeline().lines()[1], HasSubstr(bold_orange + "[1] Blocker"));

  m.Update(Key("tab"));
  // Selecting recolours the rail and the border, while the heading keeps its bold orange and still
  // tells a Blocker apart.
  EXPECT_THAT(m.activeSession().timeline().lines()[0], HasSubstr(blue + "│ ├"));
  EXPECT_THAT(m.activeSession().timeline().lines()[0], HasSubstr(blue + "╭"));
  EXPECT_THAT(m.activeSession().timeline().lines()[0], Not(HasSubstr(orange)));
  EXPECT_THAT(m.activeSession().timeline().lines()[1], HasSubstr(bold_orange + "[1] Blocker"));
  // Redrawing only the two cards gives what a full rebuild gives.
  EXPECT_EQ(m.activeSession().timeline().lines(),
            buildActiveSessionTimelineLines(m.shared(), m.activeSession().SelectedEvent()).lines);
  // The rebuild is given the current selection, so the comparison checks the redraw after esc as
  // well.
  m.Update(Key("esc"));
  EXPECT_EQ(m.activeSession().timeline().lines(),
            buildActiveSessionTimelineLines(m.shared(), m.activeSession().SelectedEvent()).lines);
}

TEST(ActiveSessionView, SessionWithOnlyItsStartShowsTheHeaderAlone) {
  Model m = PlainModel(80, 12);
  ShowJournal(m, "## Start - 2025-03-14 09:05 UTC\n\n  Fix the login form  \n");
  EXPECT_EQ(m.shared().Title, "Fix the login form");
  const std::vector<std::string> lines = ScreenLines(m.View());
  EXPECT_THAT(lines[1], testing::StartsWith("│ Fix the login form (2025-03-14T090559Z)"));
  // Row 6 is the first below the 6-line header. It is empty, and content_lines counts the header
  // alone.
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(m.frame().content_lines, 6);
}

// Three rows cannot hold the header, so the timeline height stops at 0, and at that height the
// viewport shows all 16 lines. The output is longer than the terminal: 23 lines, with no spare
// line before the footer.
TEST(ActiveSessionView, TooSmallATerminalDrawsEveryTimelineLineAboveTheBottom) {
  Model m = PlainModel(80, 3);
  ShowJournal(m, kJournal);
  EXPECT_EQ(m.activeSession().activeSessionTimelineHeight(), 0);
  const std::vector<std::string> lines = ScreenLines(m.View());
  ASSERT_EQ(lines.size(), 6u + 16u + 1u);
  EXPECT_EQ(lines.back().substr(0, 6), "? help");
}

TEST(ActiveSessionView, NoSessionScreenCentresItsTextAboveThePromptAndMessages) {
  Model m = PlainModel(40, 9);
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  std::vector<std::string> lines = ScreenLines(m.View());
  // The body has 8 rows, and the one text row leaves 7 blank: 3 above and 4 below. Across, 40 - 17
  // = 23 spare columns put 11 on the left.
  EXPECT_THAT(lines, ElementsAre("", "", "", "           No active session", "", "", "", "",
                                 "l: session list  ·  o: open new session"));

  m.Update(Key("o"));
  for (const char* key : {"f", "i", "x"}) {
    m.Update(Key(key));
  }
  m.Update(term::App(TodoCopiedMsg{}));
  lines = ScreenLines(m.View());
  // The last five rows are the three of the prompt, the message and the footer. The frame is 20
  // wide inside: 17 columns of text, the cursor cell and 2 of padding.
  EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
              ElementsAre("╭" + Repeat("─", 20) + "╮", "│ Open session: fix  │",
                          "╰" + Repeat("─", 20) + "╯", " Copied todo list",
                          "l: session list  ·  o: open new session"));
  // In the blink's off phase the cursor cell is not drawn at all.
  m.Update(term::App(CursorTickMsg{}));
  // Without the cursor cell the prompt is one column narrower. Four body rows come first, so its
  // text is on row 5.
  EXPECT_EQ(ScreenLines(m.View())[5], "│ Open session: fix │");
}

TEST(ActiveSessionView, TransientMessagesAreCutToTheScreen) {
  Model m = PlainModel(30, 10);
  SetMessages(m, "the session file vanished while it was read", "Saved to /tmp/handoff.md",
              "nothing here");
  // The error is cut at 30 columns, its prefix included, in the middle of "vanished".
  EXPECT_THAT(ScreenLines(style::Strip(m.renderBottomSection())),
              ElementsAre("  ERROR: the session file vani", " Saved to /tmp/handoff.md",
                          "nothing here", "? help  ·  q quit"));
  // A width of 0 falls back to 80. The whole error is only 52 characters long, so the line is
  // filled out to the width as well as cut to it.
  EXPECT_EQ(renderTransientMessages(0, m.shared())[0].size(), 80u);
}

// Names and addresses are trimmed first, so one made only of spaces counts as missing.
TEST(ActiveSessionView, FormatAuthorNamesWhoeverIsKnown) {
  EXPECT_EQ(formatAuthor(" Ada ", " ada@example.com "), "Ada <ada@example.com>");
  EXPECT_EQ(formatAuthor("Ada", " "), "Ada");
  EXPECT_EQ(formatAuthor("", "ada@example.com"), "ada@example.com");
  EXPECT_EQ(formatAuthor("  ", ""), "(unknown)");
}

}  // namespace
}  // namespace tui
