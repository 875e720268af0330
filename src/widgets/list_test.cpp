/*
 * Checks how the selection and the hover react to steps, direct choices and a changing row count.
 * The selection cases run from a table, each on a fresh list given its count first, so no case
 * sees another's state.
 */
#include "widgets/list.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(SelectableList, StepsAndClampsTheSelection) {
  const struct {
    const char* name;
    int count;
    // The lambdas capture nothing, so they convert to plain function pointers and each case
    // carries its own steps.
    void (*ops)(SelectableList&);
    int selected;
  } cases[] = {
      {"next from none selects the first", 3, [](SelectableList& l) { l.Next(Wrap::kStop); }, 0},
      {"prev from none selects the last", 3, [](SelectableList& l) { l.Prev(Wrap::kStop); }, 2},
      {"next steps on", 3,
       [](SelectableList& l) {
         l.Select(0);
         l.Next(Wrap::kStop);
       },
       1},
      {"next past the last wraps", 3,
       [](SelectableList& l) {
         l.Select(2);
         l.Next(Wrap::kWrap);
       },
       0},
      {"next past the last stops", 3,
       [](SelectableList& l) {
         l.Select(2);
         l.Next(Wrap::kStop);
       },
       2},
      {"prev before the first wraps", 3,
       [](SelectableList& l) {
         l.Select(0);
         l.Prev(Wrap::kWrap);
       },
       2},
      {"prev before the first stops", 3,
       [](SelectableList& l) {
         l.Select(0);
         l.Prev(Wrap::kStop);
       },
       0},
      {"no rows", 0,
       [](SelectableList& l) {
         l.Next(Wrap::kWrap);
         l.Prev(Wrap::kWrap);
       },
       -1},
      {"select outside the rows selects none", 3,
       [](SelectableList& l) {
         l.Select(1);
         // With 3 rows the last index is 2, so choosing 3 must drop the earlier selection of row 1
         // rather than keep it.
         l.Select(3);
       },
       -1},
      {"a new count keeps the selection", 3,
       [](SelectableList& l) {
         l.Select(2);
         l.SetCount(1);
       },
       2},
      {"clamp moves it onto the last row", 5,
       [](SelectableList& l) {
         l.Select(4);
         l.SetCount(2);
         l.ClampSelection();
       },
       1},
      {"clamp with no rows selects none", 3,
       [](SelectableList& l) {
         l.Select(1);
         l.SetCount(0);
         l.ClampSelection();
       },
       -1},
      {"prev from past the end lands on the rows", 5,
       [](SelectableList& l) {
         l.Select(4);
         l.SetCount(2);
         // Row 4 is past the end of 2 rows: one step back gives 3, which is then limited to row 1.
         l.Prev(Wrap::kStop);
       },
       1},
  };
  for (const auto& c : cases) {
    SelectableList list;
    list.SetCount(c.count);
    c.ops(list);
    EXPECT_EQ(list.Selected(), c.selected) << c.name;
  }
}

TEST(SelectableList, HoverStaysOnTheRows) {
  SelectableList list;
  list.SetCount(3);
  list.SetHover(2);
  EXPECT_EQ(list.Hover(), 2);
  list.SetHover(3);
  EXPECT_EQ(list.Hover(), -1);
  list.SetHover(2);
  // Shrinking to 2 rows leaves indexes 0 and 1, so the hover on row 2 is dropped without another
  // SetHover.
  list.SetCount(2);
  EXPECT_EQ(list.Hover(), -1);
}

}  // namespace
}  // namespace widgets
