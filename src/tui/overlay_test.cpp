/*
 * Pins down the exact text the overlay helpers produce, from fitting one line to centring a card
 * over a screen. Most compositing cases use the colourless profile so that layout can be read
 * directly from the strings; the true-colour ones check where dimming starts and stops and that
 * styled rows keep their width.
 */
#include "tui/overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_width.h"
#include "style/ansi.h"

namespace tui {
namespace {

using Lines = std::vector<std::string>;
using style::ColorProfile;

const std::string kWide = "\u4e2d";  // two cells

// Both functions run over one table, so a change to either alone fails here. In the wide case "a"
// fills one of two cells, the next character needs two, and the leftover cell becomes a space
// rather than half a character.
TEST(FitOverlayLine, CutsOrPadsToExactlyTheWidth) {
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
    EXPECT_EQ(fitOverlayLine(c.line, c.width), c.want) << c.name;
    EXPECT_EQ(fitHelpOverlayLine(c.line, c.width), c.want) << c.name;
  }
}

// The leading line break gives no row of its own, so "ab" comes first, and the two rows missing
// from the height of 4 are filled with blanks.
TEST(FitOverlayLines, GivesExactlyTheRequestedBlock) {
  EXPECT_EQ(fitOverlayLines("\nab\ncdef\n", 3, 4), (Lines{"ab ", "cde", "   ", "   "}));
  EXPECT_EQ(fitOverlayLines("a\nb\nc", 1, 2), (Lines{"a", "b"}));
  EXPECT_EQ(fitOverlayLines("a", 2, 0), Lines{});
}

// With left 9 on a 3-cell screen the overlay starts at column 3, where no room is left, so "X"
// vanishes. In the last case "XY" covers cells 1 and 2, splitting the characters at cells 0-1 and
// 2-3; their exposed halves, cells 0 and 3, turn into spaces.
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
    EXPECT_EQ(overlayLine(c.background, c.overlay, c.left, c.overlay_width, c.total,
                          ColorProfile::kNoColor),
              c.want)
        << c.name;
  }
}

// Each background piece opens and resets its own styling, so the dimming cannot leak into "XY".
TEST(OverlayLine, DimsOnlyTheBackground) {
  const std::string dim = "\x1b[2m\x1b[38;2;85;85;85m";
  EXPECT_EQ(overlayLine("abcd", "XY", 1, 2, 4, ColorProfile::kTrueColor),
            dim + "a\x1b[0mXY" + dim + "d\x1b[0m");
}

// The card is 3 rows of 4 cells once its outer line breaks are dropped, so it starts at column (10
// - 4) / 2 = 3 and row (5 - 3) / 2 = 1. The screen text has four lines; the fifth row is padding.
TEST(OverlayBlock, CentresTheOverlayOverTheFittedScreen) {
  const std::string screen = "0123456789\nabcdefghij\nABCDEFGHIJ\nklmnopqrst";
  EXPECT_EQ(overlayBlock(screen, "\n+--+\n|hi|\n+--+\n", 10, 5, ColorProfile::kNoColor),
            "0123456789\n"
            "abc+--+hij\n"
            "ABC|hi|HIJ\n"
            "klm+--+rst\n"
            "          ");
}

TEST(OverlayBlock, EdgeCases) {
  EXPECT_EQ(overlayBlock("screen", "card", 10, 0, ColorProfile::kNoColor), "card");
  EXPECT_EQ(overlayBlock("screen", "card", 0, 5, ColorProfile::kNoColor), "card");

  // Taller than the screen: the top rows that fit are shown.
  EXPECT_EQ(overlayBlock("....\n....", "AB\nCD\nEF", 4, 2, ColorProfile::kNoColor), ".AB.\n.CD.");

  // Wider than the screen: cut to the screen width.
  EXPECT_EQ(overlayBlock("...", "ABCDEF", 3, 1, ColorProfile::kNoColor), "ABC");

  // Wide background characters split by both edges of the overlay leave spaces, and every row
  // stays exactly the screen width.
  const std::string shown = overlayBlock("a" + kWide + kWide + kWide + kWide + "\n" + kWide, "wxyz",
                                         9, 2, ColorProfile::kTrueColor);
  // The overlay starts at (9 - 4) / 2 = 2 and covers cells 2 to 5, cutting the characters at cells
  // 1-2 and 5-6, so cells 1 and 6 are blank.
  EXPECT_EQ(style::Strip(shown), "a wxyz " + kWide + "\n" + kWide + "       ");
  for (const std::string_view row :
       {shown.substr(0, shown.find('\n')), shown.substr(shown.find('\n') + 1)}) {
    EXPECT_EQ(base::DisplayWidth(row), 9) << row;
  }
}

}  // namespace
}  // namespace tui
