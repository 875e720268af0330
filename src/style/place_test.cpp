/*
 * Runs Place over a table of areas and alignments, comparing the whole output so that trailing
 * spaces and blank lines count too.
 */
#include "style/place.h"

#include <gtest/gtest.h>

#include <string>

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
  // In the wide-character case the text takes 2 of 5 cells, leaving 3: 1 before and 2 after.
  // Counting its UTF-8 bytes would leave only 2.
  for (const auto& c : cases) {
    EXPECT_EQ(Place(c.width, c.height, c.horizontal, c.vertical, c.block), c.want) << c.name;
  }
}

}  // namespace
}  // namespace style
