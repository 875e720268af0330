#include "style/place.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"

namespace style {

namespace {

std::string Spaces(int count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += lines[i];
  }
  return out;
}

// line filled with spaces on the right up to width cells.
std::string FillTo(std::string line, int width) {
  line += Spaces(width - base::DisplayWidth(line));
  return line;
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
        lines.push_back(Spaces(gap / 2) + std::string(line) + Spaces(gap - gap / 2));
        break;
    }
  }
  return Join(lines);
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

std::string PlaceOver(std::string_view background, std::string_view foreground, int x, int y) {
  std::vector<std::string> rows;
  for (const std::string_view row : base::Split(background, "\n")) {
    rows.emplace_back(row);
  }
  const int background_width = BlockWidth(background);
  const int foreground_width = BlockWidth(foreground);
  const int left = std::max(x, 0);
  const int right = std::min(x + foreground_width, background_width);
  if (left >= right) {
    return std::string(background);
  }
  const std::vector<std::string_view> overlay = base::Split(foreground, "\n");
  for (size_t i = 0; i < overlay.size(); ++i) {
    const int row = y + static_cast<int>(i);
    if (row < 0 || row >= static_cast<int>(rows.size())) {
      continue;
    }
    const std::string& under = rows[static_cast<size_t>(row)];
    rows[static_cast<size_t>(row)] = FillTo(Cut(under, 0, left), left) +
                                     FillTo(Cut(overlay[i], left - x, right - x), right - left) +
                                     Cut(under, right, std::numeric_limits<int>::max());
  }
  return Join(rows);
}

}  // namespace style
