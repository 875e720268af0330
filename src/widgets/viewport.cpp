/*
 * Keeps a scroll offset between 0 and the last full page and derives the visible lines from it.
 * Changing the content or height can leave the offset stale until the next clamp.
 */
#include "widgets/viewport.h"

#include <algorithm>

namespace widgets {

void Viewport::SetOffset(int offset) {
  offset_ = offset;
  Clamp();
}

int Viewport::MaxOffset() const {
  return std::max(content_lines_ - PageSize(), 0);
}

void Viewport::Clamp() {
  offset_ = std::clamp(offset_, 0, MaxOffset());
}

void Viewport::ScrollBy(int lines) {
  // Widened so that scrolling by a huge amount ("to the end") cannot overflow.
  const long long target = static_cast<long long>(offset_) + lines;
  offset_ = static_cast<int>(std::clamp<long long>(target, 0, MaxOffset()));
}

int Viewport::PageSize() const {
  return std::max(height_, 1);
}

void Viewport::EnsureVisible(int line) {
  if (line < offset_) {
    offset_ = line;
  } else if (line >= offset_ + PageSize()) {
    offset_ = line - PageSize() + 1;
  }
  Clamp();
}

LineRange Viewport::VisibleRange() const {
  if (content_lines_ <= 0) {
    return {};
  }
  const int start = std::clamp(offset_, 0, content_lines_ - 1);
  // Compares by subtraction, so a huge height cannot overflow start + height_.
  const int end =
      height_ < 1 || height_ >= content_lines_ - start ? content_lines_ : start + height_;
  return {start, end};
}

}  // namespace widgets
