/*
 * Checks that escape sequences take no cells, stay whole when text is cut, and leave no style
 * switched on after the cut. Inputs are assembled from the constants below, and the two cutting
 * functions are driven by tables whose case name is printed on failure. SgrState is tested last
 * and directly, though Truncate and Cut both rely on it to decide whether a closing reset is
 * needed.
 */
#include "style/ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace style {
namespace {

// Short names for the sequences the cases are built from.
const std::string kBoldOn = "\x1b[1m";
const std::string kRed = "\x1b[31m";
const std::string kOff = "\x1b[0m";
// Three bytes in UTF-8 but two cells, so code that confuses bytes with cells gives a wrong result.
const std::string kWide = "\u4e2d";  // two cells

TEST(Ansi, StripRemovesEverySequence) {
  // The two link sequences end differently, one with BEL and one with ESC and a backslash. The
  // literal is split after \x07 because the letter c is a hex digit and would be read as part of
  // the escape.
  EXPECT_EQ(Strip(kBoldOn + "a" + kOff + "b\x1b]8;;https://x\x07" + "c\x1b]8;;\x1b\\" + kWide),
            "abc" + kWide);
  EXPECT_EQ(Strip("plain \u00e9"), "plain \u00e9");
  // A sequence that the text breaks off is removed up to the end.
  EXPECT_EQ(Strip("cut short \x1b[38;2;1"), "cut short ");
}

TEST(Ansi, BlockWidthAndHeightMeasureTheWidestLineAndTheLines) {
  EXPECT_EQ(BlockWidth(""), 0);
  EXPECT_EQ(BlockHeight(""), 1);
  // Two wide characters make 4 cells, and the sequences around them count as 0.
  EXPECT_EQ(BlockWidth("ab\n" + kBoldOn + kWide + kWide + kOff + "\n"), 4);
  // The empty line after the final line feed counts, so two line feeds give 3.
  EXPECT_EQ(BlockHeight("ab\ncd\n"), 3);
}

TEST(Ansi, TruncateKeepsEscapesAndResetsWhatItCut) {
  const struct {
    const char* name;
    std::string text;
    int width;
    std::string want;
  } cases[] = {
      {"fits unchanged", kBoldOn + "abc" + kOff, 3, kBoldOn + "abc" + kOff},
      {"plain", "abcdef", 4, "abcd"},
      {"cut inside a style", kBoldOn + "abcdef" + kOff, 3, kBoldOn + "abc" + kOff},
      {"style closed before the cut", kBoldOn + "ab" + kOff + "cdef", 3,
       kBoldOn + "ab" + kOff + "c"},
      {"escape right at the cut is dropped", "abc" + kRed + "def", 3, "abc"},
      {"two styles both reset", kBoldOn + "a" + kRed + "bcd", 2, kBoldOn + "a" + kRed + "b" + kOff},
      {"wide character not split", "a" + kWide + "b", 2, "a"},
      {"wide character fits", "a" + kWide + "b", 3, "a" + kWide},
      {"combining mark stays with its letter", "e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301"},
      {"zero", kRed + "abc", 0, ""},
      {"negative", "abc", -2, ""},
      {"non-SGR escape kept, no reset", "\x1b]0;title\x07" + std::string("abcdef"), 2,
       "\x1b]0;title\x07" + std::string("ab")},
  };
  // Sequences are held back until a later character is kept. In "abc", red, "def" at width 3, no
  // cell is left for "d", so red is dropped and no reset is needed. In the case closed before the
  // cut, the reset is written along with "c".
  for (const auto& c : cases) {
    EXPECT_EQ(Truncate(c.text, c.width), c.want) << c.name;
  }
}

TEST(Ansi, CutTakesExactCellsAndReopensTheStyle) {
  const struct {
    const char* name;
    std::string line;
    int from;
    int to;
    std::string want;
  } cases[] = {
      {"plain middle", "abcdef", 2, 4, "cd"},
      {"style re-opened at the start", kBoldOn + "abc" + kOff + "def", 1, 4,
       kBoldOn + "bc" + kOff + "d"},
      {"style closed at the end", kRed + "abcdef", 0, 2, kRed + "ab" + kOff},
      {"reset before the range forgets the style", kRed + "ab" + kOff + "cd", 2, 4, "cd"},
      {"wide split by the left edge", "a" + kWide + "b", 2, 4, " b"},
      {"wide split by the right edge", "a" + kWide + "b", 0, 2, "a "},
      {"wide split by both edges of one cell", kWide, 1, 2, " "},
      {"wide inside", "a" + kWide + "b", 1, 3, kWide},
      {"past the end", "abc", 5, 9, ""},
      {"to past the end", "abc", 1, 9, "bc"},
      {"empty range", "abc", 2, 2, ""},
      {"negative from counts as 0", "abc", -3, 1, "a"},
      {"styled wide split", kRed + kWide + kWide, 1, 3, kRed + "  " + kOff},
  };
  // In "a", wide, "b" the wide character covers cells 1 and 2. The range 2 to 4 takes its second
  // half as a space and then "b". Truncate would leave such a character out without padding.
  for (const auto& c : cases) {
    EXPECT_EQ(Cut(c.line, c.from, c.to), c.want) << c.name;
  }
}

TEST(Ansi, SgrStateReplaysSequencesSinceTheLastReset) {
  SgrState state;
  EXPECT_FALSE(state.active());
  state.Apply(kBoldOn);
  state.Apply("\x1b[2K");  // erase line: not SGR
  state.Apply(kRed);
  EXPECT_EQ(state.open(), kBoldOn + kRed);
  state.Apply("\x1b[m");
  EXPECT_FALSE(state.active());
  state.Apply("\x1b[0;1m");
  // The leading 0 clears what was stored, but the sequence also sets bold, so it is kept whole for
  // replay.
  EXPECT_EQ(state.open(), "\x1b[0;1m");
  state.Apply("\x1b[38;5;0m");  // colour 0, not a reset
  // Only the first parameter decides about a reset, and here it is 38, so the sequence is
  // appended.
  EXPECT_EQ(state.open(), "\x1b[0;1m\x1b[38;5;0m");
  EXPECT_TRUE(IsSgrReset("\x1b[0m"));
  EXPECT_TRUE(IsSgrReset("\x1b[m"));
  EXPECT_FALSE(IsSgrReset("\x1b[0;1m"));
  EXPECT_FALSE(IsSgrReset("\x1b[0K"));
}

}  // namespace
}  // namespace style
