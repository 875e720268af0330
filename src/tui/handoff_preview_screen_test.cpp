#include "tui/handoff_preview_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "style/ansi.h"
#include "tui/handoff_layout.h"
#include "tui/model_fixture.h"

namespace tui {
namespace {

using ::testing::HasSubstr;

std::string diffBlock(const std::string& path, int lines) {
  std::string out = "#### " + path + "\n\n```diff\n@@ -1 +1 @@\n";
  for (int i = 0; i < lines; ++i) {
    out += (i % 2 == 0 ? "+added " : "-removed ") + path + " " + std::to_string(i) + "\n";
  }
  return out + "```\n\n";
}

// A document of three diffs (12, 6 and 3 lines) between a summary and a todo section.
std::string Document() {
  return "# Handoff: main\n\n## Summary\n\nThe todo list is short; the diffs are not.\n\n"
         "## Changes\n\n" +
         diffBlock("src/a.txt", 12) + diffBlock("src/b.txt", 6) + diffBlock("lib/c.txt", 3) +
         "## Todo List\n\n**Open**\n\n- [ ] Write the todo docs\n";
}

void ShowDocument(Model& m, const std::string& content) {
  m.Update(term::App(HandoffGeneratedMsg{content, std::nullopt}));
}

// What the runtime does between messages once the preview shows: the rest of the body rendered.
void RenderRest(Model& m) {
  while (m.handoffPreview().HasIdleWork()) {
    m.Update(term::App(IdleWorkMsg{}));
  }
}

HandoffPreviewScreen& Preview(Model& m) {
  return m.handoffPreview();
}

TEST(HandoffLayout, ColumnWidthPaddingAndLabels) {
  struct Case {
    int width, line, padding, copyStart;
  };
  for (const Case& c : {Case{0, 72, 0, 53}, Case{100, 72, 12, 65}, Case{77, 72, 0, 53},
                        Case{40, 36, 0, 17}, Case{38, 34, 0, 16}, Case{37, 33, 0, -1}}) {
    EXPECT_EQ(previewLineWidth(c.width), c.line) << c.width;
    EXPECT_EQ(previewLeftPadding(c.width), c.padding) << c.width;
    const HandoffButtonBounds b = handoffButtonBounds(c.width);
    EXPECT_EQ(b.copyStart, c.copyStart) << c.width;
    if (c.copyStart >= 0) {
      EXPECT_EQ(b.saveEnd, c.copyStart + 17) << c.width;
    }
  }
  Model m = PlainModel(38, 10);
  ShowDocument(m, Document());
  EXPECT_EQ(ScreenLines(m.View())[0], "Handoff Preview [y Copy] [s Save]");
  Model empty = PlainModel(60, 10);
  ShowDocument(empty, "");
  EXPECT_EQ(ScreenLines(empty.View())[0], "No handoff content available.");
}

TEST(HandoffPreview, ScrollStaysInsideTheBodyAtHeights10And40) {
  for (int height : {10, 40}) {
    Model m = PlainModel(80, height);
    ShowDocument(m, Document());
    RenderRest(m);
    HandoffPreviewScreen& p = Preview(m);
    // The preview takes all rows but the last; the header and the footer take one each.
    const int rows = height - 3;
    ASSERT_EQ(p.handoffPreviewContentLines(), rows) << height;
    const int max = std::max(0, p.body().lineCount() - rows);
    EXPECT_EQ(p.handoffMaxScrollOffset(), max) << height;
    m.Update(Key("end"));
    EXPECT_EQ(p.ScrollOffset(), max) << height;
    m.Update(Wheel(term::MouseButton::kWheelDown));
    m.Update(Key("pgdown"));
    EXPECT_EQ(p.ScrollOffset(), max) << height;
    m.Update(Key("pgup"));
    EXPECT_EQ(p.ScrollOffset(), std::max(0, max - rows)) << height;
    m.Update(Key("home"));
    m.Update(Wheel(term::MouseButton::kWheelUp));
    m.Update(Key("up"));
    EXPECT_EQ(p.ScrollOffset(), 0) << height;
    EXPECT_EQ(p.HandoffSelectedDiff(), "") << height;
    // The last body line is on the last body row at the end.
    m.Update(Key("end"));
    const std::vector<std::string> lines = ScreenLines(m.View());
    EXPECT_EQ(lines[static_cast<size_t>(rows)], "      ☐ Write the todo docs") << height;
  }
}

TEST(HandoffPreview, DiffCursorWrapsAndHighlightsOnlyItsDiff) {
  Model m = PlainModel(80, 60);
  m.shared().profile = style::ColorProfile::kANSI256;
  ShowDocument(m, Document());
  HandoffPreviewScreen& p = Preview(m);
  m.Update(Key("["));
  EXPECT_EQ(p.HandoffSelectedDiff(), "lib/c.txt");
  m.Update(Key("]"));
  EXPECT_EQ(p.HandoffSelectedDiff(), "src/a.txt");
  m.Update(Key("]"));
  EXPECT_EQ(p.HandoffSelectedDiff(), "src/b.txt");
  // The whole document is on screen; src/b.txt's lines, only they, have the lighter background.
  const std::string view = m.View();
  int lighter = 0;
  for (std::string_view line : base::Split(view, "\n")) {
    if (line.find("\x1b[48;5;236m") != std::string_view::npos) {
      ++lighter;
      EXPECT_THAT(std::string(line), ::testing::AnyOf(HasSubstr("src/b.txt"), HasSubstr("@@")));
    }
  }
  EXPECT_EQ(lighter, 7);  // the hunk line and six diff lines
  EXPECT_THAT(view, HasSubstr("\x1b[48;5;235m"));
  m.Update(Key("]"));
  m.Update(Key("]"));
  EXPECT_EQ(p.HandoffSelectedDiff(), "src/a.txt");
  m.Update(Key("home"));
  EXPECT_EQ(p.HandoffSelectedDiff(), "");
}

TEST(HandoffPreview, FoldsOneAndAllAndSavesWithoutFoldedDiffs) {
  Model m = PlainModel(80, 20);
  ShowDocument(m, Document());
  RenderRest(m);
  HandoffPreviewScreen& p = Preview(m);
  const int expanded = p.body().lineCount();
  m.Update(Key("]"));
  m.Update(Key("enter"));
  RenderRest(m);
  EXPECT_EQ(p.body().collapsed().size(), 1U);
  EXPECT_LT(p.body().lineCount(), expanded);
  EXPECT_THAT(m.View(), HasSubstr("▶ src/a.txt"));
  EXPECT_THAT(p.handoffMarkdownForSave(), ::testing::Not(HasSubstr("src/a.txt")));
  EXPECT_THAT(p.handoffMarkdownForSave(), HasSubstr("#### src/b.txt\n\n```diff\n@@ -1 +1 @@"));
  EXPECT_THAT(p.handoffMarkdownForSave(), HasSubstr("- [ ] Write the todo docs"));
  m.Update(Key("d"));
  EXPECT_EQ(p.body().collapsed().size(), 3U);
  m.Update(Key("d"));
  RenderRest(m);
  EXPECT_TRUE(p.body().collapsed().empty());
  EXPECT_EQ(p.body().lineCount(), expanded);

  // A click on a heading folds that diff and puts the cursor on it.
  m.Update(Key("]"));
  m.Update(Key("]"));
  const int row = p.body().headingLine("src/b.txt") - p.ScrollOffset() + 1;
  term::MouseMsg click;
  click.button = term::MouseButton::kLeft;
  click.y = row;
  m.Update(click);
  EXPECT_EQ(p.HandoffSelectedDiff(), "src/b.txt");
  EXPECT_TRUE(p.body().collapsed().contains("src/b.txt"));
  click.y = row + 1;  // an ordinary line
  m.Update(click);
  EXPECT_EQ(p.body().collapsed().size(), 1U);
}

TEST(HandoffPreview, CopyAndSaveAskFirstWhileADiffIsFolded) {
  Model m = PlainModel(80, 20);
  ShowDocument(m, Document());
  HandoffPreviewScreen& p = Preview(m);
  m.Update(Key("]"));
  m.Update(Key("enter"));
  EXPECT_FALSE(m.Update(Key("y")));
  EXPECT_EQ(p.CollapsedDiffConfirmAction(), "copy");
  EXPECT_THAT(m.View(), HasSubstr("Warning: 1 diff context excluded — unrecoverable later."));
  m.Update(Key("q"));  // nothing while asking
  EXPECT_EQ(m.CurrentView(), ViewHandoffPreview);
  m.Update(Key("n"));
  EXPECT_EQ(p.CollapsedDiffConfirmAction(), "");
  m.Update(Key("s"));
  m.Update(Key("y"));
  EXPECT_TRUE(p.SavePromptOpen());
  EXPECT_THAT(m.View(), HasSubstr("Save as: handoff"));
  m.Update(Key("esc"));
  m.Update(Key("d"));  // all three folded
  m.Update(Key("y"));
  EXPECT_THAT(m.View(), HasSubstr("Warning: 3 diffs context excluded"));
}

TEST(HandoffPreview, SearchCountsAndHighlightsMatchesAcrossWrappedLines) {
  Model m = PlainModel(40, 20);
  // Wrapped at 34 cells: "todo" on the first and on the second line of one paragraph.
  ShowDocument(m, "# T\n\nA todo here, and the words go on until ToDO wraps, aaa.\n\nlast Todo");
  HandoffPreviewScreen& p = Preview(m);
  m.Update(Key("/"));
  for (const char* key : {"t", "o", "d", "o"}) {
    m.Update(Key(key));
  }
  EXPECT_THAT(m.View(), HasSubstr(" 3 matches"));
  EXPECT_EQ(p.MatchIndex(), -1);
  m.Update(Key("enter"));
  EXPECT_EQ(p.MatchIndex(), 0);
  EXPECT_THAT(m.View(), HasSubstr("1/3 matches"));
  const std::vector<SearchMatch> matches = p.SearchMatches();
  ASSERT_EQ(matches.size(), 3U);
  EXPECT_NE(matches[0].Line, matches[1].Line);
  EXPECT_EQ(matches[0], (SearchMatch{2, 2, 6}));
  // Without colour the highlights still show, in the fallback codes: the current one in cyan.
  const std::string view = m.View();
  EXPECT_THAT(view, HasSubstr("A \x1b[1;30;46mtodo\x1b[0m here"));
  EXPECT_THAT(view, HasSubstr("\x1b[1;30;43mToDO\x1b[0m"));
  m.Update(Key("enter"));
  m.Update(Key("enter"));
  m.Update(Key("enter"));
  EXPECT_EQ(p.MatchIndex(), 0);

  // Overlapping matches; typing resets the current match; "q" and "[" are typed.
  m.Update(Key("esc"));
  EXPECT_FALSE(p.SearchOpen());
  m.Update(Key("/"));
  m.Update(Key("a"));
  m.Update(Key("a"));
  EXPECT_THAT(m.View(), HasSubstr(" 2 matches"));  // "aaa" holds two
  m.Update(Key("q"));
  m.Update(Key("["));
  EXPECT_THAT(m.View(), HasSubstr("Search: aaq["));
  EXPECT_THAT(m.View(), HasSubstr("No matches"));
  m.Update(Key("enter"));
  EXPECT_EQ(p.MatchIndex(), -1);
  EXPECT_EQ(m.CurrentView(), ViewHandoffPreview);
}

TEST(HandoffPreview, MessagesAndFooterSitInTheColumnAboveTheLastRow) {
  Model m = PlainModel(100, 12);
  ShowDocument(m, Document());
  HandoffPreviewScreen& p = Preview(m);
  const std::string margin(12, ' ');
  std::vector<std::string> lines = ScreenLines(m.View());
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(p.handoffPreviewContentLines(), 12 - 3);
  EXPECT_EQ(lines[10],
            margin + "y copy  ·  s save  ·  [/] jump  ·  d diffs  ·  ↑/↓ line  ·  pgup/pgdn pa");
  EXPECT_EQ(lines[11], "");

  // An error and a notification take body rows, just above the footer, cut to the column.
  m.shared().ErrorMessage = "disk full " + std::string(60, 'x');
  m.shared().HandoffMsg = "Copied to clipboard";
  m.relayout();
  EXPECT_EQ(p.handoffPreviewContentLines(), 12 - 5);
  lines = ScreenLines(m.View());
  // The error style pads its line with one blank cell.
  EXPECT_EQ(lines[8], margin + "  ERROR: disk full " + std::string(72 - 19, 'x'));
  EXPECT_EQ(lines[9], margin + " Copied to clipboard");
  EXPECT_EQ(lines[10].substr(0, margin.size() + 6), margin + "y copy");

  // With the search prompt open, the messages sit between the body and its box.
  m.Update(Key("x"));  // dismisses the error
  m.Update(Key("/"));
  lines = ScreenLines(m.View());
  EXPECT_EQ(lines[6], margin + " Copied to clipboard");
  EXPECT_THAT(lines[8], HasSubstr("Search:"));
}

TEST(HandoffPreview, ABigDocumentShowsBeforeItIsRenderedAndStaysExact) {
  std::string document = "# Handoff\n\n## Changes\n\n";
  for (int i = 0; i < 60; ++i) {
    document += diffBlock("src/f" + std::to_string(i) + ".txt", 8);
  }
  document += "The very last paragraph names a needle.\n";
  Model whole = PlainModel(80, 12);
  ShowDocument(whole, document);
  RenderRest(whole);
  whole.Update(Key("end"));

  Model m = PlainModel(80, 12);
  ShowDocument(m, document);
  HandoffPreviewScreen& p = Preview(m);
  EXPECT_FALSE(p.body().complete());
  EXPECT_LT(p.body().lineCount(), whole.handoffPreview().body().lineCount() / 4);
  // The end is the true end, and the last line sits on the last body row.
  m.Update(Key("end"));
  EXPECT_EQ(p.ScrollOffset(), whole.handoffPreview().ScrollOffset());
  EXPECT_EQ(m.View(), whole.View());

  // Moving the diff cursor backward from none goes to the last diff, wherever it is.
  Model back = PlainModel(80, 12);
  ShowDocument(back, document);
  back.Update(Key("["));
  EXPECT_EQ(back.handoffPreview().HandoffSelectedDiff(), "src/f59.txt");
  EXPECT_THAT(back.View(), HasSubstr("▼ src/f59.txt"));

  // The search covers the whole document.
  Model search = PlainModel(80, 12);
  ShowDocument(search, document);
  search.Update(Key("/"));
  for (const char* key : {"n", "e", "e", "d", "l", "e"}) {
    search.Update(Key(key));
  }
  search.Update(Key("enter"));
  EXPECT_THAT(search.View(), HasSubstr("1/1 match"));
  EXPECT_THAT(search.View(), HasSubstr("last paragraph names a"));
}

TEST(HandoffPreview, ASummaryBulletNamingAPathIsNoDiffHeading) {
  Model m = PlainModel(80, 40);
  for (style::ColorProfile profile : {style::ColorProfile::kANSI16, style::ColorProfile::kANSI256,
                                      style::ColorProfile::kTrueColor}) {
    m.shared().profile = profile;
    ShowDocument(m, "# Handoff\n\n## Summary\n\n- src/b.txt\n- src/a.txt\n\n## Changes\n\n" +
                        diffBlock("src/a.txt", 2) + diffBlock("src/b.txt", 2));
    HandoffPreviewScreen& p = Preview(m);
    m.Update(Key("]"));
    ASSERT_EQ(p.HandoffSelectedDiff(), "src/a.txt");
    // The highlight starts at the diff's own heading, in every colour profile; the bullet that
    // names the same path keeps its look.
    const std::vector<std::string> lines = ScreenLines(m.View());
    int lighter = 0;
    for (const std::string& line : lines) {
      const bool bullet = style::Strip(line).find("• src/a.txt") != std::string::npos;
      if (line.find("\x1b[48;5;236m") != std::string::npos) {
        EXPECT_FALSE(bullet);
        ++lighter;
      }
    }
    EXPECT_EQ(lighter, 3) << static_cast<int>(profile);  // the hunk and two diff lines
    // A click on the bullet's row folds nothing.
    for (size_t row = 0; row < lines.size(); ++row) {
      if (style::Strip(lines[row]).find("• src/a.txt") != std::string::npos) {
        term::MouseMsg click;
        click.button = term::MouseButton::kLeft;
        click.y = static_cast<int>(row);
        m.Update(click);
      }
    }
    EXPECT_TRUE(p.body().collapsed().empty());
  }
}

class HandoffSave : public ModelFixture {};

TEST_F(HandoffSave, WritesOnceUnderTheHandoffDirectoryAndRefusesBadNames) {
  Model m = MakeModel(80, 20);
  ShowDocument(m, Document());
  HandoffPreviewScreen& p = Preview(m);
  m.Update(Key("]"));
  m.Update(Key("enter"));  // src/a.txt folded
  const std::string wanted = p.handoffMarkdownForSave();
  m.Update(Key("s"));
  m.Update(Key("y"));
  for (int i = 0; i < 7; ++i) {
    m.Update(Key("backspace"));
  }
  for (const char* key : {"n", "o", "t", "e", "s"}) {
    m.Update(Key(key));
  }
  RunThrough(m, m.Update(Key("enter")));
  const std::string path = repo_.root() + "/.tavrin/handoffs/notes.md";
  EXPECT_EQ(m.shared().HandoffMsg, "Saved to " + path);
  EXPECT_FALSE(p.SavePromptOpen());
  EXPECT_EQ(platform::ReadFile(path).value(), wanted);
  EXPECT_THAT(wanted, ::testing::Not(HasSubstr("src/a.txt")));

  struct Case {
    std::string name;
    std::string error;
  };
  for (const Case& c : {Case{"notes", "Handoff file already exists: notes.md"},
                        Case{"   ", "Filename cannot be empty"},
                        Case{"../x", "Invalid filename: path separators or '..' not allowed"},
                        Case{"a/b", "Invalid filename: path separators or '..' not allowed"},
                        Case{"a\\b", "Invalid filename: path separators or '..' not allowed"},
                        Case{"x..y", "Invalid filename: path separators or '..' not allowed"}}) {
    m.Update(Key("s"));
    m.Update(Key("y"));
    for (int i = 0; i < 7; ++i) {
      m.Update(Key("backspace"));
    }
    for (char ch : c.name) {
      m.Update(Key(std::string(1, ch)));
    }
    EXPECT_FALSE(m.Update(Key("enter"))) << c.name;
    EXPECT_EQ(m.shared().ErrorMessage, c.error) << c.name;
    EXPECT_FALSE(p.SavePromptOpen()) << c.name;
    m.Update(Key("x"));  // dismisses the error
  }
  EXPECT_EQ(platform::ReadFile(path).value(), wanted);
}

}  // namespace
}  // namespace tui
