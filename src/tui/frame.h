#pragma once

// The layout of one frame, computed once after every update and handed to whoever draws or
// measures: no key handler renders to find out how much room there is.

#include <string>

namespace tui {

struct Frame {
  // The terminal, in cells; 0 before its size is known.
  int width = 0;
  int height = 0;
  // Lines of the block pinned to the bottom of the screen: prompts, messages, key hint.
  int bottom_lines = 0;
  // Lines the screen draws above its padding.
  int content_lines = 0;
  // The footer line of the screen's keys, cut to the screen and styled.
  std::string footer;

  // Rows left to the screen above the bottom block; negative when the block alone is taller.
  int bodyHeight() const { return height - bottom_lines; }
  // The screen row where the bottom block starts: under the content, or on the last rows of the
  // screen when the content leaves room.
  int bottomRow() const { return content_lines > bodyHeight() ? content_lines : bodyHeight(); }
};

}  // namespace tui
