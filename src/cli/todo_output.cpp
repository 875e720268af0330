#include "cli/todo_output.h"

#include <fmt/format.h>

#include "cli/output.h"

namespace cli {

namespace {

std::string_view Checkbox(const todo::Item& item) {
  return item.IsDone() ? "[x]" : "[ ]";
}

// The empty line, the heading and one numbered line per item of one status; first_number is the
// number of the section's first item. Writes nothing for a section without items.
void renderTodoListSection(std::string& output, const Palette& palette, std::string_view heading,
                           std::span<const todo::Item> items, size_t first_number, bool show_ids) {
  if (items.empty()) {
    return;
  }
  output += "\n";
  output += palette.cliLabelStyle(heading);
  output += "\n";
  for (size_t i = 0; i < items.size(); ++i) {
    output += fmt::format("  {}. {} ", first_number + i, Checkbox(items[i]));
    output += palette.cliValueStyle(oneLineTodoText(items[i]));
    output += "\n";
    if (show_ids) {
      writeCLIField(output, palette, "id", items[i].ID);
    }
  }
}

// The line "  [ ] text" (or "[x]").
void writeTodoLine(std::string& output, const Palette& palette, const todo::Item& item) {
  output += "  ";
  output += Checkbox(item);
  output += " ";
  output += palette.cliValueStyle(oneLineTodoText(item));
  output += "\n";
}

}  // namespace

std::string oneLineTodoText(const todo::Item& item) {
  std::string text = cliOneLine(item.Text);
  return text.empty() ? "(empty)" : text;
}

std::string renderTodoList(const Palette& palette, std::span<const todo::Item> items,
                           bool show_ids) {
  std::string output = palette.cliTitleStyle("Todo List");
  output += "\n";
  if (items.empty()) {
    output += "  None\n";
    return output;
  }
  // Room for what an item's line takes in plain text, about 65 bytes with its number, so the
  // text is not copied again and again as it grows.
  output.reserve(output.size() + items.size() * 80);
  size_t open_count = 0;
  while (open_count < items.size() && !items[open_count].IsDone()) {
    ++open_count;
  }
  renderTodoListSection(output, palette, "Open", items.first(open_count), 1, show_ids);
  renderTodoListSection(output, palette, "Completed", items.subspan(open_count), open_count + 1,
                        show_ids);
  return output;
}

std::string renderTodoAddConfirmation(const Palette& palette, const todo::Item& item) {
  std::string output = palette.cliTitleStyle("Added todo");
  output += "\n";
  writeTodoLine(output, palette, item);
  if (!item.SessionID.empty()) {
    writeCLIField(output, palette, "session", item.SessionID);
  }
  if (!item.Branch.empty()) {
    writeCLIField(output, palette, "branch", item.Branch);
  }
  return output;
}

std::string renderTodoConfirmation(const Palette& palette, std::string_view title,
                                   const todo::Item& item) {
  std::string output = palette.cliTitleStyle(title);
  output += "\n";
  writeTodoLine(output, palette, item);
  return output;
}

}  // namespace cli
