#pragma once

// Drawing the todo overlay: the framed box with its header, the "Open" and "Completed" sections
// of numbered rows, the loading and empty states, the confirmations, the message lines and the
// key hint, and the scrolling that keeps the selected row in sight. Widths are display cells.

#include <string>
#include <string_view>
#include <vector>

#include "style/style.h"
#include "todo/todo.h"
#include "tui/shared.h"

namespace tui {

// What the overlay shows of the list.
struct TodoListState {
  // The open items, then the done ones; a row's number is its position here plus one.
  std::vector<todo::Item> items;
  // The selected row; -1 for none.
  int selected = -1;
  // The first body line shown.
  int scroll = 0;
  // A listing has arrived since the overlay opened.
  bool loaded = false;
  bool deleteConfirm = false;
  bool pruneConfirm = false;
  // How many done items the prune confirmation would remove.
  int pruneCount = 0;
};

// The box's width for a terminal width cells wide: 84 at most, 8 cells short of the screen,
// and below 48 the screen less 2 (20 at least); 84 before a size is known.
int todoOverlayWidth(int width);
// The room inside the frame and its padding.
int todoOverlayContentWidth(int width);
// The rows the box gives its header, body and bottom lines for a terminal height: the height
// less 10, between 8 and 18; 18 before a size is known.
int todoOverlayBodyRows(int height);

// line cut to width and filled with spaces to exactly width cells.
std::string fitTodoLine(std::string_view line, int width);
// line cut to width and centred in it.
std::string centerTodoLine(std::string_view line, int width);
// left and right on one line of width cells, the left part cut to leave right whole.
std::string alignTodoLine(std::string_view left, std::string_view right, int width);

// The body's lines and the first body line of each item's row, in item order.
struct TodoBody {
  std::vector<std::string> lines;
  std::vector<int> firstLine;
};

// The body at content width w: the loading or empty state, or the sections of rows. Only rows
// that meet the lines [from, to) are drawn; the others hold empty lines, so the line numbers are
// those of the whole body.
TodoBody buildTodoBody(int w, const TodoListState& state, style::ColorProfile profile, int from = 0,
                       int to = -1);

// One item's row, its lines joined with "\n", each exactly w cells wide.
std::string renderTodoRow(int index, bool selected, int w, int number_width, const todo::Item& item,
                          style::ColorProfile profile);

// The box's lines for body_rows rows (below 1 counts as 1): header, the shown body lines, the
// confirmations, the message lines and the key hint.
std::vector<std::string> renderTodoLines(int w, int body_rows, const TodoListState& state,
                                         const Shared& shared);

// The framed box for the terminal's size.
std::string renderTodoView(const TodoListState& state, const Shared& shared);

// Body rows left for scrolling below the header and above the bottom lines (3 at least).
int todoVisibleLineCount(const TodoListState& state, const Shared& shared);

// Scrolls as little as needed for the first line of the selected row to be shown.
void ensureTodoSelectionVisible(TodoListState& state, const Shared& shared);

// Keeps the selection on an item (none without items), then in sight.
void clampTodoSelection(TodoListState& state, const Shared& shared);

}  // namespace tui
