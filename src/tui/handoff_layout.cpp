/*
 * Works out the preview's column, where padding and label positions both build on
 * previewLineWidth.
 */
#include "tui/handoff_layout.h"

#include <algorithm>

namespace tui {

int previewLineWidth(int width) {
  if (width <= 0 || width >= 77) {
    return 72;
  }
  return std::max(width - 4, 1);
}

int previewLeftPadding(int width) {
  const int line = previewLineWidth(width);
  if (width <= 0 || line >= width - 4) {
    return 0;
  }
  return (width - line - 4) / 2;
}

int previewViewportHeight(int height) {
  if (height <= 0) {
    return 18;
  }
  return height == 1 ? 1 : height - 1;
}

HandoffButtonBounds handoffButtonBounds(int width) {
  const int line = previewLineWidth(width);
  if (line < kHandoffButtonsMinWidth) {
    return {};
  }
  // "Handoff Preview" (15 cells), the gap, "[y Copy]", one space, "[s Save]".
  const int start = previewLeftPadding(width) + 15 + std::max(1, line - kHandoffButtonsMinWidth);
  // At width 100 the line is 72 and the padding 12, so start is 12 + 15 + 38 = 65 and the bounds
  // are 65, 73, 74, 82.
  return {start, start + 8, start + 9, start + 17};
}

}  // namespace tui
