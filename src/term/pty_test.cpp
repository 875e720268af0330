// The runtime end to end: testdata/echo_app.cpp in a pseudo-terminal, read through libvterm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "testing/pty_screen.h"

namespace term {
namespace {

using testsupport::MouseMode;
using testsupport::PtyScreen;

class EchoAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = PtyScreen::Start({TERM_ECHO_APP});
    ASSERT_TRUE(started.has_value()) << started.error().message();
    pty = std::move(*started);
    // The Init timer's message is the last of the start-up: from here on the screen is still.
    ASSERT_TRUE(pty->WaitForText("timer: fired")) << pty->screen().Text();
  }

  void ExpectScreenModesOn() const {
    EXPECT_TRUE(pty->screen().AltScreen());
    EXPECT_FALSE(pty->screen().CursorVisible());
    EXPECT_EQ(pty->screen().MouseReporting(), MouseMode::kDrag);
    EXPECT_TRUE(pty->screen().BracketedPaste());
    EXPECT_FALSE(pty->LineMode());
  }

  void ExpectTerminalRestored() const {
    EXPECT_FALSE(pty->screen().AltScreen());
    EXPECT_TRUE(pty->screen().CursorVisible());
    EXPECT_EQ(pty->screen().MouseReporting(), MouseMode::kNone);
    EXPECT_FALSE(pty->screen().BracketedPaste());
    EXPECT_TRUE(pty->LineMode());
  }

  std::unique_ptr<PtyScreen> pty;
};

TEST_F(EchoAppTest, KeysMousePasteAndResizeReachTheModel) {
  ExpectScreenModesOn();
  EXPECT_EQ(pty->screen().Row(0), "size: size 80x24");

  pty->Send("a");
  EXPECT_TRUE(pty->WaitForText("key: key \"a\" runes \"a\"")) << pty->screen().Text();
  pty->Send("\x1b[1;5A");
  EXPECT_TRUE(pty->WaitForText("key: key \"ctrl+up\"")) << pty->screen().Text();
  pty->Send("\x1b");  // a lone Esc, told apart by the decoder's timeout
  EXPECT_TRUE(pty->WaitForText("key: key \"esc\"")) << pty->screen().Text();

  pty->Mouse(0, 12, 5, true);
  EXPECT_TRUE(pty->WaitForText("mouse: mouse 12,5 left press")) << pty->screen().Text();
  pty->Mouse(0, 12, 5, false);
  EXPECT_TRUE(pty->WaitForText("mouse: mouse 12,5 left release")) << pty->screen().Text();

  pty->Paste("one\rtwo\x1b[A");
  EXPECT_TRUE(pty->WaitForText("paste: paste \"one\\ntwo\\x1b[A\"")) << pty->screen().Text();

  pty->Resize(30, 100);
  EXPECT_TRUE(pty->WaitForText("size: size 100x30")) << pty->screen().Text();

  pty->Send("w");
  EXPECT_TRUE(pty->WaitForText("worker: done")) << pty->screen().Text();
}

TEST_F(EchoAppTest, ScreenIsDrawnWithItsStyles) {
  EXPECT_THAT(pty->screen().Rows(),
              ::testing::ElementsAreArray(std::vector<std::string>{"size: size 80x24",
                                                                   "key:",
                                                                   "mouse:",
                                                                   "paste:",
                                                                   "timer: fired",
                                                                   "worker: idle",
                                                                   "bold reverse colour",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   ""}));
  EXPECT_TRUE(pty->screen().CellAt(6, 0).bold);
  EXPECT_FALSE(pty->screen().CellAt(6, 4).bold);
  EXPECT_TRUE(pty->screen().CellAt(6, 5).reverse);
  EXPECT_EQ(pty->screen().CellAt(6, 13).fg.Hex(), "#ff0000");
  EXPECT_EQ(pty->screen().CellAt(6, 13).bg.Hex(), "#0000ff");
  EXPECT_EQ(pty->screen().CellAt(6, 19).bg.Hex(), "");
}

TEST_F(EchoAppTest, OneLineChangeRewritesOnlyThatLine) {
  const size_t mark = pty->output().size();
  pty->Send("b");
  ASSERT_TRUE(pty->WaitForText("key: key \"b\" runes \"b\"")) << pty->screen().Text();
  // Move to row 2, erase it, write it: 32 bytes, against 150 for the first frame.
  EXPECT_EQ(pty->output().substr(mark), "\x1b[2H\x1b[2Kkey: key \"b\" runes \"b\"");
}

TEST_F(EchoAppTest, ClearScreenRepaintsEverything) {
  const size_t mark = pty->output().size();
  pty->Send("c");
  ASSERT_TRUE(pty->WaitForText("bold reverse colour")) << pty->screen().Text();
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->output().find("\x1b[2J", mark) != std::string::npos &&
           pty->screen().Contains("key: key \"c\"");
  })) << pty->screen().Text();
}

TEST_F(EchoAppTest, QuitRestoresTheTerminal) {
  pty->Send("q");
  const std::optional<testsupport::ExitStatus> exit = pty->WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  ExpectTerminalRestored();
}

TEST_F(EchoAppTest, UncaughtExceptionRestoresTheTerminal) {
  pty->Send("x");
  const std::optional<testsupport::ExitStatus> exit = pty->WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->signal, SIGABRT);
  ExpectTerminalRestored();
  // The runtime's report of the exception lands on the shell's screen, after the restore.
  EXPECT_TRUE(pty->screen().Contains("x pressed")) << pty->screen().Text();
}

TEST_F(EchoAppTest, SigtermRestoresTheTerminalAndStillEndsTheProcess) {
  pty->Kill(SIGTERM);
  const std::optional<testsupport::ExitStatus> exit = pty->WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->signal, SIGTERM);
  ExpectTerminalRestored();
}

TEST_F(EchoAppTest, StopSignalRestoresTheTerminalAndContinuingTakesItBack) {
  const size_t mark = pty->output().size();
  // The program is alone in an orphaned process group, where the kernel discards the stop
  // itself: what shows is the restore before it and the set-up after it.
  pty->Kill(SIGTSTP);
  ASSERT_TRUE(pty->WaitFor([&] {
    const size_t left = pty->output().find("\x1b[?1049l", mark);
    return left != std::string::npos &&
           pty->output().find("\x1b[?1049h", left) != std::string::npos &&
           pty->screen().Contains("bold reverse colour");
  })) << pty->screen().Text();
  ExpectScreenModesOn();
  pty->Send("k");
  EXPECT_TRUE(pty->WaitForText("key: key \"k\"")) << pty->screen().Text();
}

TEST_F(EchoAppTest, ContinueWhileTheModesAreOnStillRestoresTheShellsCursor) {
  // A continue that follows no stop of ours (a shell's "fg" after SIGSTOP, or a stray SIGCONT)
  // finds the alternate screen still on. Entering it again would save the cursor (its place and,
  // in this terminal, its visibility) a second time over the shell's, which leaving it at the
  // end then brings back instead.
  const size_t mark = pty->output().size();
  pty->Kill(SIGCONT);
  ASSERT_TRUE(pty->WaitFor([&] {
    return pty->output().find("\x1b[2J", mark) != std::string::npos &&
           pty->screen().Contains("bold reverse colour");
  })) << pty->screen().Text();
  ExpectScreenModesOn();
  pty->Send("q");
  const std::optional<testsupport::ExitStatus> exit = pty->WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  ExpectTerminalRestored();
}

}  // namespace
}  // namespace term
