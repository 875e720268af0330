#include "cli/todo_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace cli {
namespace {

todo::Item MakeItem(std::string id, std::string text, bool done) {
  todo::Item item;
  item.ID = std::move(id);
  item.Text = std::move(text);
  item.Status = done ? todo::Status::Done() : todo::Status::Open();
  return item;
}

TEST(TodoOutput, OneLineTextJoinsWhiteSpaceRunsAndNamesBlankText) {
  EXPECT_EQ(oneLineTodoText(MakeItem("a", " first\n\n\tsecond\u00a0 line \r\n", false)),
            "first second line");
  EXPECT_EQ(oneLineTodoText(MakeItem("a", " \n\t", false)), "(empty)");
}

// Each part of a listing in its own role: the title bold white, headings and the id label grey,
// texts and values light grey; numbers and checkboxes unstyled.
TEST(TodoOutput, ListingStylesEachRole) {
  const Palette palette(style::ColorProfile::kTrueColor);
  const std::vector<todo::Item> items = {MakeItem("a1", "open one", false),
                                         MakeItem("b2", "done one", true)};
  const std::string title = "\x1b[1m\x1b[38;2;255;255;255mTodo List\x1b[0m\n";
  const auto label = [](const std::string& text) {
    return "\x1b[38;2;136;136;136m" + text + "\x1b[0m";
  };
  const auto value = [](const std::string& text) {
    return "\x1b[38;2;221;221;221m" + text + "\x1b[0m";
  };
  EXPECT_EQ(renderTodoList(palette, items, true),
            title + "\n" + label("Open") + "\n  1. [ ] " + value("open one") + "\n  " +
                label("id:") + " " + value("a1") + "\n\n" + label("Completed") + "\n  2. [x] " +
                value("done one") + "\n  " + label("id:") + " " + value("b2") + "\n");
  EXPECT_EQ(renderTodoList(palette, {}, false), title + "  None\n");
}

}  // namespace
}  // namespace cli
