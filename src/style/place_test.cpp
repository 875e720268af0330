#include "style/place.h"

#include <gtest/gtest.h>

#include <string>

#include "style/style.h"

namespace style {
namespace {

TEST(Place, FillsTheAreaAroundTheBlock) {
  const struct {
    const char* name;
    int width;
    int height;
    Align horizontal;
    Align vertical;
    std::string block;
    std::string want;
  } cases[] = {
      {"top left", 4, 3, Align::kStart, Align::kStart, "ab\nc", "ab  \nc   \n    "},
      {"centre puts the odd cell after", 6, 4, Align::kCenter, Align::kCenter, "abc",
       "      \n abc  \n      \n      "},
      {"bottom right", 3, 2, Align::kEnd, Align::kEnd, "a", "   \n  a"},
      {"wide characters by cells", 5, 1, Align::kCenter, Align::kStart, "\u4e2d", " \u4e2d  "},
      {"wider block left as it is", 2, 1, Align::kCenter, Align::kStart, "abc\nd", "abc\nd"},
      {"taller block left as it is", 3, 1, Align::kStart, Align::kCenter, "a\nb", "a  \nb  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Place(c.width, c.height, c.horizontal, c.vertical, c.block), c.want) << c.name;
  }
}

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
  const std::string box = Style().Bold().Render("XY", ColorProfile::kANSI16);
  EXPECT_EQ(PlaceOver(red + "abcdef" + reset, box, 2, 0),
            red + "ab" + reset + box + red + "ef" + reset);
}

}  // namespace
}  // namespace style
