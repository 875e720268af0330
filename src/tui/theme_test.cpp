/*
 * Pins what the theme looks like and what the key and command tables say. The first two tests
 * render styles under an explicit colour profile, so the wanted bytes do not depend on the
 * terminal the tests run in. The others read the screens' keymaps and the command tables: help
 * rows are compared whole, and each footer hint is looked up among the keys its keymap binds. A
 * deliberate change to a colour, a frame or a help text checked here needs the same change in the
 * wanted values.
 */
#include "tui/theme.h"

#include <gtest/gtest.h>

#include <string>

#include "style/ansi.h"
#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/palette_commands.h"
#include "tui/session_list_screen.h"

namespace tui {
namespace {

using style::ColorProfile;

// Attributes come before colours and foreground before background, each as its own sequence, with
// one reset at the end. In the framed case each edge is a run of its own, so the "ok" between them
// carries no colour.
TEST(Theme, StylesDrawTheirAttributes) {
  const struct {
    const char* name;
    style::Style style;
    std::string text;
    std::string want;
  } cases[] = {
      {"bold white", listHeaderStyle, "TITLE", "\x1b[1m\x1b[38;2;255;255;255mTITLE\x1b[0m"},
      {"reverse", cursorStyle, " ", "\x1b[7m \x1b[0m"},
      {"reverse bold", selectedCursorStyle, "x", "\x1b[1m\x1b[7mx\x1b[0m"},
      {"faint grey", overlayDimStyle, "x", "\x1b[2m\x1b[38;2;85;85;85mx\x1b[0m"},
      {"badge", blockerBadgeStyle, "Blocker",
       "\x1b[38;2;255;255;255m\x1b[48;2;170;0;0m Blocker \x1b[0m"},
      {"search match", searchMatchStyle, "m",
       "\x1b[1m\x1b[38;2;17;17;17m\x1b[48;2;255;209;102mm\x1b[0m"},
      {"frame in its colour", warningBoxStyle, "ok",
       "\x1b[38;2;255;170;0m╭──╮\x1b[0m\n"
       "\x1b[38;2;255;170;0m│\x1b[0mok\x1b[38;2;255;170;0m│\x1b[0m\n"
       "\x1b[38;2;255;170;0m╰──╯\x1b[0m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render(c.text, ColorProfile::kTrueColor), c.want) << c.name;
  }
}

TEST(Theme, FramesPaddingAndWidthsShapeTheBlocks) {
  EXPECT_EQ(panelStyle.Render("hi", ColorProfile::kNoColor), "╭────╮\n│ hi │\n╰────╯");
  // HorizontalFrameSize counts edges and padding: 2 + 2 here, 2 + 4 for the two styles padded by
  // 2, and 2 alone for the unpadded prompt box.
  EXPECT_EQ(panelStyle.HorizontalFrameSize(), 4);
  EXPECT_EQ(helpCardStyle.HorizontalFrameSize(), 6);
  EXPECT_EQ(todoBoxStyle.HorizontalFrameSize(), 6);
  EXPECT_EQ(promptBoxStyle.HorizontalFrameSize(), 2);
  // The error line is 80 cells including its padding.
  const std::string error = errorStyle.Render(" ERROR: boom", ColorProfile::kNoColor);
  // One padding cell, 12 cells of text and 67 blanks make 80; the second leading space is the
  // text's own.
  EXPECT_EQ(error, "  ERROR: boom" + std::string(67, ' '));
  // A variant is a copy; the shared style stays as it was.
  const style::Style narrow = promptBoxStyle.Width(3);
  // The width of 3 is the inside, and the two edges make it 5. Without a width the box shrinks to
  // its text, 1 + 2 = 3.
  EXPECT_EQ(style::BlockWidth(narrow.Render("a", ColorProfile::kNoColor)), 5);
  EXPECT_EQ(style::BlockWidth(promptBoxStyle.Render("a", ColorProfile::kNoColor)), 3);
}

using Rows = std::vector<keyEntry>;

// Whole vectors are compared, so the order and number of rows count as well as their wording.
TEST(Theme, HelpTablesComeFromTheKeymapsRowForRow) {
  EXPECT_EQ(ActiveSessionScreen::activeSessionKeymap().HelpEntries(),
            (Rows{{"/", "Open command palette"},
                  {"?", "Opens help screen"},
                  {"↓", "Scroll down one line"},
                  {"↑", "Scroll up one line"},
                  {"pgdn", "Scroll down one page"},
                  {"pgup", "Scroll up one page"},
                  {"home", "Jump to top"},
                  {"end", "Jump to bottom"},
                  {"tab", "Select next event"},
                  {"shift+tab", "Select previous event"},
                  {"e/d", "Edit/hide event"},
                  {"q", "Quit"}}));
  // With true the keymap gives its shorter table: pairs such as "↓" and "↑" share one row, taking
  // the 12 rows above to 8.
  EXPECT_EQ(ActiveSessionScreen::activeSessionKeymap().HelpEntries(true),
            (Rows{{"/", "Open command palette"},
                  {"?", "Opens help screen"},
                  {"↑/↓", "Scroll one line"},
                  {"pgup/pgdn", "Scroll one page"},
                  {"home/end", "Jump to top/bottom"},
                  {"tab", "Select event"},
                  {"e/d", "Edit or hide selected event"},
                  {"q", "Back or quit"}}));
  EXPECT_EQ(SessionListScreen::sessionListKeymap().HelpEntries(),
            (Rows{{"h", "Generate handoff"},
                  {"Enter", "Open selected session"},
                  {"/", "Filter sessions"}}));
  EXPECT_EQ(ActiveSessionScreen::noSessionKeymap().HelpEntries(),
            (Rows{{"l", "View session list"}, {"o", "Open new session"}, {"q", "Quit"}}));
  // "Enter" stands twice, once for search matches and once for diffs, so a key alone does not
  // identify a row.
  EXPECT_EQ(HandoffPreviewScreen::handoffPreviewKeymap().HelpEntries(),
            (Rows{{"y", "Copy to clipboard"},
                  {"s", "Save to file"},
                  {"/", "Search preview"},
                  {"Enter", "Next search match"},
                  {"↓", "Scroll down one line"},
                  {"↑", "Scroll up one line"},
                  {"pgdn", "Scroll down one page"},
                  {"pgup", "Scroll up one page"},
                  {"home", "Jump to top"},
                  {"end", "Jump to bottom"},
                  {"]", "Jump next diff"},
                  {"[", "Jump prev diff"},
                  {"Enter", "Toggle selected diff"},
                  {"d", "Toggle all diffs"},
                  {"t", "Open todo list"},
                  {"click", "Toggle file diff"},
                  {"q", "Go back"}}));
  EXPECT_EQ(HandoffPreviewScreen::handoffPreviewKeymap().HelpEntries(true),
            (Rows{{"y", "Copy handoff"},
                  {"s", "Save handoff"},
                  {"/", "Search preview"},
                  {"Enter", "Next match"},
                  {"[/]", "Jump diff"},
                  {"d", "Toggle all diffs"},
                  {"t", "Open todo list"},
                  {"q", "Go back"}}));

  EXPECT_EQ(slashCommandEntries.size(), 7u);
  // ASSERT rather than EXPECT: a shorter table ends the test here, before the index below reads
  // past its end.
  ASSERT_EQ(paletteCommands.size(), 7u);
  EXPECT_EQ(paletteCommands[1].Description, "Close the session");
  EXPECT_EQ(slashCommandEntries[1].desc, "Close the active session");
  for (const CommandEntry& entry : paletteCommands) {
    const bool takes_text = entry.Command == "/block" || entry.Command == "/note";
    EXPECT_EQ(entry.NoArg, !takes_text) << entry.Command;
  }
}

// Every footer label names a key its keymap binds, so what the footer advertises is bound.
template <typename Owner>
void ExpectHintsBound(const Keymap<Owner>& keys, const char* name) {
  // A null result from Find is taken as an unbound key; EXPECT_NE lets the loop go on, so one run
  // reports each such hint.
  for (const KeyHint& hint : keys.hints()) {
    EXPECT_NE(keys.Find(hint.key), nullptr) << name << ": " << hint.key;
  }
}

// The keymaps are listed by hand, so a new screen's keymap is checked only once it is added here.
TEST(Theme, EveryAdvertisedKeyIsBound) {
  ExpectHintsBound(ActiveSessionScreen::activeSessionKeymap(), "active session");
  ExpectHintsBound(ActiveSessionScreen::noSessionKeymap(), "no session");
  ExpectHintsBound(SessionListScreen::sessionListKeymap(), "session list");
  ExpectHintsBound(HandoffPreviewScreen::handoffPreviewKeymap(), "handoff preview");
}

}  // namespace
}  // namespace tui
