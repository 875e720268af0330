/*
 * Renders short Markdown texts and compares the output whole, so a changed blank, escape sequence
 * or line break fails a test. Layout goes through Lines, which leaves colour off unless asked;
 * styling is compared as raw sequences in the order Sgr writes them. The expected colour numbers
 * are those of DarkStyleSheet, so a new entry there needs a new expectation here.
 */
#include "markdown/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "markdown/sgr.h"

namespace markdown {
namespace {

std::vector<std::string> Lines(std::string_view markdown, int width, bool colour = false) {
  Options options;
  options.width = width;
  options.colour = colour;
  const base::Result<std::string> rendered = Render(markdown, options);
  // EXPECT, since ASSERT returns without a value and cannot compile in a function that returns
  // one; a failed render goes on as an empty text.
  EXPECT_TRUE(rendered.has_value()) << rendered.error().message();
  std::vector<std::string> lines;
  const std::string text = rendered.has_value() ? *rendered : std::string();
  for (std::string_view line : base::Split(text, "\n")) {
    lines.emplace_back(line);
  }
  return lines;
}

struct LayoutCase {
  const char* name;
  const char* markdown;
  int width;
  std::vector<std::string> lines;
};

// Layout without colour: what each element looks like, where lines break.
TEST(Render, LaysOutEachElement) {
  // Several widths sit on an edge. At 8 cells "abcd 漢字" would need 4 + 1 + 4 = 9 and breaks, while
  // "漢字 xyz" is exactly 8. The quote at 6 has 4 cells left after "│ ", so "quoted" is split into
  // "quot" and "ed".
  const std::vector<LayoutCase> cases = {
      {"headings",
       "# One\n## Two\n### Three\n#### Four\n##### Five\n###### Six\n",
       40,
       {"# One", "", "## Two", "", "### Three", "", "#### Four", "", "##### Five", "",
        "###### Six"}},
      {"paragraph wraps by cells, a wide word moves whole",
       "abcd 漢字 xyz",
       8,
       {"abcd", "漢字 xyz"}},
      {"hard break", "one  \ntwo", 20, {"one", "two"}},
      {"nested lists",
       "- a\n  - b\n    1. c\n    2. d\n- e\n",
       20,
       {"• a", "  • b", "    1. c", "    2. d", "• e"}},
      {"wrapped item keeps its indent", "- aaa bbb ccc\n", 9, {"• aaa bbb", "  ccc"}},
      {"task list", "- [x] done\n- [ ] open\n", 20, {"• [✓] done", "• [ ] open"}},
      {"table aligned",
       "| a | bb |\n|:-|-:|\n| ccc | d |\n",
       20,
       {"a   │ bb", "────┼───", "ccc │  d"}},
      {"table narrowed with a marker",
       "| name | note |\n|-|-|\n| abcdefgh | ij |\n",
       10,
       {"na… │ note", "────┼─────", "ab… │ ij  "}},
      {"block quote and rule",
       "> quoted text\n\n---\n",
       6,
       {"│ quot", "│ ed", "│ text", "", "──────"}},
      {"code in a longer fence keeps the inner fence",
       "````\n```\ninside\n```\n````\n",
       8,
       {"```     ", "inside  ", "```     "}},
      {"inline elements",
       "A *b* **c** `d` ~~e~~ [f](http://x) <https://y.z>",
       40,
       {"A b c d e f http://x https://y.z"}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(Lines(c.markdown, c.width), c.lines) << c.name;
  }
}

TEST(Render, StylesHeadingsAndDiffLinesFromTheSheet) {
  Options options;
  options.width = 12;
  options.sheet.headings[0].prefix = "▌ ";
  options.sheet.code_block.block.before = "\n╭─ code ─\n";
  options.sheet.code_block.block.after = "\n╰────────\n";
  const base::Result<std::string> rendered =
      Render("# Title\n\n```diff\n@@ -1 +1 @@\n-old\n+new\n ctx\n```\n", options);
  ASSERT_TRUE(rendered.has_value());
  // The newlines around the frame texts leave no empty lines here. Code lines are padded to the 12
  // cells: "@@ -1 +1 @@" is 11 wide and gets one blank.
  EXPECT_EQ(*rendered,
            "\x1b[1m\x1b[38;5;228m▌ Title\x1b[0m\n"
            "\n"
            "╭─ code ─\n"
            "\x1b[38;5;141m\x1b[48;5;236m@@ -1 +1 @@ \x1b[0m\n"
            "\x1b[38;5;203m\x1b[48;5;236m-old        \x1b[0m\n"
            "\x1b[38;5;114m\x1b[48;5;236m+new        \x1b[0m\n"
            "\x1b[38;5;252m\x1b[48;5;236m ctx        \x1b[0m\n"
            "╰────────");
}

// At 7 cells "bold words" breaks and "words x" just fits. The reset ending each line clears
// everything, so the next repeats colour and bold; the one ending bold also clears 252, which is
// opened again before " x".
TEST(Render, KeepsAStyleAcrossAWrapAndReopensTheOuterOne) {
  EXPECT_EQ(Lines("**bold words** x", 7, true),
            (std::vector<std::string>{"\x1b[38;5;252m\x1b[1mbold\x1b[0m",
                                      "\x1b[38;5;252m\x1b[1mwords\x1b[0m\x1b[38;5;252m x\x1b[0m"}));
}

TEST(Render, TwentyFourBitColoursComeOutInThe256Palette) {
  TextStyle code;
  code.background = Colour::Hex("#1F2430");
  code.foreground = Colour::Index(75);
  EXPECT_EQ(Sgr(code, true), "\x1b[38;5;75m\x1b[48;5;235m");
  EXPECT_EQ(Sgr(code, false), "");
}

TEST(Render, RefusesADocumentNestedTooDeep) {
  // 69 quotes must fail and 59 pass; the distance of five leaves room for other nesting that
  // depth_ counts.
  const std::string quotes(kMaxNesting + 5, '>');
  const base::Result<std::string> rendered = Render(quotes + " deep\n", Options{});
  ASSERT_FALSE(rendered.has_value());
  EXPECT_NE(rendered.error().message().find("nested deeper"), std::string::npos);
  EXPECT_TRUE(Render(std::string(kMaxNesting - 5, '>') + " fine\n", Options{}).has_value());
}

}  // namespace
}  // namespace markdown
