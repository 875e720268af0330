/*
 * Compares the text helpers' results for literal inputs with the exact expected strings or counts,
 * so that a change in quoting, escaping or fence counting shows up as a mismatch.
 */
#include "handoff/markdown_text.h"

#include <gtest/gtest.h>

namespace handoff {
namespace {

TEST(InlineCode, FencesLongerThanAnyBackquoteRunInside) {
  EXPECT_EQ(InlineCode("src/a.go"), "`src/a.go`");
  EXPECT_EQ(InlineCode("a`b"), "``a`b``");
  // The longest inner run is two, so the fence is three; the backquote at the end brings the
  // padding on both sides.
  EXPECT_EQ(InlineCode("a``b`"), "``` a``b` ```");
}

TEST(PrintablePath, QuotesOnlyNamesWithControlCharacters) {
  // Quotes and non-ASCII letters without a control character leave the path as it is.
  EXPECT_EQ(PrintablePath("dir/naïve \"x\".txt"), "dir/naïve \"x\".txt");
  EXPECT_EQ(PrintablePath("a\nb\t\"c\\\x01"), "\"a\\nb\\t\\\"c\\\\\\001\"");
}

TEST(EscapeBlockStarts, NeutralisesLinesThatWouldReshapeTheDocument) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"## Stop", "## Stop"},  // the first line follows "Progress: " and cannot start a block
      {"done\n## Stop\n  #### src/a.go", "done\n\\## Stop\n  \\#### src/a.go"},
      {"x\n```\ncode\n~~~python", "x\n\\```\ncode\n\\~~~python"},
      {"x\n---\n===\n-\n- item\n* item\n> quote", "x\n\\---\n\\===\n\\-\n- item\n* item\n> quote"},
      {"x\n<!-- open\n<pre>\n<script src=a>\n<b>bold</b>\n<https://a.b>",
       "x\n\\<!-- open\n\\<pre>\n\\<script src=a>\n<b>bold</b>\n<https://a.b>"},
      {"x\n\n  \nplain #tag", "x\n\n  \nplain #tag"},
  };
  for (const auto& c : cases) {
    // The input is streamed because the loop would otherwise not tell which case failed.
    EXPECT_EQ(EscapeBlockStarts(c.text), c.escaped) << c.text;
  }
}

TEST(FenceCloserLength, OnlyBlanksAndThreeOrMoreBackquotes) {
  EXPECT_EQ(FenceCloserLength(" ```"), 3u);
  EXPECT_EQ(FenceCloserLength("      `````  \r"), 5u);
  EXPECT_EQ(FenceCloserLength(" ```diff"), 0u);
  // The diff marker is not a blank, so an added line of backquotes cannot close the fence.
  EXPECT_EQ(FenceCloserLength("+```"), 0u);
  EXPECT_EQ(FenceCloserLength(" ``"), 0u);
  EXPECT_EQ(FenceCloserLength(""), 0u);
}

}  // namespace
}  // namespace handoff
