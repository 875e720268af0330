/*
 * Runs short sequences of scroll operations on a Viewport and checks both the stored offset and
 * the range of lines derived from it. The two are compared separately because they can disagree
 * after the content shrinks without a clamp.
 */
#include "widgets/viewport.h"

#include <gtest/gtest.h>

#include <limits>

namespace widgets {
namespace {

TEST(Viewport, OperationsMoveTheOffsetWithinTheContent) {
  const struct {
    const char* name;
    int lines;
    int height;
    // A plain function pointer is enough because the lambdas capture nothing; each works only on
    // the viewport it is given.
    void (*ops)(Viewport&);
    int offset;
    LineRange visible;
  } cases[] = {
      {"offset past the end clamped", 10, 4, [](Viewport& v) { v.SetOffset(99); }, 6, {6, 10}},
      {"negative offset clamped", 10, 4, [](Viewport& v) { v.SetOffset(-3); }, 0, {0, 4}},
      {"scroll both ways",
       10,
       4,
       [](Viewport& v) {
         v.ScrollBy(3);
         v.ScrollBy(-1);
       },
       2,
       {2, 6}},
      {"scroll by a huge amount",
       10,
       4,
       [](Viewport& v) { v.ScrollBy(std::numeric_limits<int>::max()); },
       6,
       {6, 10}},
      {"pages by the height, clamped",
       10,
       4,
       [](Viewport& v) {
         // Pages go 0, 4, then 8, which is cut to the largest offset, 10 - 4 = 6.
         v.PageDown();
         v.PageDown();
       },
       6,
       {6, 10}},
      {"page up from the bottom",
       10,
       4,
       [](Viewport& v) {
         v.Bottom();
         v.PageUp();
       },
       2,
       {2, 6}},
      {"top",
       10,
       4,
       [](Viewport& v) {
         v.Bottom();
         v.Top();
       },
       0,
       {0, 4}},
      {"no height pages by one line and shows the rest",
       10,
       0,
       [](Viewport& v) {
         // With height 0 the page size is still 1, so two pages reach offset 2, and the range runs
         // to the end of the content.
         v.PageDown();
         v.PageDown();
       },
       2,
       {2, 10}},
      {"content that fits never scrolls",
       3,
       5,
       [](Viewport& v) {
         v.PageDown();
         v.ScrollBy(2);
       },
       0,
       {0, 3}},
      {"no content", 0, 4, [](Viewport& v) { v.Bottom(); }, 0, {0, 0}},
      {"line below the page becomes its last row",
       10,
       4,
       [](Viewport& v) { v.EnsureVisible(7); },
       4,
       {4, 8}},
      {"line above the page becomes its first row",
       10,
       4,
       [](Viewport& v) {
         v.SetOffset(5);
         v.EnsureVisible(2);
       },
       2,
       {2, 6}},
      {"line already shown keeps the offset",
       10,
       4,
       [](Viewport& v) {
         v.SetOffset(2);
         v.EnsureVisible(5);
       },
       2,
       {2, 6}},
      {"line past the content clamped",
       10,
       4,
       [](Viewport& v) { v.EnsureVisible(20); },
       6,
       {6, 10}},
      {"line with no height", 10, 0, [](Viewport& v) { v.EnsureVisible(3); }, 3, {3, 10}},
      {"shrinking content keeps the offset until clamped",
       10,
       4,
       [](Viewport& v) {
         // The offset stays at 6 although only 4 lines remain; VisibleRange limits its start to
         // the last line, 3, without changing the offset.
         v.Bottom();
         v.SetContentLines(4);
       },
       6,
       {3, 4}},
      {"clamp after shrinking",
       10,
       4,
       [](Viewport& v) {
         // Bottom gives 6; with 5 lines the largest offset is 5 - 4 = 1, which Clamp then applies.
         v.Bottom();
         v.SetContentLines(5);
         v.Clamp();
       },
       1,
       {1, 5}},
      {"growing height keeps the offset until clamped",
       10,
       4,
       [](Viewport& v) {
         // Offset 6 leaves 4 lines for 8 rows, so the range stops at 10 and the area is only
         // partly filled.
         v.Bottom();
         v.SetHeight(8);
       },
       6,
       {6, 10}},
  };
  for (const auto& c : cases) {
    Viewport viewport;
    // Content and height go in before the operations, since both limit how far these can scroll.
    viewport.SetContentLines(c.lines);
    viewport.SetHeight(c.height);
    c.ops(viewport);
    EXPECT_EQ(viewport.Offset(), c.offset) << c.name;
    const LineRange visible = viewport.VisibleRange();
    EXPECT_EQ(visible, c.visible) << c.name << ": " << visible.start << "-" << visible.end;
  }
}

}  // namespace
}  // namespace widgets
