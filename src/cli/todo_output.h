#pragma once

// The output blocks of the todo commands. Each returns complete lines ending in "\n".

#include <span>
#include <string>
#include <string_view>

#include "cli/palette.h"
#include "todo/todo.h"

namespace cli {

// The item's text on one line, white-space runs made single blanks; "(empty)" for a blank text.
std::string oneLineTodoText(const todo::Item& item);

// "Todo List", then "  None" for no items, or the "Open" and "Completed" sections numbering the
// items from 1 in display order (open first), each item followed by an "id" field line when
// show_ids is set. The items must already be in display order.
std::string renderTodoList(const Palette& palette, std::span<const todo::Item> items,
                           bool show_ids);

// "Added todo", the item's checkbox and text, then "session" and "branch" field lines for the
// attribution it has.
std::string renderTodoAddConfirmation(const Palette& palette, const todo::Item& item);

// The title ("Edited todo", "Completed todo", ...), then the item's checkbox and text.
std::string renderTodoConfirmation(const Palette& palette, std::string_view title,
                                   const todo::Item& item);

}  // namespace cli
