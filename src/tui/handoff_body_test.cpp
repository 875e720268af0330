#include "tui/handoff_body.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "style/ansi.h"
#include "tui/handoff_render.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {
namespace {

const char* const kDocument =
    "# Handoff\n"
    "\n"
    "## Changes\n"
    "\n"
    "#### src/a.txt\n"
    "\n"
    "```diff\n"
    "+x\n"
    "```\n"
    "\n"
    "#### lib/b.txt\n"
    "\n"
    "```diff\n"
    "-y\n"
    "```\n"
    "\n"
    "## Todo List\n"
    "\n"
    "**Open**\n"
    "\n"
    "- [ ] Write docs\n"
    "- [ ] Two\n"
    "\n"
    "**Completed**\n"
    "\n"
    "- [x] Ship it\n";

std::vector<std::string> plainLines(HandoffBody& body, int width) {
  // The style comes first, since a change of it marks every block stale; a repeated call at the
  // same width re-renders only what a fold marked.
  body.SetStyle(width, style::ColorProfile::kANSI256);
  body.RenderAll();
  std::vector<std::string> lines;
  for (int i = 0; i < body.lineCount(); ++i) {
    lines.push_back(style::Strip(body.line(i)));
  }
  return lines;
}

TEST(HandoffBody, RendersDiffsFramedAndTodosAsLines) {
  HandoffBody body;
  body.SetDocument(kDocument);
  EXPECT_EQ(plainLines(body, 20),
            (std::vector<std::string>{"▌ Handoff",        "",
                                      "▌ Changes",        "",
                                      "▼ src/a.txt",      "",
                                      "╭─ code ─",        "+x                ",
                                      "╰────────",        "",
                                      "▼ lib/b.txt",      "",
                                      "╭─ code ─",        "-y                ",
                                      "╰────────",        "",
                                      "▌ Todo List",      "",
                                      "  Open",           "",
                                      "    ☐ Write docs", "",
                                      "    ☐ Two",        "",
                                      "  Completed",      "",
                                      "    ☑ Ship it"}));
  EXPECT_EQ(body.headingLine("lib/b.txt"), 10);
  EXPECT_EQ(body.headingAt(10), "lib/b.txt");
  EXPECT_EQ(body.headingAt(11), "");
  // The code background is the 256-colour entry the cursor highlight swaps.
  EXPECT_NE(body.line(7).find("\x1b[48;5;235m"), std::string::npos);
}

TEST(HandoffBody, FoldsOneOrAllAndSavesWithoutTheCollapsed) {
  HandoffBody body;
  body.SetDocument(kDocument);
  // Folding before anything is rendered takes effect at the first rendering.
  body.Toggle("src/a.txt");
  std::vector<std::string> lines = plainLines(body, 50);
  EXPECT_EQ(lines[4], "▶ src/a.txt");
  EXPECT_EQ(lines[6], "Diff collapsed. Click heading to expand.");
  // The collapsed diff takes four lines, 4 to 7: heading, empty line, hint, empty line.
  EXPECT_EQ(lines[8], "▼ lib/b.txt");
  std::string saved = body.markdownForSave();
  EXPECT_EQ(saved.find("src/a.txt"), std::string::npos);
  EXPECT_NE(saved.find("#### lib/b.txt\n\n```diff\n-y\n```"), std::string::npos);
  EXPECT_NE(saved.find("- [ ] Write docs\n- [ ] Two"), std::string::npos);

  body.ToggleAll();  // some collapsed: all collapse
  EXPECT_EQ(body.collapsed().size(), 2U);
  EXPECT_EQ(body.markdownForSave().find("```"), std::string::npos);
  body.ToggleAll();  // all collapsed: all expand
  EXPECT_TRUE(body.collapsed().empty());
  EXPECT_EQ(plainLines(body, 50)[4], "▼ src/a.txt");

  body.Toggle("lib/b.txt");
  // The same text counts as a new document, so its folds are gone.
  body.SetDocument(kDocument);
  EXPECT_TRUE(body.collapsed().empty());
}

TEST(HandoffBody, CutsDiffsToTheLineLimitOnScreen) {
  HandoffBody body;
  body.SetLineLimit(1);
  body.SetDocument("#### a\n\n```diff\n+1\n+2\n+3\n```\n");
  const std::vector<std::string> lines = plainLines(body, 40);
  EXPECT_EQ(lines[4], "... (truncated, 2 more lines)         ");
  EXPECT_NE(body.markdownForSave().find("+1\n+2\n+3"), std::string::npos);
}

TEST(HandoffBody, ShowsTheWholeDisplayMarkdownWhenAnyPieceFailsToRender) {
  // The summary nests too deep for the renderer; the diff and the todo section would render.
  const std::string deep = std::string(100, '>') + " deep";
  const std::string document = "# Handoff\n\n" + deep +
                               "\n\n#### src/a.txt\n\n```diff\n+x\n```\n\n## Todo List\n\n"
                               "- [ ] Write docs\n";
  // Proves that the summary alone is refused; without that the fallback would not be what is
  // tested below.
  EXPECT_FALSE(renderHandoffLines(deep, 20, style::ColorProfile::kANSI256, true).has_value());
  HandoffBody body;
  body.SetLineLimit(100);
  body.SetDocument(document);
  const std::vector<std::string> want = {
      "# Handoff", "", std::string(20, '>'), "", "#### ▼ src/a.txt",  "", "```diff", "+x", "```",
      "",          "", "## Todo List",       "", "OPEN_CHKWrite docs"};
  EXPECT_EQ(plainLines(body, 20), want);
  // Exactly the display Markdown's lines, however the body renders its pieces.
  EXPECT_EQ(want,
            clampPreviewLines(splitRenderedLines(transformTodoListSection(
                                  formatHandoffMarkdown(document, {}, {100, false, true, true}))),
                              20));
  // The diff keeps its place as a cursor stop and still folds.
  EXPECT_EQ(body.headingLine("src/a.txt"), 4);
  body.Toggle("src/a.txt");
  EXPECT_EQ(plainLines(body, 20)[4], "#### ▶ src/a.txt");
  // The hint keeps its Markdown underscores, since nothing is rendered.
  EXPECT_EQ(plainLines(body, 20)[6],
            std::string("_Diff collapsed. Click heading to expand._").substr(0, 20));
}

TEST(HandoffBody, RendersOnlyThePiecesAskedForUntilTheRestIsWanted) {
  std::string document = "# Handoff\n\n";
  for (int i = 0; i < 30; ++i) {
    document += "#### f" + std::to_string(i) + "\n\n```diff\n+a\n+b\n+c\n```\n\n";
  }
  HandoffBody whole;
  whole.SetDocument(document);
  const std::vector<std::string> all = plainLines(whole, 40);

  HandoffBody body;
  body.SetDocument(document);
  body.SetStyle(40, style::ColorProfile::kANSI256);
  body.RenderLines(12);
  EXPECT_FALSE(body.complete());
  EXPECT_GE(body.lineCount(), 12);
  // Whole pieces are rendered, so the count may pass 12; staying below 40 shows that it stopped
  // early.
  EXPECT_LT(body.lineCount(), 40);
  // f29 is in the document but beyond the prefix, which reads as -1 too.
  EXPECT_EQ(body.headingLine("f29"), -1);
  body.RenderThrough("f29");
  EXPECT_EQ(body.headingLine("f29"), whole.headingLine("f29"));
  body.RenderAll();
  EXPECT_TRUE(body.complete());
  for (int i = 0; i < body.lineCount(); ++i) {
    EXPECT_EQ(style::Strip(body.line(i)), all[static_cast<size_t>(i)]) << i;
  }
  // A fold inside the rendered part renders that diff alone again; the lines after it follow.
  body.Toggle("f3");
  // The prefix now ends before f3, though the blocks after it keep their lines.
  EXPECT_FALSE(body.complete());
  while (body.RenderSome(std::chrono::milliseconds(1))) {
  }
  whole.Toggle("f3");
  EXPECT_EQ(body.lineCount(), static_cast<int>(plainLines(whole, 40).size()));
}

TEST(StyleTodoListRendered, RestylesHeadingsAndItems) {
  const style::ColorProfile c = style::ColorProfile::kANSI256;
  // "x" and the marker under Other lie outside the section and stay as they are; the continuation
  // line "more" takes the style of the done item above it.
  EXPECT_EQ(
      styleTodoListRendered("x\n▌ Todo List\nOPEN_CHK a\nDONE_CHK b\n  more\n▌ Other\nDONE_CHK", c),
      "x\n" + todoListHeadingStyle.Render("▌ Todo List", c) + "\n    " +
          todoOpenCheckStyle.Render("☐", c) + " a\n    " + todoDoneCheckStyle.Render("☑", c) + " " +
          todoDoneTextStyle.Render("b", c) + "\n      " + todoDoneTextStyle.Render("more", c) +
          "\n▌ Other\nDONE_CHK");
}

}  // namespace
}  // namespace tui
