// The handoff preview of the real binary in a pseudo-terminal: a repository with three changed
// files, the diff cursor, folding, search, saving and copying through a clipboard program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/temp_dir.h"
#include "tui_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

class TuiHandoffTest : public TuiTest {
 protected:
  // a.txt, b.txt and c.txt committed, a session opened, then each file changed.
  void ChangeThreeFiles() {
    repo_.WriteFile("a.txt", "alpha one\nalpha two\n");
    repo_.WriteFile("b.txt", "beta one\n");
    repo_.WriteFile("c.txt", "gamma one\n");
    repo_.CommitAll("three files");
    Open("Rework the three files");
    repo_.WriteFile("a.txt", "alpha one\nalpha changed\n");
    repo_.WriteFile("b.txt", "beta one\nbeta zebra\n");
    repo_.WriteFile("c.txt", "gamma two\n");
  }

  // A directory holding "xclip", which writes what it is given to clipboard_.
  std::string FakeClipboardDir() {
    const std::string dir = bin_.path();
    const std::string program = dir + "/xclip";
    std::ofstream(program) << "#!/bin/sh\ncat > '" << clipboard_ << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return dir;
  }

  // Waits for the session of ChangeThreeFiles, then asks for its handoff through the palette.
  static void RequestHandoff(PtyScreen& pty) {
    ASSERT_TRUE(pty.WaitForText("Rework the three files")) << pty.screen().Text();
    pty.Send("/");
    ASSERT_TRUE(pty.WaitForText("/handoff")) << pty.screen().Text();
    pty.Send("handoff");
    pty.Send("\r");
  }

  // The row of the screen holding text; -1 when none does.
  static int RowOf(const PtyScreen& pty, std::string_view text) {
    for (int row = 0; row < pty.screen().rows(); ++row) {
      if (pty.screen().Row(row).find(text) != std::string::npos) {
        return row;
      }
    }
    return -1;
  }

  testsupport::TempDir bin_;
  std::string clipboard_ = bin_.path() + "/clipboard.txt";
};

TEST_F(TuiHandoffTest, FoldsSearchesSavesAndCopiesTheHandoff) {
  ChangeThreeFiles();
  const char* path = std::getenv("PATH");
  auto pty = Start(repo_.root(), {"PATH=" + FakeClipboardDir() + ":" + (path ? path : ""),
                                  "DISPLAY=:99", "WAYLAND_DISPLAY="});
  ASSERT_NE(pty, nullptr);
  RequestHandoff(*pty);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("Handoff Preview") && pty->screen().Contains("[y Copy] [s Save]");
  })) << pty->screen().Text();

  // The cursor on the first diff: its lines on the lighter background, the others' not.
  const auto background = [&](std::string_view text) {
    const int row = RowOf(*pty, text);
    if (row < 0) {
      return -1;
    }
    const auto col = static_cast<int>(pty->screen().Row(row).find(text));
    return pty->screen().CellAt(row, col).bg.index;
  };
  // The header may be on screen before the body's rows have arrived.
  ASSERT_TRUE(pty->WaitFor([&] { return background("+beta zebra") == 235; }))
      << pty->screen().Text();
  pty->Send("]");
  ASSERT_TRUE(pty->WaitFor([&] { return background("+alpha changed") == 236; }))
      << pty->screen().Text();
  EXPECT_EQ(background("+beta zebra"), 235);

  // Enter folds it.
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->screen().Contains("▶ a.txt") &&
           pty->screen().Contains("Diff collapsed. Click heading to expand.") &&
           !pty->screen().Contains("+alpha changed");
  })) << pty->screen().Text();

  // Search: the match counted, jumped to and highlighted.
  pty->Send("/");
  pty->Send("zebra");
  ASSERT_TRUE(pty->WaitForText("Search: zebra")) << pty->screen().Text();
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText("1/1 match")) << pty->screen().Text();
  ASSERT_TRUE(pty->WaitFor([&] { return background("zebra") != 235; })) << pty->screen().Text();
  pty->Send("\x1b");
  ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Search:"); }))
      << pty->screen().Text();

  // Save, after the question the folded diff asks.
  const std::string saved = repo_.Join(".tavrin/handoffs/notes.md");
  const auto save = [&] {
    pty->Send("s");
    ASSERT_TRUE(pty->WaitForText("1 diff context excluded")) << pty->screen().Text();
    pty->Send("y");
    ASSERT_TRUE(pty->WaitForText("Save as: ")) << pty->screen().Text();
    pty->Send(std::string(40, '\x7f'));
    pty->Send("notes\r");
  };
  save();
  ASSERT_TRUE(pty->WaitForText("Saved to ")) << pty->screen().Text();
  const std::string text = testsupport::ReadFileOrFail(saved);
  EXPECT_THAT(text, HasSubstr("#### b.txt\n\n```diff\n"));
  EXPECT_THAT(text, HasSubstr("#### c.txt\n\n```diff\n"));
  EXPECT_THAT(text, Not(HasSubstr("#### a.txt")));
  EXPECT_THAT(text, Not(HasSubstr("▼")));

  // The same name again: refused, the first file untouched.
  save();
  ASSERT_TRUE(pty->WaitForText("Handoff file already exists: notes.md")) << pty->screen().Text();
  EXPECT_EQ(testsupport::ReadFileOrFail(saved), text);
  pty->Send(" ");  // dismisses the error

  // Copy hands the clipboard program the same text.
  pty->Send("y");
  ASSERT_TRUE(pty->WaitForText("1 diff context excluded")) << pty->screen().Text();
  pty->Send("y");
  ASSERT_TRUE(pty->WaitForText("Copied to clipboard")) << pty->screen().Text();
  EXPECT_EQ(testsupport::ReadFileOrFail(clipboard_), text);

  pty->Send("q");
  ASSERT_TRUE(pty->WaitFor([&] { return !pty->screen().Contains("Handoff Preview"); }))
      << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);
}

TEST_F(TuiHandoffTest, TodoListOpenedFromThePreviewKeepsItsTodoSectionInStep) {
  ChangeThreeFiles();
  ASSERT_EQ(Run({"todo", "add", "-m", "Ship the preview"}).status, 0);
  auto pty = Start(repo_.root());
  ASSERT_NE(pty, nullptr);
  RequestHandoff(*pty);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(pty->WaitForText("☐ Ship the preview")) << pty->screen().Text();

  pty->Send("t");
  ASSERT_TRUE(pty->WaitForText("1  [ ]  Ship the preview")) << pty->screen().Text();
  pty->Send(" ");
  ASSERT_TRUE(pty->WaitForText("[x]  Ship the preview")) << pty->screen().Text();
  pty->Send("q");
  ASSERT_TRUE(pty->WaitForText("☑ Ship the preview")) << pty->screen().Text();
  EXPECT_THAT(Run({"todo", "list"}).out, HasSubstr("[x]"));
  pty->Send("q");
  ASSERT_TRUE(pty->WaitForText("q quit")) << pty->screen().Text();
  QuitAndExpectTerminalRestored(*pty);
}

}  // namespace
}  // namespace e2e
