/*
 * Checks WordWrap by its results alone: exact lines for plain and for styled text, then a bound on
 * line width over a sweep of widths. The expected strings include the escape bytes, so a missing
 * or doubled reset fails as surely as a wrong break.
 */
#include "style/wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_width.h"

namespace style {
namespace {

using Lines = std::vector<std::string>;

// Spaces count only when the next word fits: in "a  b   c" at width 6, "a  b" takes 4 cells, but
// three more spaces and "c" would make 8, so those spaces go.
TEST(WordWrap, FillsLinesGreedilyAtSpaces) {
  const struct {
    const char* name;
    std::string line;
    int width;
    Lines want;
  } cases[] = {
      {"fits", "alpha beta", 10, {"alpha beta"}},
      {"break drops the space", "alpha beta gamma", 11, {"alpha beta", "gamma"}},
      {"inner runs of spaces kept", "a  b   c", 6, {"a  b", "c"}},
      {"leading spaces kept when they fit", "  key desc more", 10, {"  key desc", "more"}},
      {"trailing spaces cut to the width", "abc def      ", 8, {"abc def "}},
      {"long word split", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"long word starts a new line", "ab cdefghij", 4, {"ab", "cdef", "ghij"}},
      {"wide characters by cells", "\u4e2d\u6587\u4e2d\u6587", 5, {"\u4e2d\u6587", "\u4e2d\u6587"}},
      {"wide character wider than the line", "\u4e2da", 1, {"\u4e2d", "a"}},
      {"width below 1 counts as 1", "ab", 0, {"a", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordWrap(c.line, c.width), c.want) << c.name;
  }
}

TEST(WordWrap, StyleOpenAtABreakIsResetAndReopened) {
  const std::string bold = "\x1b[1m";
  const std::string reset = "\x1b[0m";
  EXPECT_EQ(WordWrap(bold + "alpha beta" + reset + " gamma", 6),
            (Lines{bold + "alpha" + reset, bold + "beta" + reset, "gamma"}));
  // Only a break adds a reset, so the last line ends with its style still open.
  EXPECT_EQ(WordWrap(bold + "abcdef", 3), (Lines{bold + "abc" + reset, bold + "def"}));
  // A colour set among the spaces at a break still applies to the next word.
  EXPECT_EQ(WordWrap("ab \x1b[31mcd", 2), (Lines{"ab\x1b[31m" + reset, "\x1b[31mcd"}));
}

TEST(WordWrap, NoLineIsWiderThanTheWidth) {
  const std::string text =
      "The \x1b[1mquick\x1b[0m brown \u4e2d\u6587\u4e2d\u6587 fox-jumps-over-the-lazy-dog e\u0301";
  for (int width = 1; width <= 30; ++width) {
    for (const std::string& line : WordWrap(text, width)) {
      // The bound is 2 at width 1, because a two-cell character cannot be split and gets its own
      // line.
      EXPECT_LE(base::DisplayWidth(line), std::max(width, 2)) << width << ": " << line;
    }
  }
}

}  // namespace
}  // namespace style
