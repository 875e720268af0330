// The todo overlay of the real binary in a pseudo-terminal: changes made there reach the todo
// file that the command line reads, and changes made by the command line reach the overlay.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tui_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TuiTodoTest : public TuiTest {
 protected:
  // A UI on an open session with the todo overlay open over it.
  std::unique_ptr<testsupport::PtyScreen> StartWithTodos() {
    Open("Tidy the backlog");
    auto pty = Start(repo_.root());
    if (pty == nullptr) {
      return nullptr;
    }
    EXPECT_TRUE(pty->WaitForText("Tidy the backlog")) << pty->screen().Text();
    pty->Send("/");
    EXPECT_TRUE(pty->WaitForText("/todo")) << pty->screen().Text();
    pty->Send("todo");
    pty->Send("\r");
    EXPECT_TRUE(pty->WaitForText("Repo-wide follow-up work")) << pty->screen().Text();
    return pty;
  }

  // "q" closes the overlay, then quits.
  static void CloseAndQuit(testsupport::PtyScreen& pty) {
    pty.Send("q");
    ASSERT_TRUE(pty.WaitFor([&] { return !pty.screen().Contains("Repo-wide follow-up work"); }))
        << pty.screen().Text();
    QuitAndExpectTerminalRestored(pty);
  }

  std::string TodoList() const {
    const RunResult list = Run({"todo", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    return list.out;
  }
};

TEST_F(TuiTodoTest, AddsATwoLineTodoThroughTheComposerAndTogglesIt) {
  auto pty = StartWithTodos();
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("No todos yet")) << pty->screen().Text();
  pty->Send("a");
  pty->Send("Check the");
  pty->Send("\x1b\r");  // alt+enter: a new line in the composer
  pty->Send("quota limits");
  ASSERT_TRUE(pty->WaitForText("quota limits")) << pty->screen().Text();
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("> 1  [ ]  Check the") &&
           pty->screen().Contains("1 open / 0 completed") && pty->screen().Contains("Added todo");
  })) << pty->screen().Text();
  EXPECT_THAT(TodoList(), HasSubstr("1. [ ] Check the quota limits"));

  pty->Send(" ");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("[x]  Check the") &&
           pty->screen().Contains("0 open / 1 completed");
  })) << pty->screen().Text();
  EXPECT_EQ(TodoList(), "Todo List\n\nCompleted\n  1. [x] Check the quota limits\n");
  CloseAndQuit(*pty);
}

TEST_F(TuiTodoTest, DeletesAfterConfirmationAndShowsTodosAddedElsewhere) {
  ASSERT_EQ(Run({"todo", "add", "Keep me"}).status, 0);
  ASSERT_EQ(Run({"todo", "add", "Drop me"}).status, 0);
  auto pty = StartWithTodos();
  ASSERT_NE(pty, nullptr);
  ASSERT_TRUE(pty->WaitForText("2  [ ]  Drop me")) << pty->screen().Text();

  pty->Send("\x1b[B");  // down
  pty->Send("d");
  ASSERT_TRUE(pty->WaitForText("Delete selected todo? y/n")) << pty->screen().Text();
  pty->Send("n");
  ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Delete selected todo?"); }))
      << pty->screen().Text();
  EXPECT_THAT(TodoList(), HasSubstr("Drop me"));
  pty->Send("d");
  ASSERT_TRUE(pty->WaitForText("Delete selected todo? y/n")) << pty->screen().Text();
  pty->Send("y");
  ASSERT_TRUE(pty->WaitFor([&] {
    return !pty->screen().Contains("Drop me") && pty->screen().Contains("Deleted todo");
  })) << pty->screen().Text();
  EXPECT_THAT(TodoList(), Not(HasSubstr("Drop me")));

  // Added by another process: the overlay shows it once it reloads after its next change.
  ASSERT_EQ(Run({"todo", "add", "From the command line"}).status, 0);
  EXPECT_FALSE(pty->screen().Contains("From the command line"));
  pty->Send("\r");  // completes "Keep me", which reloads the list
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("From the command line") &&
           pty->screen().Contains("[x]  Keep me");
  })) << pty->screen().Text();
  CloseAndQuit(*pty);
}

}  // namespace
}  // namespace e2e
