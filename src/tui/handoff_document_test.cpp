#include "tui/handoff_document.h"

#include <gtest/gtest.h>

#include <string>

#include "base/strings.h"

namespace tui {
namespace {

std::string diffBlock(const std::string& path, int lines) {
  std::string out = "#### " + path + "\n\n```diff\n";
  for (int i = 0; i < lines; ++i) {
    out += "+line " + std::to_string(i) + "\n";
  }
  return out + "```\n";
}

TEST(NormalizeLegacyDiffFences, SplitsACombinedBlockPerFile) {
  EXPECT_EQ(normalizeLegacyDiffFences(
                "## Diff\r\n\r\n```diff\nsrc/a.txt\n+x\n-y\n\nlib/b.txt\n+z\n```\nend"),
            "## Diff\n\n#### src/a.txt\n\n```diff\n+x\n-y\n```\n\n#### lib/b.txt\n\n```diff\n+z\n"
            "```\n\nend");
  // The paths are found in a legacy block too, without the caller normalizing it first.
  EXPECT_EQ(handoffDiffPaths("```diff\nsrc/a.txt\n+x\nlib/b.txt\n+z\n```"),
            (std::vector<std::string>{"src/a.txt", "lib/b.txt"}));
  // Lines before any file name form a block without a heading; an empty block stays a fence.
  EXPECT_EQ(normalizeLegacyDiffFences("```diff\n+a\n```"), "```diff\n+a\n```\n");
  EXPECT_EQ(normalizeLegacyDiffFences("```diff\n\n```"), "```diff\n```");
}

TEST(NormalizeLegacyDiffFences, LeavesAnUnclosedBlockAsItIs) {
  // The second diff fence does not close the first, so the first block runs to the end and nothing
  // may be rewritten.
  const std::string text = "intro\n```diff\nsrc/a.txt\n+x\n#### b\n\n```diff\n+y";
  EXPECT_EQ(normalizeLegacyDiffFences(text), text);
}

TEST(FormatHandoffMarkdown, CutsLongDiffsOnScreenOnlyAndCollapses) {
  const std::string doc = "# H\n\n" + diffBlock("a.txt", 150) + "\n" + diffBlock("b.txt", 2) +
                          "\n" + diffBlock("c.txt", 1) + "\ntail";
  const HandoffFormat screen{100, false, true, true};
  const std::string shown = formatHandoffMarkdown(doc, {"b.txt"}, screen);
  EXPECT_NE(shown.find("+line 99\n... (truncated, 50 more lines)\n```"), std::string::npos);
  EXPECT_EQ(shown.find("+line 100"), std::string::npos);
  EXPECT_NE(shown.find("#### ▼ a.txt\n\n```diff\n+line 0"), std::string::npos);
  EXPECT_NE(
      shown.find("#### ▶ b.txt\n\n_Diff collapsed. Click heading to expand._\n\n\n#### ▼ c.txt"),
      std::string::npos);
  // A limit equal to the line count must not cut or add a note, just like 0.
  for (int limit : {150, 0}) {
    const std::string whole = formatHandoffMarkdown(doc, {}, {limit, false, true, true});
    EXPECT_NE(whole.find("+line 149\n```"), std::string::npos) << limit;
    EXPECT_EQ(whole.find("truncated"), std::string::npos) << limit;
  }

  const std::string saved = formatHandoffMarkdown(doc, {"b.txt"}, {0, true, false, false});
  // Every block written back ends in one empty line of its own, before the lines that followed.
  EXPECT_EQ(saved,
            "# H\n\n" + diffBlock("a.txt", 150) + "\n\n\n" + diffBlock("c.txt", 1) + "\n\ntail");
}

TEST(FormatHandoffMarkdown, AnOrdinaryLevelFourHeadingIsNoDiff) {
  const std::string doc = "#### Notes\n\ntext\n\n#### open\n\n```diff\n+x";
  EXPECT_EQ(handoffDiffPaths(doc), std::vector<std::string>{"open"});
  // The unclosed "open" block is listed as a path, yet naming it as collapsed folds nothing.
  EXPECT_EQ(formatHandoffMarkdown(doc, {"Notes", "open"}, {0, true, true, true}), doc);
}

TEST(TransformTodoListSection, GivesEveryItemAParagraph) {
  // Blank lines go between neighbouring items only, a continuation line stays with its item, and
  // the checkbox after "## Changes" is outside the section.
  EXPECT_EQ(
      transformTodoListSection("## Todo List\n\n\n**Open**\n- [ ] Write docs\n  more\n"
                               "- [ ] Two\n**Completed**\n- [x] Ship it\n## Changes\n- [ ] x"),
      "## Todo List\n\n**Open**\nOPEN_CHKWrite docs\n  more\n\nOPEN_CHKTwo\n**Completed**\n"
      "DONE_CHKShip it\n## Changes\n- [ ] x");
}

TEST(ReplaceHandoffTodoListSection, ReplacesInsertsAndRemoves) {
  EXPECT_EQ(
      replaceHandoffTodoListSection("# H\n## Todo List\nold\n## Changes\nc", "## Todo List\nnew"),
      "# H\n\n## Todo List\nnew\n\n## Changes\nc");
  EXPECT_EQ(replaceHandoffTodoListSection("# H\n\n## Changes\nc", "## Todo List\nnew"),
            "# H\n\n## Todo List\nnew\n\n## Changes\nc");
  EXPECT_EQ(replaceHandoffTodoListSection("# H\n## Todo List\nold\n## Changes", " "),
            "# H\n## Changes");
  EXPECT_EQ(replaceHandoffTodoListSection("# H", ""), "# H");
  // A section as the generator writes it leaves the document it came from unchanged.
  const std::string generated = "## S\n\n## Todo List\n\n**Open**\n\n- [ ] a\n\n## Changes\n";
  // The screen's ReplaceTodoSection compares old and new text to skip work, which needs this exact
  // round trip.
  EXPECT_EQ(replaceHandoffTodoListSection(generated, "## Todo List\n\n**Open**\n\n- [ ] a\n\n"),
            generated);
}

}  // namespace
}  // namespace tui
