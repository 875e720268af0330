// Drawing the session list: the column widths, the framed table of header and rows with the
// filter bar above them, and the texts shown in place of the table.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "style/place.h"
#include "tui/session_list_screen.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

constexpr std::string_view kColumnGap = "  ";

// The cells of a row or of the header, in column order, joined with the gap.
std::string JoinCells(const std::vector<std::string>& cells) {
  return base::Join(cells, kColumnGap);
}

}  // namespace

columnWidths calcColumnWidths(int width) {
  columnWidths cw;
  cw.showAuthor = width >= 54;
  const int columns = cw.showAuthor ? 5 : 4;
  const int units = cw.showAuthor ? 12 : 10;
  // The gaps between the columns and the frame with its padding take the rest.
  int available = width - 2 * (columns - 1) - 4;
  if (available <= 0) {
    available = 1;
  }
  // n units of available / units cells, truncated: integer arithmetic gives the exact
  // truncation where a floating-point unit could land just under a whole number.
  const auto share = [&](int n) { return n * available / units; };
  cw.id = std::max(share(3), 10);
  cw.branch = std::max(share(3), 8);
  cw.author = cw.showAuthor ? std::max(share(2), 6) : 0;
  cw.started = std::max(share(3), 12);
  cw.status = std::max(share(1), 6);
  const int total = cw.id + cw.branch + cw.author + cw.started + cw.status;
  if (total > available) {
    for (int* column : {&cw.id, &cw.branch, &cw.author, &cw.started, &cw.status}) {
      if (column == &cw.author && !cw.showAuthor) {
        continue;
      }
      *column = std::max(*column * available / total, 1);
    }
  } else {
    cw.id += available - total;
  }
  return cw;
}

std::string SessionListScreen::renderHeader(const columnWidths& cw, const Shared& shared) const {
  std::vector<std::string> cells = {padCell("TITLE", cw.id), padCell("BRANCH", cw.branch)};
  if (cw.showAuthor) {
    cells.push_back(padCell("AUTHOR", cw.author));
  }
  cells.push_back(padCell("STARTED", cw.started));
  cells.push_back(padCell("STATUS", cw.status));
  return listHeaderStyle.Render(JoinCells(cells), shared.profile);
}

std::string SessionListScreen::renderRow(const session::SessionRecord& record,
                                         const columnWidths& cw, const Shared& shared) const {
  const auto fit = [](std::string_view text, int width) {
    return padCell(truncateCell(base::TerminalSafe(text), width), width);
  };
  const auto message = start_messages_.find(record.ID);
  const std::string& title =
      message == start_messages_.end() || message->second.empty() ? record.ID : message->second;
  std::vector<std::string> cells = {fit(title, cw.id), fit(record.Branch, cw.branch)};
  if (cw.showAuthor) {
    cells.push_back(fit(record.Author, cw.author));
  }
  cells.push_back(fit(shared.displayTime.DateTime(record.Started), cw.started));
  // The status is never cut, so on a very narrow screen it may run past its column.
  const std::string status = record.Closed ? statusClosedStyle.Render("closed", shared.profile)
                                           : statusActiveStyle.Render("active", shared.profile);
  cells.push_back(padCell(status, cw.status));
  return JoinCells(cells);
}

std::string SessionListScreen::renderFilterBar() const {
  const std::string count = !filtered_.empty() || filter_.Empty()
                                ? fmt::format(" ({} matches)", filtered_.size())
                                : std::string(" (no matches)");
  return "Filter: " + filter_.Value() + count;
}

int SessionListScreen::Layout(const Frame& frame, const Shared& /*shared*/) {
  cw_ = calcColumnWidths(frame.width);
  // The table fills the rows above the bottom block; the scroll position is brought to that
  // height for drawing only, so the paging keys keep moving by the terminal's height.
  const int height = std::max(frame.bodyHeight(), 1);
  drawn_ = scroll_;
  drawn_.SetContentLines(rows_.Count());
  drawn_.SetHeight(visibleRows(height));
  drawn_.EnsureVisible(cursor());
  if (err_) {
    return countLines(err_->message());
  }
  if (!loaded_ || sessions_.empty()) {
    return 1;
  }
  return visibleRows(height) + (filter_mode_ ? 4 : 3);
}

std::string SessionListScreen::renderTable(const Shared& shared) const {
  std::vector<std::string> lines;
  if (filter_mode_) {
    lines.push_back(renderFilterBar());
  }
  lines.push_back(renderHeader(cw_, shared));
  const int first = drawn_.Offset();
  const int rows = drawn_.Height();
  for (int row = first; row < first + rows; ++row) {
    if (row >= static_cast<int>(filtered_.size())) {
      // Empty lines keep the block at its full height.
      lines.emplace_back();
      continue;
    }
    std::string line = renderRow(sessions_[filtered_[static_cast<size_t>(row)]], cw_, shared);
    if (row == cursor()) {
      line = listSelectedRowStyle.Render(line, shared.profile);
    }
    lines.push_back(std::move(line));
  }
  return panelStyle.Render(base::Join(lines, "\n"), shared.profile);
}

std::string SessionListScreen::View(const Frame& frame, const Shared& shared) const {
  std::string body;
  if (err_) {
    body = err_->message();
  } else if (!loaded_) {
    body = "Loading sessions...";
  } else if (sessions_.empty()) {
    body = "No sessions found.";
  } else {
    body = renderTable(shared);
  }
  return style::Place(shared.Width, std::max(frame.bodyHeight(), 1), style::Align::kStart,
                      style::Align::kStart, body);
}

}  // namespace tui
