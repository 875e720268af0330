#pragma once

// The handoff preview's column: at most 72 cells wide, centred in wide terminals, with the copy
// and save labels at the right of its header.

namespace tui {

// 72 for an unknown width (0 or less) or one of 77 cells or more; else width - 4, at least 1.
int previewLineWidth(int width);
// The blank cells left of the column: half of what the column and a margin of 4 leave.
int previewLeftPadding(int width);
// The lines the preview takes on a terminal height: 18 before the size is known (0 or less),
// 1 for a height of 1, else height - 1.
int previewViewportHeight(int height);
// The header shows the "[y Copy] [s Save]" labels from this line width on.
inline constexpr int kHandoffButtonsMinWidth = 34;

// The screen columns of the header's labels, each from its first to one past its last cell;
// all -1 when the header shows none.
struct HandoffButtonBounds {
  int copyStart = -1;
  int copyEnd = -1;
  int saveStart = -1;
  int saveEnd = -1;
};
HandoffButtonBounds handoffButtonBounds(int width);

}  // namespace tui
