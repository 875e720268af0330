/*
 * Compares the exact strings Style renders, covering escapes, filling, wrapping, padding and
 * frames. Many layout cases use kNoColor, which leaves the spacing visible without escapes, while
 * the colour cases fix the order of the sequences and where each reset falls. Some tests feed
 * rendered text back into another style, to check that existing escapes are neither counted as
 * cells nor allowed to end the outer style.
 */
#include "style/style.h"

#include <gtest/gtest.h>

#include <string>

#include "style/ansi.h"

namespace style {
namespace {

// Shared by several tests; this is safe to vary in place because setters return a copy, so
// Bold(false) in a table leaves it unchanged.
const Style kRedBold = Style().Foreground("#FF3333").Bold();

// Bold is written before the colour although Foreground was called first: the output order comes
// from TextPrefix, not from the order of the setters.
TEST(Style, RenderWrapsEachLineForTheProfile) {
  const struct {
    const char* name;
    Style style;
    ColorProfile profile;
    std::string want;
  } cases[] = {
      {"truecolor bold", kRedBold, ColorProfile::kTrueColor,
       "\x1b[1m\x1b[38;2;255;51;51mhi\x1b[0m"},
      {"256 colours", kRedBold, ColorProfile::kANSI256, "\x1b[1m\x1b[38;5;203mhi\x1b[0m"},
      {"16 colours", kRedBold, ColorProfile::kANSI16, "\x1b[1m\x1b[91mhi\x1b[0m"},
      {"no colour drops bold too", kRedBold, ColorProfile::kNoColor, "hi"},
      {"bold only", Style().Bold(), ColorProfile::kTrueColor, "\x1b[1mhi\x1b[0m"},
      {"bold switched off", kRedBold.Bold(false), ColorProfile::kANSI16, "\x1b[91mhi\x1b[0m"},
      {"colour only", Style().Foreground("#FFFFFF"), ColorProfile::kANSI256,
       "\x1b[38;5;231mhi\x1b[0m"},
      {"no attributes", Style(), ColorProfile::kTrueColor, "hi"},
      {"invalid hex means no colour", Style().Foreground("white"), ColorProfile::kTrueColor, "hi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render("hi", c.profile), c.want) << c.name;
  }
}

// The text's final newline leaves an empty third line, which is also filled to four cells and
// styled.
TEST(Style, RenderPadsShorterLinesToTheWidestInsideTheStyling) {
  const Style bold = Style().Bold();
  // "中文" is two cells per character, so the widest line is four cells, not six bytes.
  EXPECT_EQ(bold.Render("\u4e2d\u6587\nab\n", ColorProfile::kTrueColor),
            "\x1b[1m\u4e2d\u6587\x1b[0m\n\x1b[1mab  \x1b[0m\n\x1b[1m    \x1b[0m");
  EXPECT_EQ(Style().Render("a\nbcd\n\nxy", ColorProfile::kNoColor), "a  \nbcd\n   \nxy ");
}

// The escapes around "abc" take no cells, so it measures 3 and gets two spaces to match "abcde".
// The filling lands after the inner reset.
TEST(Style, RenderMeasuresAlreadyStyledText) {
  const std::string inner = Style().Bold().Render("abc", ColorProfile::kANSI16);
  EXPECT_EQ(Style().Render(inner + "\nabcde", ColorProfile::kNoColor), inner + "  \nabcde");
}

// A tab becomes four spaces before widths are measured, whatever its column. A lone "\r" also goes
// through Layout, but only the pair "\r\n" is replaced there.
TEST(Style, RenderNormalisesTabsAndLineEnds) {
  const struct {
    const char* name;
    std::string text;
    std::string want;
  } cases[] = {
      {"tab", "a\tb", "a    b"},
      {"crlf", "ab\r\ncd", "ab\ncd"},
      {"tab widens its line", "\tx\r\nabc", "    x\nabc  "},
      {"lone cr kept", "a\rb", "a\rb"},
      {"empty text", "", ""},
      {"only a newline", "\n", "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Style().Render(c.text, ColorProfile::kNoColor), c.want) << c.name;
  }
  EXPECT_EQ(Style().Bold().Render("a\tb", ColorProfile::kANSI16), "\x1b[1ma    b\x1b[0m");
  EXPECT_EQ(kRedBold.Render("", ColorProfile::kTrueColor), "");
}

TEST(Style, RenderWithNoColorWritesNoEscapeAtAll) {
  const std::string out = kRedBold.Render("title\r\n\tline two\n\u4e2d", ColorProfile::kNoColor);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out, "title       \n    line two\n\u4e2d          ");
}

TEST(Style, RenderWritesEveryAttributeInAFixedOrder) {
  const Style all = Style().Bold().Faint().Reverse().Foreground("#FFFFFF").Background("#AA0000");
  EXPECT_EQ(all.Render("x", ColorProfile::kTrueColor),
            "\x1b[1m\x1b[2m\x1b[7m\x1b[38;2;255;255;255m\x1b[48;2;170;0;0mx\x1b[0m");
  // Red 170 maps to cube level 3 (175), and the zeros stay at level 0, so the background is 16 + 3
  // * 36 = 124.
  EXPECT_EQ(all.Render("x", ColorProfile::kANSI256),
            "\x1b[1m\x1b[2m\x1b[7m\x1b[38;5;231m\x1b[48;5;124mx\x1b[0m");
  // #FF3333 is nearest to bright red, index 9, giving 100 + 9 - 8 = 101; #CD0000 matches index 1
  // exactly and gives 41.
  EXPECT_EQ(Style().Background("#FF3333").Render("x", ColorProfile::kANSI16), "\x1b[101mx\x1b[0m");
  EXPECT_EQ(Style().Background("#CD0000").Render("x", ColorProfile::kANSI16), "\x1b[41mx\x1b[0m");
  EXPECT_EQ(all.Render("x", ColorProfile::kNoColor), "x");
}

TEST(Style, PaddingIsPaintedWithTheBackground) {
  const Style badge = Style().Background("#444444").Padding(0, 1);
  EXPECT_EQ(badge.Render("Note", ColorProfile::kANSI256), "\x1b[48;5;238m Note \x1b[0m");
  // The widest line has 5 cells; with 2 on each side, the blank lines above and below are 9
  // spaces.
  EXPECT_EQ(Style().Padding(1, 2).Render("ab\n\u4e2d\u6587x", ColorProfile::kNoColor),
            "         \n"
            "  ab     \n"
            "  \u4e2d\u6587x  \n"
            "         ");
}

TEST(Style, FrameSurroundsThePaddedBlockInItsOwnColour) {
  const Style box = Style().Frame(kRoundedBorder).Padding(0, 1);
  EXPECT_EQ(box.Render("hi\n\u4e2d\u6587!", ColorProfile::kNoColor),
            "\u256d\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u256e\n"
            "\u2502 hi    \u2502\n"
            "\u2502 \u4e2d\u6587! \u2502\n"
            "\u2570\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u256f");
  // The frame takes only its own colour; the text keeps the text's.
  const Style coloured = Style().Frame(kRoundedBorder).FrameForeground("#FF6600").Bold();
  // The side pieces are painted apart from the text, each with its own reset, so bold never
  // reaches the frame and the frame's colour never reaches the text.
  EXPECT_EQ(coloured.Render("x", ColorProfile::kTrueColor),
            "\x1b[38;2;255;102;0m\u256d\u2500\u256e\x1b[0m\n"
            "\x1b[38;2;255;102;0m\u2502\x1b[0m\x1b[1mx\x1b[0m\x1b[38;2;255;102;0m\u2502\x1b[0m\n"
            "\x1b[38;2;255;102;0m\u2570\u2500\u256f\x1b[0m");
  // Without a frame colour the frame is drawn in the terminal's default colour.
  EXPECT_EQ(Style().Frame(kRoundedBorder).Render("", ColorProfile::kTrueColor),
            "\u256d\u256e\n\u2502\u2502\n\u2570\u256f");
}

TEST(Style, FixedWidthFillsAndWrapsInsideThePadding) {
  const Style line = Style().Width(8).Padding(0, 1);
  EXPECT_EQ(line.Render("ab", ColorProfile::kNoColor), " ab     ");
  // Padding leaves 8 - 2 = 6 cells for text, so the words wrap one to a line and are filled to 6
  // before the side spaces are added.
  EXPECT_EQ(line.Render("alpha beta gamma", ColorProfile::kNoColor),
            " alpha  \n beta   \n gamma  ");
  const Style boxed = Style().Frame(kRoundedBorder).Width(4);
  // A word longer than the width is split: "abcdefg" becomes "abcd" and "efg", the latter filled
  // to 4 cells.
  EXPECT_EQ(boxed.Render("abcdefg", ColorProfile::kNoColor),
            "\u256d\u2500\u2500\u2500\u2500\u256e\n\u2502abcd\u2502\n\u2502efg "
            "\u2502\n\u2570\u2500\u2500\u2500\u2500\u256f");
  EXPECT_EQ(Style().Width(3).Render("", ColorProfile::kNoColor), "   ");
}

// The inner reset would also end the red background, so Paint writes the row's prefix again right
// after it; otherwise " desc" would lose its colour.
TEST(Style, AResetInsideStyledTextReopensTheOuterStyle) {
  const std::string inner = Style().Bold().Render("key", ColorProfile::kANSI16);
  const Style row = Style().Background("#CD0000");
  EXPECT_EQ(row.Render(inner + " desc", ColorProfile::kANSI16),
            "\x1b[41m\x1b[1mkey\x1b[0m\x1b[41m desc\x1b[0m");
}

TEST(Style, FrameSizesCountFrameAndPadding) {
  // Being constexpr, this also makes the build fail if a setter used here can no longer run at
  // compile time.
  constexpr Style card = Style().Frame(kRoundedBorder).Padding(1, 2);
  static_assert(card.HorizontalFrameSize() == 6);
  static_assert(card.VerticalFrameSize() == 4);
  static_assert(Style().Padding(0, 1).HorizontalFrameSize() == 2);
  static_assert(Style().Padding(-3, -1).HorizontalFrameSize() == 0);
  // Width covers the padding but not the frame, so the total is 10 + 2 = 12 cells; the height is
  // one text line plus the 4 counted above.
  const std::string rendered = card.Width(10).Render("x", ColorProfile::kNoColor);
  EXPECT_EQ(BlockWidth(rendered), 12);
  EXPECT_EQ(BlockHeight(rendered), 5);
}

}  // namespace
}  // namespace style
