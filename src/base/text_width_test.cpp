/*
 * Checks terminal width measuring, cutting and cluster stepping against tables of small named
 * texts, with the name printed when a case fails. Cuts are measured again with DisplayWidth, so
 * the two functions must agree on the width of a cluster. Boundary steps run forward and backward
 * over the same text and must yield the same list. Expected widths count cells, while expected
 * boundaries count UTF-8 bytes.
 */
#include "base/text_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace base {
namespace {

// Invalid UTF-8 costs one cell per byte: "ab\xe4\xb8" is two letters and two bytes of an
// unfinished character, so 4. Some literals are split because a \x escape takes in every hex digit
// after it: "\x1b" followed directly by "7ab" would be read as one number.
TEST(TextWidth, DisplayWidthCountsCellsByCluster) {
  const struct {
    const char* name;
    std::string text;
    int width;
  } cases[] = {
      {"empty", "", 0},
      {"ascii", "hello, world", 12},
      {"cjk", "\u4e2d\u6587", 4},
      {"fullwidth latin", "\uff21b", 3},
      {"combining acute", "e\u0301te\u0301", 3},
      {"stacked combining marks", "a\u0301\u0308\u0323", 1},
      {"hangul jamo cluster", "\u1100\u1161\u11a8", 2},
      {"zero width space", "a\u200bb", 2},
      {"emoji", "\U0001F600!", 3},
      {"emoji presentation selector", "\u2764\ufe0f", 2},
      {"keycap", "1\ufe0f\u20e3", 2},
      {"skin tone modifier", "\U0001F44D\U0001F3FD", 2},
      {"zwj family", "\U0001F468\u200d\U0001F469\u200d\U0001F467\u200d\U0001F466", 2},
      {"flag", "\U0001F1EB\U0001F1F7", 2},
      {"two flags", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 4},
      {"sgr", "\x1b[1;38;2;255;51;51mred\x1b[0m", 3},
      {"csi with intermediate", "a\x1b[2 qb", 2},
      {"osc with bel", "\x1b]8;;https://example.com\x07link\x1b]8;;\x07", 4},
      {"osc with st", "\x1b]0;title\x1b\\x", 1},
      {"two byte escape",
       "\x1b"
       "7ab\x1b"
       "8",
       2},
      {"escape between wide chars", "\u4e2d\x1b[31m\u6587", 4},
      {"unterminated csi", "ab\x1b[38;5", 2},
      {"unterminated osc", "ab\x1b]0;never ends", 2},
      {"lone escape at end", "ab\x1b", 2},
      {"escape before utf8", "\x1b\u4e2d", 2},
      {"invalid lead byte",
       "a\xff"
       "b",
       3},
      {"stray continuation bytes", "\x80\x80", 2},
      {"truncated sequence", "ab\xe4\xb8", 4},
      {"encoded surrogate", "\xed\xa0\x80", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayWidth(c.text), c.width) << c.name;
  }
}

TEST(TextWidth, CutToWidthKeepsWholeClustersThatFit) {
  const struct {
    const char* name;
    std::string text;
    int max_cells;
    std::string want;
  } cases[] = {
      {"ascii shorter", "abc", 5, "abc"},
      {"ascii exact", "abc", 3, "abc"},
      {"ascii cut", "abcdef", 4, "abcd"},
      {"zero cells", "abc", 0, ""},
      {"negative cells", "abc", -3, ""},
      {"empty text", "", 3, ""},
      {"wide char not split", "a\u4e2d\u6587", 2, "a"},
      {"wide chars fit", "a\u4e2d\u6587", 3, "a\u4e2d"},
      {"combining mark stays with its base", "e\u0301e\u0301x", 2, "e\u0301e\u0301"},
      {"zwj family is one cluster", "\U0001F468\u200d\U0001F469\u200d\U0001F467!", 1, ""},
      {"zwj family kept whole", "\U0001F468\u200d\U0001F469\u200d\U0001F467!", 2,
       "\U0001F468\u200d\U0001F469\u200d\U0001F467"},
      {"emoji presentation", "\u2764\ufe0fx", 1, ""},
      {"flag not split", "\U0001F1EB\U0001F1F7x", 1, ""},
      {"invalid byte",
       "a\xff"
       "bc",
       2, "a\xff"},
  };
  for (const auto& c : cases) {
    const std::string_view cut = CutToWidth(c.text, c.max_cells);
    EXPECT_EQ(cut, c.want) << c.name;
    // A negative limit still yields an empty cut of width 0, which would not be at most -3; hence
    // the clamp to 0.
    EXPECT_LE(DisplayWidth(cut), std::max(c.max_cells, 0)) << c.name;
  }
}

// The clusters are 1, 2, 1, 2, 1 and 2 cells wide, 9 in all. A limit of 5 therefore cuts at 4 and
// a limit of 8 at 7, the cases where a wide cluster leaves one cell unused. The loop goes to 10 to
// cover a limit beyond the full width.
TEST(TextWidth, CutToWidthIsAPrefixForEveryWidth) {
  const std::string text = "a\u4e2de\u0301\U0001F468\u200d\U0001F469 \uff21";
  const int full = DisplayWidth(text);
  int previous = 0;
  for (int cells = 0; cells <= full + 1; ++cells) {
    const std::string_view cut = CutToWidth(text, cells);
    ASSERT_EQ(text.substr(0, cut.size()), cut);
    EXPECT_LE(DisplayWidth(cut), cells);
    // One more cell never loses what fit before, and a cut falls short by at most the one cell
    // a wide cluster could not fit into.
    EXPECT_GE(DisplayWidth(cut), previous);
    EXPECT_GE(DisplayWidth(cut), std::min(cells, full) - 1);
    previous = DisplayWidth(cut);
  }
  EXPECT_EQ(CutToWidth(text, full), text);
}

TEST(TextWidth, GraphemeBoundariesStepByWholeClusters) {
  const struct {
    const char* name;
    std::string text;
    std::vector<size_t> boundaries;  // every cluster boundary after 0, in order
  } cases[] = {
      {"empty", "", {}},
      {"ascii", "ab", {1, 2}},
      {"precomposed e acute", "\u00e9x", {2, 3}},
      {"combining acute joins its base", "e\u0301x", {3, 4}},
      {"cjk", "\u4e2d\u6587", {3, 6}},
      {"crlf is one cluster", "a\r\nb", {1, 3, 4}},
      {"zwj family", "\U0001F468\u200d\U0001F469!", {11, 12}},
      {"flags pair up", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {8, 16}},
      {"invalid bytes one each", "a\xff\x80", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::vector<size_t> forward;
    // Ends only because each step returns an offset greater than pos.
    for (size_t pos = 0; pos < c.text.size();) {
      pos = NextGraphemeBoundary(c.text, pos);
      forward.push_back(pos);
    }
    EXPECT_EQ(forward, c.boundaries) << c.name;

    std::vector<size_t> backward;
    // Starts at the end and inserts at the front, so the offsets come out ascending like the
    // forward list. Offset 0 is left out of both.
    for (size_t pos = c.text.size(); pos > 0;) {
      backward.insert(backward.begin(), pos);
      pos = PrevGraphemeBoundary(c.text, pos);
    }
    EXPECT_EQ(backward, c.boundaries) << c.name;
  }
}

TEST(TextWidth, GraphemeBoundariesFromOffsetsInsideOrPastTheText) {
  // Each regional indicator takes four bytes, so the flags cover bytes 0 to 8 and 8 to 16.
  const std::string flags = "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA";
  // Inside the second flag: the previous boundary is where that flag starts.
  EXPECT_EQ(PrevGraphemeBoundary(flags, 12), 8u);
  // An offset past the end is clamped to 16 first, and the last boundary before 16 is 8.
  EXPECT_EQ(PrevGraphemeBoundary(flags, 99), 8u);
  EXPECT_EQ(NextGraphemeBoundary(flags, 16), 16u);
  EXPECT_EQ(NextGraphemeBoundary(flags, 99), 16u);
  EXPECT_EQ(PrevGraphemeBoundary(flags, 0), 0u);
}

}  // namespace
}  // namespace base
