#pragma once

// The terminal UI of the real binary in a pseudo-terminal: a repository with a configuration
// (so no first-run dialogue), started in a 100 x 30 terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "session_fixture.h"
#include "testing/pty_screen.h"
#include "testing/temp_repo.h"

namespace e2e {

using testsupport::MouseMode;
using testsupport::PtyScreen;

class TuiTest : public SessionFixture {
 protected:
  // A configuration file in the fixture's HOME: these runs are not first runs, so no dialogue
  // comes before the screen.
  void SetUp() override { WriteConfig(""); }

  void WriteConfig(const std::string& text) const {
    std::filesystem::create_directories(tavrin_.home() + "/.config/tavrin");
    std::ofstream(tavrin_.home() + "/.config/tavrin/config.yml") << text;
  }

  // tavrin with no subcommand in dir, in a 100 x 30 terminal, with the fixture's HOME and git
  // isolation, and env ("NAME=value") on top.
  std::unique_ptr<PtyScreen> Start(const std::string& dir,
                                   const std::vector<std::string>& env = {}) {
    testsupport::PtyOptions options;
    options.rows = 30;
    options.cols = 100;
    options.cwd = dir;
    options.env = testsupport::IsolatedGitEnv();
    options.env.push_back("HOME=" + tavrin_.home());
    options.env.push_back("LANG=C.UTF-8");
    options.env.push_back("ASAN_OPTIONS=exitcode=99:detect_leaks=1");
    options.env.push_back("UBSAN_OPTIONS=exitcode=98:halt_on_error=1:print_stacktrace=1");
    options.env.insert(options.env.end(), env.begin(), env.end());
    auto started = PtyScreen::Start({TAVRIN_BINARY}, options);
    EXPECT_TRUE(started.has_value()) << started.error().message();
    return started ? std::move(*started) : nullptr;
  }

  // "q" ends the UI with status 0 and the shell's terminal back as it was.
  static void QuitAndExpectTerminalRestored(PtyScreen& pty) {
    pty.Send("q");
    const auto exit = pty.WaitForExit();
    ASSERT_TRUE(exit.has_value()) << pty.screen().Text();
    EXPECT_EQ(exit->code, 0) << pty.output();
    EXPECT_FALSE(pty.screen().AltScreen());
    EXPECT_TRUE(pty.screen().CursorVisible());
    EXPECT_EQ(pty.screen().MouseReporting(), MouseMode::kNone);
    EXPECT_TRUE(pty.LineMode());
  }
};

}  // namespace e2e
