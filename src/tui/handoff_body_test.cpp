#include "tui/handoff_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "style/ansi.h"
#include "tui/handoff_render.h"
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
  body.Refresh(width, style::ColorProfile::kANSI256);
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
  body.Toggle("src/a.txt");
  std::vector<std::string> lines = plainLines(body, 50);
  EXPECT_EQ(lines[4], "▶ src/a.txt");
  EXPECT_EQ(lines[6], "Diff collapsed. Click heading to expand.");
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

TEST(RenderHandoffLines, FallsBackToTheMarkdownWhenRenderingFails) {
  const std::string deep = std::string(100, '>') + " deep";
  EXPECT_EQ(renderHandoffLines("# Title\n" + deep, 12, style::ColorProfile::kANSI256, true),
            (std::vector<std::string>{"# Title", ">>>>>>>>>>>>"}));
}

TEST(StyleTodoListRendered, RestylesHeadingsAndItems) {
  const style::ColorProfile c = style::ColorProfile::kANSI256;
  EXPECT_EQ(
      styleTodoListRendered("x\n▌ Todo List\nOPEN_CHK a\nDONE_CHK b\n  more\n▌ Other\nDONE_CHK", c),
      "x\n" + todoListHeadingStyle.Render("▌ Todo List", c) + "\n    " +
          todoOpenCheckStyle.Render("☐", c) + " a\n    " + todoDoneCheckStyle.Render("☑", c) + " " +
          todoDoneTextStyle.Render("b", c) + "\n      " + todoDoneTextStyle.Render("more", c) +
          "\n▌ Other\nDONE_CHK");
}

}  // namespace
}  // namespace tui
