#include "tui/overlay.h"

#include <algorithm>

#include "base/text_width.h"
#include "style/ansi.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

std::string fitOverlayLine(std::string_view line, int width) {
  if (width <= 0) {
    return {};
  }
  while (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // The cut stops before a wide character that would pass the width, so the filling runs after
  // it: the result is exactly width cells either way.
  std::string fitted = style::Truncate(line, width);
  fitted.append(static_cast<size_t>(std::max(width - base::DisplayWidth(fitted), 0)), ' ');
  return fitted;
}

std::string fitHelpOverlayLine(std::string_view line, int width) {
  return fitOverlayLine(line, width);
}

std::vector<std::string> fitOverlayLines(std::string_view text, int width, int height) {
  std::vector<std::string> lines = splitRenderedLines(text);
  lines.resize(static_cast<size_t>(std::max(height, 0)));
  for (std::string& line : lines) {
    line = fitOverlayLine(line, width);
  }
  return lines;
}

std::string overlayLine(std::string_view background_line, std::string_view overlay_line, int left,
                        int overlay_width, int total_width, style::ColorProfile profile) {
  if (overlay_width <= 0) {
    return fitOverlayLine(background_line, total_width);
  }
  const std::string background = fitOverlayLine(style::Strip(background_line), total_width);
  left = std::clamp(left, 0, std::max(total_width, 0));
  int right = left + overlay_width;
  std::string overlay(overlay_line);
  if (right > total_width) {
    overlay = fitOverlayLine(overlay_line, total_width - left);
    right = total_width;
  }
  // Cut by cells, so a wide background character under an edge of the overlay leaves a space
  // and the line keeps its exact width.
  return overlayDimStyle.Render(style::Cut(background, 0, left), profile) + overlay +
         overlayDimStyle.Render(style::Cut(background, right, total_width), profile);
}

std::string overlayBlock(std::string_view background, std::string_view overlay, int width,
                         int height, style::ColorProfile profile) {
  if (width < 1 || height < 1) {
    return std::string(overlay);
  }
  std::vector<std::string> rows = fitOverlayLines(background, width, height);
  for (std::string& row : rows) {
    row = overlayDimStyle.Render(row, profile);
  }
  const std::vector<std::string> lines = splitRenderedLines(overlay);
  int overlay_width = 0;
  for (const std::string& line : lines) {
    overlay_width = std::max(overlay_width, base::DisplayWidth(line));
  }
  overlay_width = std::min(overlay_width, width);
  const int line_count = static_cast<int>(lines.size());
  const int top = std::max((height - line_count) / 2, 0);
  const int left = std::max((width - overlay_width) / 2, 0);
  for (int i = 0; i < line_count; ++i) {
    const int row = top + i;
    if (row >= height) {
      break;
    }
    std::string& target = rows[static_cast<size_t>(row)];
    target = overlayLine(target, fitHelpOverlayLine(lines[static_cast<size_t>(i)], overlay_width),
                         left, overlay_width, width, profile);
  }
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += rows[i];
  }
  return out;
}

}  // namespace tui
