#include "widgets/modal.h"

#include <algorithm>
#include <limits>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"

namespace widgets {

namespace {

constexpr int kLineEnd = std::numeric_limits<int>::max();

// line filled with spaces on the right up to width cells.
std::string FillTo(std::string line, int width) {
  line.append(static_cast<size_t>(std::max(width - base::DisplayWidth(line), 0)), ' ');
  return line;
}

// under with its cells from left to right (excluded) replaced by piece: under's cells before
// left, filled with spaces where under is shorter, and its cells from right up to end, both
// passed through paint. Cut by cells, so a wide character under an edge of the piece leaves a
// space and everything outside the piece keeps its column. The one rule by which PlaceOver and
// OverlayLine treat the line beneath.
template <typename Paint>
std::string Splice(std::string_view under, std::string_view piece, int left, int right, int end,
                   const Paint& paint) {
  std::string out = paint(FillTo(style::Cut(under, 0, left), left));
  out.append(piece);
  out += paint(style::Cut(under, right, end));
  return out;
}

std::string Unpainted(std::string text) {
  return text;
}

}  // namespace

std::string PlaceOver(std::string_view background, std::string_view foreground, int x, int y) {
  std::vector<std::string> rows;
  for (const std::string_view row : base::Split(background, "\n")) {
    rows.emplace_back(row);
  }
  const int background_width = style::BlockWidth(background);
  const int foreground_width = style::BlockWidth(foreground);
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
    std::string& under = rows[static_cast<size_t>(row)];
    under = Splice(under, FillTo(style::Cut(overlay[i], left - x, right - x), right - left), left,
                   right, kLineEnd, Unpainted);
  }
  return base::Join(rows, "\n");
}

std::string FitLine(std::string_view line, int width) {
  if (width <= 0) {
    return {};
  }
  while (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // The cut stops before a wide character that would pass the width, so the filling runs after
  // it: the result is exactly width cells either way.
  return FillTo(style::Truncate(line, width), width);
}

std::vector<std::string> FitLines(std::string_view text, int width, int height) {
  std::vector<std::string> lines = base::BlockLines(text);
  lines.resize(static_cast<size_t>(std::max(height, 0)));
  for (std::string& line : lines) {
    line = FitLine(line, width);
  }
  return lines;
}

std::string OverlayLine(std::string_view background_line, std::string_view overlay_line, int left,
                        int overlay_width, int total_width, const style::Style& dim,
                        style::ColorProfile profile) {
  if (overlay_width <= 0) {
    return FitLine(background_line, total_width);
  }
  const std::string background = FitLine(style::Strip(background_line), total_width);
  left = std::clamp(left, 0, std::max(total_width, 0));
  int right = left + overlay_width;
  std::string overlay(overlay_line);
  if (right > total_width) {
    overlay = FitLine(overlay_line, total_width - left);
    right = total_width;
  }
  // The overlay goes in as it is rather than cut like PlaceOver's foreground: a cut re-writes
  // the escape sequences at its edges, and the caller has already fitted the line.
  return Splice(background, overlay, left, right, total_width,
                [&](const std::string& piece) { return dim.Render(piece, profile); });
}

std::string CenterOver(std::string_view background, std::string_view overlay, int width, int height,
                       const style::Style& dim, style::ColorProfile profile) {
  if (width < 1 || height < 1) {
    return std::string(overlay);
  }
  std::vector<std::string> rows = FitLines(background, width, height);
  for (std::string& row : rows) {
    row = dim.Render(row, profile);
  }
  const std::vector<std::string> lines = base::BlockLines(overlay);
  int overlay_width = 0;
  for (const std::string& line : lines) {
    overlay_width = std::max(overlay_width, base::DisplayWidth(line));
  }
  overlay_width = std::min(overlay_width, width);
  const int line_count = static_cast<int>(lines.size());
  const int top = std::max((height - line_count) / 2, 0);
  const int left = std::max((width - overlay_width) / 2, 0);
  for (int i = 0; i < line_count && top + i < height; ++i) {
    const int row = top + i;
    std::string& target = rows[static_cast<size_t>(row)];
    target = OverlayLine(target, FitLine(lines[static_cast<size_t>(i)], overlay_width), left,
                         overlay_width, width, dim, profile);
  }
  return base::Join(rows, "\n");
}

}  // namespace widgets
