/*
 * Checks the wrapping and measuring functions with tables of input, width and wanted lines,
 * compared as whole vectors so that a missing or extra line fails too. The cases concentrate on
 * the edges: empty text, widths of zero or less, words and characters wider than the line, and
 * text whose byte and cell counts differ.
 */
#include "tui/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tui {
namespace {

using Lines = std::vector<std::string>;

const std::string kWide = "\u4e2d";  // two cells, three bytes

// At width 11 "gamma" does not fit after "alpha beta", and "delta" stays apart from it because
// separate input lines are never joined.
TEST(SplitLines, KeepsNonBlankLinesTrimmedAndWrapped) {
  const struct {
    const char* name;
    std::string text;
    int width;
    Lines want;
  } cases[] = {
      {"empty", "", 10, {""}},
      {"only blank lines", "\n  \n\t\n", 10, {""}},
      {"blank lines inside disappear", "one\n\n  two  \n", 10, {"one", "two"}},
      {"wrapped", "alpha beta gamma\ndelta", 11, {"alpha beta", "gamma", "delta"}},
      {"width 0 counts as 1", "a b", 0, {"a", "b"}},
  };
  // EXPECT_EQ goes on after a failure, so one run names each failing case.
  for (const auto& c : cases) {
    EXPECT_EQ(splitLines(c.text, c.width), c.want) << c.name;
  }
}

// The white space cases turn on the size test: "a  b " is exactly 5 bytes and comes back
// untouched, while "a \t b    c" is 10 bytes, over the limit, so its words are rejoined with
// single spaces.
TEST(WrapLine, FillsGreedilyByBytes) {
  const struct {
    const char* name;
    std::string line;
    int width;
    Lines want;
  } cases[] = {
      {"two lines", "alpha beta gamma", 11, {"alpha beta", "gamma"}},
      {"long word stays whole", std::string(30, 'x'), 10, {std::string(30, 'x')}},
      {"fits unchanged, spaces and all", "a  b ", 5, {"a  b "}},
      {"runs of white space collapse", "a \t b    c", 5, {"a b c"}},
      {"only white space", "          ", 3, {""}},
      {"width below 1 counts as 1", "ab cd", -4, {"ab", "cd"}},
      // Four wide characters are 12 bytes but 8 cells: bytes decide.
      {"wide characters count bytes",
       kWide + kWide + " " + kWide + kWide,
       8,
       {kWide + kWide, kWide + kWide}},
      {"wide characters fit by bytes", kWide + " " + kWide, 7, {kWide + " " + kWide}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapLine(c.line, c.width), c.want) << c.name;
  }
}

// Three wide characters are 6 cells, so width 4 takes two and leaves one. With "a" before a wide
// character at width 2, one cell stays unused rather than splitting the character.
TEST(WrapVisualLine, HardWrapsByCells) {
  const std::string bold = "\x1b[1m";
  const std::string reset = "\x1b[0m";
  const struct {
    const char* name;
    std::string text;
    int width;
    Lines want;
  } cases[] = {
      {"fits", "abc", 3, {"abc"}},
      {"cut into runs", "abcdefg", 3, {"abc", "def", "g"}},
      {"trailing blanks removed first", "abc \t\r", 3, {"abc"}},
      {"empty pieces stay", "ab\n\ncd", 5, {"ab", "", "cd"}},
      {"wide characters by cells", kWide + kWide + kWide, 4, {kWide + kWide, kWide}},
      {"wide character not split", "a" + kWide + "b", 2, {"a", kWide, "b"}},
      {"wide character wider than the width", kWide + "a", 1, {kWide, "a"}},
      {"width 0 gives one character a line", "ab", 0, {"a", "b"}},
      {"style reset and re-opened", bold + "abcd", 2, {bold + "ab" + reset, bold + "cd" + reset}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapVisualLine(c.text, c.width), c.want) << c.name;
  }
}

TEST(RenderedLines, SplitMeasureAndCount) {
  EXPECT_EQ(splitRenderedLines("\n\na\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(splitRenderedLines("\n\n"), (Lines{""}));
  EXPECT_EQ(splitRenderedLines(""), (Lines{""}));

  EXPECT_EQ(maxRenderedLineWidth("ab\n\x1b[1m" + kWide + kWide + "\x1b[0m\nc"), 4);
  EXPECT_EQ(maxRenderedLineWidth("\n\n"), 1);
  EXPECT_EQ(maxRenderedLineWidth(""), 1);

  EXPECT_EQ(countLines(""), 0);
  EXPECT_EQ(countLines("a"), 1);
  // A trailing "\n" opens another, empty line, which counts here although splitRenderedLines would
  // drop it.
  EXPECT_EQ(countLines("a\n"), 2);
  EXPECT_EQ(countLines("\n"), 2);
}

}  // namespace
}  // namespace tui
