/*
 * Pads a block of text with spaces and blank lines until it fills a given area. The horizontal
 * pass runs first and its result goes to the vertical pass, which measures that result to size its
 * blank lines.
 */
#include "style/place.h"

#include <algorithm>
#include <vector>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"

namespace style {

namespace {

// A negative count is raised to 0 first, since the cast to size_t would turn it into a huge
// length.
std::string Spaces(int count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

std::string PlaceHorizontally(int width, Align align, std::string_view block) {
  const int block_width = BlockWidth(block);
  if (block_width >= width) {
    return std::string(block);
  }
  std::vector<std::string> lines;
  for (const std::string_view line : base::Split(block, "\n")) {
    const int gap = width - base::DisplayWidth(line);
    switch (align) {
      case Align::kStart:
        lines.push_back(std::string(line) + Spaces(gap));
        break;
      case Align::kEnd:
        lines.push_back(Spaces(gap) + std::string(line));
        break;
      case Align::kCenter:
        // Each line is centred by its own width: in 6 cells, "abc" gets 1 space before and 2
        // after.
        lines.push_back(Spaces(gap / 2) + std::string(line) + Spaces(gap - gap / 2));
        break;
    }
  }
  return base::Join(lines, "\n");
}

std::string PlaceVertically(int height, Align align, std::string block) {
  const int gap = height - BlockHeight(block);
  if (gap <= 0) {
    return block;
  }
  const std::string blank = Spaces(BlockWidth(block));
  const int above = align == Align::kStart ? 0 : align == Align::kEnd ? gap : gap / 2;
  std::string out;
  for (int i = 0; i < above; ++i) {
    out += blank;
    out += '\n';
  }
  // Newlines follow the blank lines above but precede those below, so no extra newline ends the
  // result.
  out += block;
  for (int i = above; i < gap; ++i) {
    out += '\n';
    out += blank;
  }
  return out;
}

}  // namespace

std::string Place(int width, int height, Align horizontal, Align vertical, std::string_view block) {
  return PlaceVertically(height, vertical, PlaceHorizontally(width, horizontal, block));
}

}  // namespace style
