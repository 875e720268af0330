/*
 * Checks the block-laying functions from single lines up to a whole centred card. Most
 * expectations are exact strings, so a misplaced cell, a lost space or an escape sequence in the
 * wrong place fails a case. Wide characters appear throughout because cutting one in half must
 * leave a space and keep the later columns in place.
 */
#include "widgets/modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_width.h"
#include "style/ansi.h"
#include "style/style.h"

namespace widgets {
namespace {

using Lines = std::vector<std::string>;
using style::ColorProfile;

const std::string kWide = "\u4e2d";  // two cells
constexpr style::Style kDim = style::Style().Foreground("#555555").Faint();

// A negative position cuts the foreground's own start: at -1, -1 its second row "ZW" lands on the
// first background row and only "W" is visible. In the split case, "XY" covers cells 1 and 2,
// halves of two different wide characters, so the other halves, cells 0 and 3, turn into spaces.
TEST(PlaceOver, LaysTheForegroundOverTheBackgroundCellByCell) {
  const struct {
    const char* name;
    std::string background;
    std::string foreground;
    int x;
    int y;
    std::string want;
  } cases[] = {
      {"middle", "abcdef\nghijkl\nmnopqr", "XY\nZ", 2, 1, "abcdef\nghXYkl\nmnZ qr"},
      {"short background line filled", "abcdef\nx", "YZ", 3, 1, "abcdef\nx  YZ"},
      {"clipped right and bottom", "abc\ndef", "XYZ\nUVW", 2, 1, "abc\ndeX"},
      {"clipped left and top", "abc\ndef", "XY\nZW", -1, -1, "Wbc\ndef"},
      {"wide background split on both edges", "\u4e2d\u6587\u4e2d", "XY", 1, 0, " XY \u4e2d"},
      {"wide foreground", "abcdef", "\u4e2d", 1, 0, "a\u4e2ddef"},
      {"outside leaves the background", "abc", "X", 5, 0, "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceOver(c.background, c.foreground, c.x, c.y), c.want) << c.name;
  }
}

TEST(PlaceOver, KeepsTheBackgroundsStylesAroundTheForeground) {
  const std::string red = "\x1b[31m";
  const std::string reset = "\x1b[0m";
  const std::string box = style::Style().Bold().Render("XY", ColorProfile::kANSI16);
  // The background's red has to be closed before the box and opened again after it, or the box
  // would inherit the colour and "ef" would lose it.
  EXPECT_EQ(PlaceOver(red + "abcdef" + reset, box, 2, 0),
            red + "ab" + reset + box + red + "ef" + reset);
}

// Cutting "a" plus a wide character to 2 cells stops after "a", as the character needs cells 1 and
// 2; padding then makes up the missing cell. The styled case shows that escape sequences take no
// width and that the closing reset survives the cut.
TEST(FitLine, CutsOrPadsToExactlyTheWidth) {
  const struct {
    const char* name;
    std::string line;
    int width;
    std::string want;
  } cases[] = {
      {"pads", "ab", 4, "ab  "},
      {"cuts", "abcdef", 3, "abc"},
      {"carriage returns dropped", "ab\r\r", 3, "ab "},
      {"zero width", "abc", 0, ""},
      {"wide character at the edge becomes padding", "a" + kWide, 2, "a "},
      {"styled", "\x1b[1mabcd\x1b[0m", 2, "\x1b[1mab\x1b[0m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitLine(c.line, c.width), c.want) << c.name;
  }
}

TEST(FitLines, GivesExactlyTheRequestedBlock) {
  // The outer line breaks are removed first, so "ab" is the first row and two blank rows fill the
  // height of 4.
  EXPECT_EQ(FitLines("\nab\ncdef\n", 3, 4), (Lines{"ab ", "cde", "   ", "   "}));
  EXPECT_EQ(FitLines("a\nb\nc", 1, 2), (Lines{"a", "b"}));
  EXPECT_EQ(FitLines("a", 2, 0), Lines{});
}

// A left of 9 on a 3-cell screen is limited to 3, which leaves no room, so the overlay disappears
// and the background stays whole. With an overlay width of 0 the line returns before stripping,
// which is why the bold sequence is still expected there.
TEST(OverlayLine, ComposesDimmedBackgroundAroundTheOverlay) {
  const struct {
    const char* name;
    std::string background;
    std::string overlay;
    int left;
    int overlay_width;
    int total;
    std::string want;
  } cases[] = {
      {"middle", "abcdefgh", "XY", 3, 2, 8, "abcXYfgh"},
      {"background stripped and padded", "\x1b[31mab\x1b[0m", "X", 1, 1, 4, "aX  "},
      {"overlay passing the right edge is fitted", "abcdef", "WXYZ", 4, 4, 6, "abcdWX"},
      {"left limited to the screen", "abc", "X", 9, 1, 3, "abc"},
      {"no overlay width keeps the background", "\x1b[1mabcdef\x1b[0m", "X", 1, 0, 3,
       "\x1b[1mabc\x1b[0m"},
      {"wide background characters cut by cells", kWide + kWide + kWide, "XY", 1, 2, 6,
       " XY " + kWide},
  };
  for (const auto& c : cases) {
    // Without colour, the dim style adds no sequences and the expected text shows only the
    // placement of cells.
    EXPECT_EQ(OverlayLine(c.background, c.overlay, c.left, c.overlay_width, c.total, kDim,
                          ColorProfile::kNoColor),
              c.want)
        << c.name;
  }
}

TEST(OverlayLine, DimsOnlyTheBackground) {
  // Faint followed by the foreground colour; each hexadecimal 55 in it is 85 in decimal.
  const std::string dim = "\x1b[2m\x1b[38;2;85;85;85m";
  EXPECT_EQ(OverlayLine("abcd", "XY", 1, 2, 4, kDim, ColorProfile::kTrueColor),
            dim + "a\x1b[0mXY" + dim + "d\x1b[0m");
}

TEST(OverlayLine, PutsTheOverlayInByteForByte) {
  // A hyperlink opening the line and a colour closed without a full reset would both be
  // rewritten by a cut; a fitted overlay line goes in as the caller made it.
  const std::string link = "\x1b]8;;https://example.com\x07XY\x1b]8;;\x07";
  const std::string coloured = "\x1b[31mXY\x1b[39m";
  for (const std::string& overlay : {link, coloured}) {
    EXPECT_EQ(OverlayLine("abcd", overlay, 1, 2, 4, kDim, ColorProfile::kNoColor),
              "a" + overlay + "d");
  }
}

TEST(CenterOver, CentresTheOverlayOverTheFittedScreen) {
  const std::string screen = "0123456789\nabcdefghij\nABCDEFGHIJ\nklmnopqrst";
  // The outer line breaks of the card don't count, leaving 3 rows of 4 cells: top is (5 - 3) / 2 =
  // 1 and left is (10 - 4) / 2 = 3. The screen has 4 rows, so a blank fifth is added.
  EXPECT_EQ(CenterOver(screen, "\n+--+\n|hi|\n+--+\n", 10, 5, kDim, ColorProfile::kNoColor),
            "0123456789\n"
            "abc+--+hij\n"
            "ABC|hi|HIJ\n"
            "klm+--+rst\n"
            "          ");
}

TEST(CenterOver, EdgeCases) {
  EXPECT_EQ(CenterOver("screen", "card", 10, 0, kDim, ColorProfile::kNoColor), "card");
  EXPECT_EQ(CenterOver("screen", "card", 0, 5, kDim, ColorProfile::kNoColor), "card");

  // Taller than the screen: the top rows that fit are shown.
  EXPECT_EQ(CenterOver("....\n....", "AB\nCD\nEF", 4, 2, kDim, ColorProfile::kNoColor),
            ".AB.\n.CD.");

  // Wider than the screen: cut to the screen width.
  EXPECT_EQ(CenterOver("...", "ABCDEF", 3, 1, kDim, ColorProfile::kNoColor), "ABC");

  // Wide background characters split by both edges of the overlay leave spaces, and every row
  // stays exactly the screen width.
  const std::string shown = CenterOver("a" + kWide + kWide + kWide + kWide + "\n" + kWide, "wxyz",
                                       9, 2, kDim, ColorProfile::kTrueColor);
  // The card starts at column (9 - 4) / 2 = 2 and covers cells 2 to 5. The wide characters at
  // cells 1-2 and 5-6 are split, leaving spaces in cells 1 and 6, while the one at 7-8 stays
  // whole.
  EXPECT_EQ(style::Strip(shown), "a wxyz " + kWide + "\n" + kWide + "       ");
  // The braces make a list of std::string that lives as long as the loop, so the views into the
  // two rows stay valid.
  for (const std::string_view row :
       {shown.substr(0, shown.find('\n')), shown.substr(shown.find('\n') + 1)}) {
    EXPECT_EQ(base::DisplayWidth(row), 9) << row;
  }
}

}  // namespace
}  // namespace widgets
