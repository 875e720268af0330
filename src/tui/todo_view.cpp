#include "tui/todo_view.h"

#include <algorithm>
#include <string>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "base/text_width.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"
#include "tui/todo_commands.h"

namespace tui {

namespace {

constexpr std::string_view kKeyHint =
    "↑/↓ select  a add  e edit  enter toggle  c copy  d delete  q close";

// Must equal the number of entries renderTodoHeaderLines returns, since ScrollableRows takes this
// many rows off the body.
int HeaderLineCount() {
  return 2;
}

// Starts at 1 so that 0 still takes one column; 9 gives 1, 10 gives 2 and 120 gives 3.
int DigitCount(size_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// The row's prefix is "> " or "  ", the number, two spaces, the checkbox and two spaces.
int RowPrefixWidth(int number_width) {
  // With 12 items the number takes 2 cells and the prefix 2 + 2 + 2 + 3 + 2 = 11. A change to the
  // prefix built in renderTodoRow has to be made here too, or wrapped lines lose their alignment
  // and the measured line counts drift.
  return 2 + number_width + 2 + 3 + 2;
}

// The number of lines wrapVisualLine makes of text at room cells (room of 1 or more), without
// building them for the plain printable ASCII that most todos are: a long list is measured on
// every key.
int RowLineCount(std::string_view text, int room) {
  int count = 0;
  for (std::string_view piece : base::Split(text, "\n")) {
    // Trailing blanks are dropped before counting, so spaces past the edge do not add a line. A
    // piece of blanks alone becomes empty.
    const size_t end = piece.find_last_not_of(" \t");
    piece = end == std::string_view::npos ? std::string_view() : piece.substr(0, end + 1);
    const bool plain =
        std::all_of(piece.begin(), piece.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!plain) {
      count += static_cast<int>(wrapVisualLine(base::TerminalSafe(piece), room).size());
      continue;
    }
    const int cells = static_cast<int>(piece.size());
    // Rounds up: 25 cells in a room of 10 give (25 + 9) / 10 = 3 lines. The first case also covers
    // an empty piece, which still takes one line where the division would give 0.
    count += cells <= room ? 1 : (cells + room - 1) / room;
  }
  return count;
}

int CountOpen(const std::vector<todo::Item>& items) {
  return static_cast<int>(items.size()) - countCompletedTodos(items);
}

// Both forms are three cells wide, the 3 that RowPrefixWidth counts.
std::string todoCheckbox(const todo::Item& item, style::ColorProfile profile) {
  return item.IsDone() ? todoDoneCheckStyle.Render("[x]", profile)
                       : todoOpenCheckStyle.Render("[ ]", profile);
}

std::string renderTodoSectionHeader(std::string_view name, int count, int w,
                                    style::ColorProfile profile) {
  return fitTodoLine(todoAccentStyle.Render(name, profile) + " " +
                         todoMutedStyle.Render(std::to_string(count), profile),
                     w);
}

std::vector<std::string> renderTodoHeaderLines(int w, const TodoListState& state,
                                               style::ColorProfile profile) {
  const int done = countCompletedTodos(state.items);
  const int open = static_cast<int>(state.items.size()) - done;
  std::string subtitle = "Repo-wide follow-up work";
  // selected counts from 0 and is shown from 1, so 4 among 12 items reads "selected 5/12". With no
  // selection the part is left out.
  if (!state.items.empty() && state.selected >= 0) {
    subtitle += "  selected " + std::to_string(state.selected + 1) + "/" +
                std::to_string(state.items.size());
  }
  return {alignTodoLine(
              todoTitleStyle.Render("Todo List", profile),
              todoAccentStyle.Render(
                  std::to_string(open) + " open / " + std::to_string(done) + " completed", profile),
              w),
          fitTodoLine(todoMutedStyle.Render(subtitle, profile), w)};
}

// A yes/no question framed in the warning colour, as wide as the content.
std::string renderTodoPrompt(std::string_view question, int w, style::ColorProfile profile) {
  // A width of 0 or less counts as 80. The question is cut to the width inside the frame so that
  // it stays on one line.
  const int prompt_width = std::max(1, (w > 0 ? w : 80) - warningBoxStyle.HorizontalFrameSize());
  return warningBoxStyle.Width(prompt_width)
      .Render(clampPreviewLine(question, prompt_width), profile);
}

// The lines under the body, a framed prompt counting as one entry.
std::vector<std::string> renderTodoSupplementalLines(int w, const TodoListState& state,
                                                     const Shared& shared) {
  const style::ColorProfile profile = shared.profile;
  std::vector<std::string> lines;
  if (state.deleteConfirm) {
    lines.emplace_back();
    lines.push_back(renderTodoPrompt("Delete selected todo? y/n", w, profile));
  }
  if (state.pruneConfirm) {
    lines.emplace_back();
    lines.push_back(renderTodoPrompt(
        "Prune " + completedTodoCount(state.pruneCount) + "? Open todos will be kept. y/n", w,
        profile));
  }
  if (!shared.ErrorMessage.empty()) {
    // Cut first: the style wraps what is wider than its width.
    const int room = std::max(1, w - errorStyle.HorizontalFrameSize());
    lines.push_back(
        fitTodoLine(errorStyle.Width(w).Render(
                        clampPreviewLine(" ERROR: " + shared.ErrorMessage, room), profile),
                    w));
  }
  if (!shared.HandoffMsg.empty()) {
    lines.push_back(fitTodoLine(mutedStyle.Render(" " + shared.HandoffMsg, profile), w));
  }
  // The blank line and the key hint are added in every state, so the result has at least two
  // entries; confirmations and messages come on top and take rows from the body.
  lines.emplace_back();
  lines.push_back(fitTodoLine(todoMutedStyle.Render(kKeyHint, profile), w));
  return lines;
}

// Keeps the last page full: with 30 lines and 10 rows the largest offset is 20, so 25 becomes 20.
// A body shorter than the rows gives 0.
int clampTodoScrollOffset(int offset, int line_count, int rows) {
  if (offset < 0) {
    return 0;
  }
  return std::min(offset, std::max(0, line_count - rows));
}

// 18 body rows with 2 bottom entries leave 18 - 2 - 2 = 14. With 8 rows and 4 entries the result
// would be 2, and the minimum of 3 applies.
int ScrollableRows(int body_rows, size_t supplemental) {
  return std::max(3, body_rows - HeaderLineCount() - static_cast<int>(supplemental));
}

}  // namespace

int todoOverlayWidth(int width) {
  if (width <= 0) {
    return 84;
  }
  // A terminal of 100 gives 84 and one of 70 gives 62. At 50 the preferred 42 is below 48, so the
  // box takes 48, nearly the whole screen.
  const int preferred = std::min(84, width - 8);
  return preferred < 48 ? std::max(20, width - 2) : preferred;
}

int todoOverlayContentWidth(int width) {
  return std::max(1, todoOverlayWidth(width) - todoBoxStyle.HorizontalFrameSize());
}

int todoOverlayBodyRows(int height) {
  if (height <= 0) {
    return 18;
  }
  // A height of 24 gives 14 rows, 15 gives the minimum of 8 and 40 the maximum of 18.
  return std::clamp(height - 10, 8, 18);
}

std::string fitTodoLine(std::string_view line, int width) {
  return padCell(clampPreviewLine(line, width), width);
}

std::string centerTodoLine(std::string_view line, int width) {
  std::string clamped = clampPreviewLine(line, width);
  const int shown = base::DisplayWidth(clamped);
  if (shown >= width) {
    return clamped;
  }
  // The left margin is rounded down, so an odd cell ends up on the right: 9 cells in 20 get 5
  // spaces before and 6 after.
  return fitTodoLine(std::string(static_cast<size_t>((width - shown) / 2), ' ') + clamped, width);
}

std::string alignTodoLine(std::string_view left, std::string_view right, int width) {
  if (width <= 0) {
    return {};
  }
  if (right.empty()) {
    return fitTodoLine(left, width);
  }
  const int right_width = base::DisplayWidth(right);
  if (right_width >= width) {
    return fitTodoLine(right, width);
  }
  // Two cells are set aside as the gap. At width 40 with a right part of 20, a left part of 30 is
  // cut to 18. A left part with no room still gets one cell, and the last fit holds the total to
  // width.
  const int left_room = width - right_width - 2;
  const std::string cut = clampPreviewLine(left, left_room > 0 ? left_room : 1);
  const int gap = std::max(1, width - base::DisplayWidth(cut) - right_width);
  return fitTodoLine(cut + std::string(static_cast<size_t>(gap), ' ') + std::string(right), width);
}

// Wraps the text beside the prefix. The first line carries marker, number and checkbox, and later
// lines get as many spaces, so the text stays in one column. number_width must be the one the
// caller measured with.
std::string renderTodoRow(int index, bool selected, int w, int number_width, const todo::Item& item,
                          style::ColorProfile profile) {
  std::string number = std::to_string(index + 1);
  // Right-aligns the number: with a number_width of 2, row 7 becomes " 7" and lines up with row
  // 12.
  number.insert(0, static_cast<size_t>(std::max(0, number_width - static_cast<int>(number.size()))),
                ' ');
  const std::string prefix = (selected ? todoAccentStyle.Render(">", profile) : " ") + " " +
                             todoNumberStyle.Render(number, profile) + "  " +
                             todoCheckbox(item, profile) + "  ";
  const int p = RowPrefixWidth(number_width);
  const int room = std::max(1, w - p);
  const style::Style& text_style = item.IsDone() ? todoDoneTextStyle : bodyTextStyle;
  const std::vector<std::string> pieces = wrapVisualLine(base::TerminalSafe(item.Text), room);
  std::vector<std::string> lines;
  lines.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const int filler = std::max(0, room - base::DisplayWidth(pieces[i]));
    lines.push_back(fitTodoLine((i == 0 ? prefix : std::string(static_cast<size_t>(p), ' ')) +
                                    text_style.Render(pieces[i], profile) +
                                    std::string(static_cast<size_t>(filler), ' '),
                                w));
  }
  // The highlight goes on rows of a single line; a selected row that wraps is marked by its ">"
  // alone.
  if (selected && lines.size() == 1) {
    return todoSelectedRowStyle.Width(w).Render(lines.front(), profile);
  }
  return base::Join(lines, "\n");
}

// from and to of 0 draw no row and only measure, while a negative to means no lower limit. The
// loading and empty states ignore the range and leave firstLine empty.
TodoBody buildTodoBody(int w, const TodoListState& state, style::ColorProfile profile, int from,
                       int to) {
  TodoBody body;
  if (!state.loaded) {
    body.lines = {"", fitTodoLine(mutedStyle.Render("Loading todos...", profile), w)};
    return body;
  }
  if (state.items.empty()) {
    body.lines = {
        "", centerTodoLine(todoEmptyTitleStyle.Render("No todos yet", profile), w),
        centerTodoLine(
            todoMutedStyle.Render("Press a to add your first repo-wide follow-up.", profile), w),
        centerTodoLine(todoHintStyle.Render("Press a", profile), w)};
    return body;
  }
  const auto shown = [&](int line) { return line >= from && (to < 0 || line < to); };
  const int number_width = DigitCount(state.items.size());
  const int room = std::max(1, w - RowPrefixWidth(number_width));
  const int done = countCompletedTodos(state.items);
  bool open_header = false;
  bool done_header = false;
  body.firstLine.reserve(state.items.size());
  for (size_t k = 0; k < state.items.size(); ++k) {
    const todo::Item& item = state.items[k];
    // Each header is added once, at the first item of its kind, which relies on open items coming
    // before done ones. Two open items and one done, each of one line, give a blank at 0, "Open"
    // at 1, rows at 2 and 3, a blank at 4, "Completed" at 5 and a row at 6, so firstLine is 2, 3,
    // 6.
    if (!open_header && item.Status == todo::Status::Open()) {
      open_header = true;
      body.lines.emplace_back();
      body.lines.push_back(renderTodoSectionHeader("Open", CountOpen(state.items), w, profile));
    }
    if (!done_header && item.IsDone()) {
      done_header = true;
      if (open_header) {
        body.lines.emplace_back();
      }
      body.lines.push_back(renderTodoSectionHeader("Completed", done, w, profile));
    }
    const int first = static_cast<int>(body.lines.size());
    body.firstLine.push_back(first);
    const int index = static_cast<int>(k);
    const auto line_count = static_cast<size_t>(RowLineCount(item.Text, room));
    if (!shown(first) && !shown(first + static_cast<int>(line_count) - 1)) {
      // Off screen: only its place counts.
      body.lines.resize(body.lines.size() + line_count);
      continue;
    }
    const std::string row =
        renderTodoRow(index, index == state.selected, w, number_width, item, profile);
    for (std::string_view line : base::Split(row, "\n")) {
      body.lines.emplace_back(line);
    }
  }
  return body;
}

std::vector<std::string> renderTodoLines(int w, int body_rows, const TodoListState& state,
                                         const Shared& shared) {
  body_rows = std::max(1, body_rows);
  std::vector<std::string> lines = renderTodoHeaderLines(w, state, shared.profile);
  const std::vector<std::string> supplemental = renderTodoSupplementalLines(w, state, shared);
  const int rows = ScrollableRows(body_rows, supplemental.size());
  // The first pass only measures, the second draws the rows in sight.
  const int line_count =
      static_cast<int>(buildTodoBody(w, state, shared.profile, 0, 0).lines.size());
  // A body that fits is shown whole whatever the stored scroll is, and it is not padded out to the
  // available rows.
  int from = 0;
  int to = line_count;
  if (line_count > rows) {
    // The offset is clamped here again because state is const and its scroll may be stale. It also
    // keeps from + rows within line_count, so the slice below stays inside the body.
    from = clampTodoScrollOffset(state.scroll, line_count, rows);
    to = from + rows;
  }
  const TodoBody body = buildTodoBody(w, state, shared.profile, from, to);
  lines.insert(lines.end(), body.lines.begin() + from, body.lines.begin() + to);
  lines.insert(lines.end(), supplemental.begin(), supplemental.end());
  return lines;
}

std::string renderTodoView(const TodoListState& state, const Shared& shared) {
  const int w = todoOverlayContentWidth(shared.Width);
  const std::vector<std::string> lines =
      renderTodoLines(w, todoOverlayBodyRows(shared.Height), state, shared);
  return todoBoxStyle.Width(todoOverlayWidth(shared.Width) - 2)
      .Render(base::Join(lines, "\n"), shared.profile);
}

// Counts the same bottom lines that renderTodoLines draws, so opening a confirmation or receiving
// a message lowers the result.
int todoVisibleLineCount(const TodoListState& state, const Shared& shared) {
  const int w = todoOverlayContentWidth(shared.Width);
  return ScrollableRows(todoOverlayBodyRows(shared.Height),
                        renderTodoSupplementalLines(w, state, shared).size());
}

void ensureTodoSelectionVisible(TodoListState& state, const Shared& shared) {
  if (state.items.empty()) {
    state.scroll = 0;
    return;
  }
  // Without a valid selection there is no row to follow, and the scroll stays as it was.
  if (state.selected < 0 || state.selected >= static_cast<int>(state.items.size())) {
    return;
  }
  const TodoBody body =
      buildTodoBody(todoOverlayContentWidth(shared.Width), state, shared.profile, 0, 0);
  // firstLine has entries only for a loaded list, so state.loaded must be set before this is
  // called with items.
  const int line = body.firstLine[static_cast<size_t>(state.selected)];
  const int rows = std::max(1, todoVisibleLineCount(state, shared));
  if (line < state.scroll) {
    state.scroll = line;
  } else if (line >= state.scroll + rows) {
    state.scroll = line - rows + 1;
  }
  // Pulls the scroll back when the list has become shorter than the old offset allows.
  state.scroll = clampTodoScrollOffset(state.scroll, static_cast<int>(body.lines.size()), rows);
}

void clampTodoSelection(TodoListState& state, const Shared& shared) {
  if (state.items.empty()) {
    state.selected = -1;
    state.scroll = 0;
  } else {
    // After the last of six rows is removed, selection 5 becomes 4; -1 becomes 0 once there are
    // items. The bounds are in order only because the empty list is handled above.
    state.selected = std::clamp(state.selected, 0, static_cast<int>(state.items.size()) - 1);
  }
  ensureTodoSelectionVisible(state, shared);
}

}  // namespace tui
