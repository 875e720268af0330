/*
 * Tracks a selected and a hovered row index over a row count that can change beneath them. A new
 * count rechecks the hover at once but leaves the selection, which may sit past the end until a
 * step, Select or ClampSelection moves it.
 */
#include "widgets/list.h"

#include <algorithm>

namespace widgets {

void SelectableList::SetCount(int count) {
  count_ = std::max(count, 0);
  hover_ = InRange(hover_);
}

void SelectableList::Select(int index) {
  selected_ = InRange(index);
}

void SelectableList::Next(Wrap wrap) {
  if (count_ == 0) {
    selected_ = -1;
  } else if (selected_ < 0) {
    selected_ = 0;
  } else if (selected_ >= count_ - 1) {
    selected_ = wrap == Wrap::kWrap ? 0 : count_ - 1;
  } else {
    ++selected_;
  }
}

void SelectableList::Prev(Wrap wrap) {
  if (count_ == 0) {
    selected_ = -1;
  } else if (selected_ < 0) {
    selected_ = count_ - 1;
  } else if (selected_ == 0) {
    selected_ = wrap == Wrap::kWrap ? count_ - 1 : 0;
  } else {
    // A selection left past the end by a shrinking count steps back onto the rows.
    selected_ = std::min(selected_ - 1, count_ - 1);
  }
}

void SelectableList::ClampSelection() {
  // Without rows the bound is -1, so the selection becomes none with no separate case.
  selected_ = std::min(selected_, count_ - 1);
}

void SelectableList::SetHover(int index) {
  hover_ = InRange(index);
}

int SelectableList::InRange(int index) const {
  return index >= 0 && index < count_ ? index : -1;
}

}  // namespace widgets
