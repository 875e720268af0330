/*
 * Checks hex parsing, the reduction of a colour to the smaller palettes, and the foreground
 * escapes built from the result. Literal tables fix known answers, while two sweeps test ToANSI256
 * more broadly: one against a brute-force nearest search, the other by sending palette entries
 * through PaletteRGB and back. The escape table gets its colours from ParseHex, so a parsing break
 * shows up there too.
 */
#include "style/color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace style {
namespace {

TEST(Color, ParseHexAcceptsLongAndShortForms) {
  const auto long_form = ParseHex("#81A1c1");
  ASSERT_TRUE(long_form.has_value());
  EXPECT_EQ(long_form->r, 0x81);
  EXPECT_EQ(long_form->g, 0xA1);
  EXPECT_EQ(long_form->b, 0xC1);

  // Each short digit is multiplied by 17, which repeats it: 8 becomes 136, or 0x88.
  const auto short_form = ParseHex("#F80");
  ASSERT_TRUE(short_form.has_value());
  EXPECT_EQ(short_form->r, 0xFF);
  EXPECT_EQ(short_form->g, 0x88);
  EXPECT_EQ(short_form->b, 0x00);
}

TEST(Color, ParseHexRejectsAnythingElse) {
  // "#GG3333", "#12345z" and "# FF333" have the '#' and a valid length, so only the digit check
  // can reject them.
  for (const char* bad :
       {"", "#", "FF3333", "#FF333", "#FF33333", "#GG3333", "#12345z", "red", "# FF333"}) {
    EXPECT_FALSE(ParseHex(bad).has_value()) << bad;
  }
}

// For #888888 (136 per channel) the cube offers 135 and the ramp 138, so the cube wins with 16 +
// 72 + 12 + 2 = 102.
TEST(Color, ForegroundDegradesToEachProfile) {
  const struct {
    const char* hex;
    const char* truecolor;
    const char* ansi256;
    const char* ansi16;
  } cases[] = {
      {"#FF3333", "\x1b[38;2;255;51;51m", "\x1b[38;5;203m", "\x1b[91m"},
      {"#888888", "\x1b[38;2;136;136;136m", "\x1b[38;5;102m", "\x1b[90m"},
      {"#FFFFFF", "\x1b[38;2;255;255;255m", "\x1b[38;5;231m", "\x1b[97m"},
      {"#81A1C1", "\x1b[38;2;129;161;193m", "\x1b[38;5;109m", "\x1b[90m"},
      {"#000000", "\x1b[38;2;0;0;0m", "\x1b[38;5;16m", "\x1b[30m"},
      // Greys between the cube's levels fall on the finer grey ramp.
      {"#303030", "\x1b[38;2;48;48;48m", "\x1b[38;5;236m", "\x1b[30m"},
      {"#CD0000", "\x1b[38;2;205;0;0m", "\x1b[38;5;160m", "\x1b[31m"},
  };
  for (const auto& c : cases) {
    const RGB colour = ParseHex(c.hex).value();
    EXPECT_EQ(ForegroundSequence(colour, ColorProfile::kTrueColor), c.truecolor) << c.hex;
    EXPECT_EQ(ForegroundSequence(colour, ColorProfile::kANSI256), c.ansi256) << c.hex;
    EXPECT_EQ(ForegroundSequence(colour, ColorProfile::kANSI16), c.ansi16) << c.hex;
    EXPECT_EQ(ForegroundSequence(colour, ColorProfile::kNoColor), "") << c.hex;
  }
}

TEST(Color, ANSI256PicksTheNearestPaletteEntry) {
  // Compares against an exhaustive search over the cube and the grey ramp, so a wrong threshold
  // anywhere shows up as a colour that had a nearer entry.
  constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  const auto entry = [&](int index) {
    if (index >= 232) {
      const int v = 8 + 10 * (index - 232);
      return std::array<int, 3>{v, v, v};
    }
    const int i = index - 16;
    return std::array<int, 3>{kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
  };
  const auto distance = [](std::array<int, 3> a, std::array<int, 3> b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
  };
  for (int r = 0; r <= 255; r += 15) {
    for (int g = 0; g <= 255; g += 15) {
      for (int b = 0; b <= 255; b += 15) {
        const std::array<int, 3> colour{r, g, b};
        int best = distance(colour, entry(16));
        for (int index = 17; index <= 255; ++index) {
          best = std::min(best, distance(colour, entry(index)));
        }
        const int got = ToANSI256(
            RGB{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
        // Compares distances, not indices, so a tie between two equally near entries cannot fail
        // the test.
        ASSERT_EQ(distance(colour, entry(got)), best) << r << "," << g << "," << b << " -> " << got;
      }
    }
  }
}

TEST(Color, PaletteEntriesComeBackToThemselves) {
  // Starts at 16 because ANSI colours can repeat cube entries: index 9 is (255, 0, 0), which
  // ToANSI256 returns as 196. From 16 up no two entries match, as ramp levels end in 8 and cube
  // levels in 0 or 5.
  for (int index = 16; index <= 255; ++index) {
    EXPECT_EQ(ToANSI256(PaletteRGB(index)), index);
  }
  EXPECT_EQ(ToANSI16(PaletteRGB(9)), 9);
  EXPECT_EQ(PaletteRGB(235).r, 38);
}

}  // namespace
}  // namespace style
