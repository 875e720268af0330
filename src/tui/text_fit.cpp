/*
 * Cuts, pads and formats short pieces of text for terminal lines. Widths are measured with
 * base::DisplayWidth, so a wide character counts as two cells and an escape sequence as none,
 * whatever their length in bytes. An input line passes through a chain: renderBoundedInputContent
 * works out the room left for the input, renderInputTail reserves a cell for the marker, and
 * truncateInputSuffixToWidth picks the tail that fits. The functions share no state beyond the
 * ellipsis constant.
 */
#include "tui/text_fit.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"

namespace tui {

namespace {

constexpr std::string_view kEllipsis = "…";

}  // namespace

std::string truncateCell(std::string_view text, int width) {
  if (base::DisplayWidth(text) <= width) {
    return std::string(text);
  }
  // The marker's cell comes off the width first: "abcdef" at 4 leaves room for 3 and gives "abc…".
  // At width 0 the room is held at 0 and the marker still appears, one cell over the width.
  const int room = std::max(width - base::DisplayWidth(kEllipsis), 0);
  return style::Truncate(text, room) + std::string(kEllipsis);
}

std::string padCell(std::string_view text, int width) {
  std::string out(text);
  // The maximum must be taken before the cast: for "abcdef" at 3 the difference is -3, which as a
  // size_t would be an enormous count.
  out.append(static_cast<size_t>(std::max(width - base::DisplayWidth(text), 0)), ' ');
  return out;
}

std::string truncateInputToWidth(std::string_view text, int width) {
  if (width < 1) {
    return {};
  }
  return style::Truncate(text, width);
}

std::string truncateInputSuffixToWidth(std::string_view text, int width) {
  if (width <= 0) {
    return {};
  }
  const int total = base::DisplayWidth(text);
  if (total <= width) {
    return std::string(text);
  }
  // Dropping the shortest head of at least (total - width) cells leaves the longest tail that
  // fits; a wide character straddling that point goes with the head.
  const int drop = total - width;
  // Three two-cell characters at width 3 need a drop of 3, but the cut can only reach 2 cells.
  // Asking for 4 then takes the straddling character too, leaving a tail of 2 cells. One extra
  // cell is enough because a character is at most two cells wide.
  std::string_view head = base::CutToWidth(text, drop);
  if (base::DisplayWidth(head) < drop) {
    head = base::CutToWidth(text, drop + 1);
  }
  // head is a prefix of text, so its size in bytes is the offset where the tail begins.
  return std::string(text.substr(head.size()));
}

std::string renderInputTail(std::string_view text, int width) {
  if (width <= 0) {
    return {};
  }
  if (base::DisplayWidth(text) <= width) {
    return std::string(text);
  }
  const int marker = base::DisplayWidth(kEllipsis);
  if (width > marker) {
    return std::string(kEllipsis) + truncateInputSuffixToWidth(text, width - marker);
  }
  return style::Truncate(kEllipsis, width);
}

std::string renderBoundedInputContent(std::string_view prefix, std::string_view input,
                                      std::string_view cursor_cell, std::string_view suffix,
                                      int width) {
  // The room can be zero or negative when the fixed parts fill the width; renderInputTail then
  // yields nothing, and the last cut shortens the fixed parts themselves.
  const int room = width - base::DisplayWidth(prefix) - base::DisplayWidth(cursor_cell) -
                   base::DisplayWidth(suffix);
  std::string line(prefix);
  line += renderInputTail(input, room);
  line += cursor_cell;
  line += suffix;
  return truncateInputToWidth(line, width);
}

std::string clampPreviewLine(std::string_view line, int width) {
  // Tabs are replaced before the cut so that their cells count towards the width. Only carriage
  // returns at the end are removed; one inside the line stays.
  std::string expanded = base::ReplaceAll(line, "\t", "    ");
  while (!expanded.empty() && expanded.back() == '\r') {
    expanded.pop_back();
  }
  return style::Truncate(expanded, std::max(width, 1));
}

std::vector<std::string> clampPreviewLines(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) {
    out.push_back(clampPreviewLine(line, width));
  }
  return out;
}

std::string formatInt(int64_t value) {
  return fmt::format("{}", value);
}

std::string formatDuration(std::chrono::nanoseconds duration) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  if (duration < std::chrono::nanoseconds::zero()) {
    duration = std::chrono::nanoseconds::zero();
  }
  // Halfway rounds up; dividing first keeps the largest durations from overflowing.
  int64_t total = std::chrono::duration_cast<minutes>(duration).count();
  // For 59m 30s the total goes from 59 to 60. Splitting into units happens after this, so the
  // carry shows as "1h" rather than "60m".
  if (duration % minutes(1) >= seconds(30)) {
    ++total;
  }
  if (total < 1) {
    return "less than 1m";
  }
  constexpr int64_t kMinutesPerDay = int64_t{24} * 60;
  // 1d 4h 30m is 1710 minutes: 1710 / 1440 is 1 day, and 28 % 24 is 4 hours.
  const int64_t days = total / kMinutesPerDay;
  const int64_t hours = total / 60 % 24;
  const int64_t mins = total % 60;
  std::string out;
  const auto add = [&](int64_t count, char unit) {
    out += out.empty() ? "" : " ";
    out += std::to_string(count);
    out += unit;
  };
  if (days > 0) {
    add(days, 'd');
  }
  if (hours > 0) {
    add(hours, 'h');
  }
  // The result is never empty: total is at least 1 here, so with no days and no hours the minutes
  // are above zero.
  if (days == 0 && mins > 0) {
    add(mins, 'm');
  }
  return out;
}

}  // namespace tui
