#pragma once

// The real binary's terminal UI in a pseudo-terminal over the session fixture's repository.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "session_fixture.h"
#include "testing/pty_screen.h"

namespace e2e {

class TuiFixture : public SessionFixture {
 protected:
  // A configuration file in the fixture's HOME: these runs are not first runs, so no dialogue
  // comes before the screen.
  void SetUp() override { WriteConfig(""); }

  void WriteConfig(const std::string& text) const {
    std::filesystem::create_directories(tavrin_.home() + "/.config/tavrin");
    std::ofstream(tavrin_.home() + "/.config/tavrin/config.yml") << text;
  }

  // tavrin with no subcommand in dir, in a 100 x 30 terminal, with the fixture's HOME and git
  // isolation.
  std::unique_ptr<testsupport::PtyScreen> Start(const std::string& dir) {
    testsupport::PtyOptions options;
    options.rows = 30;
    options.cols = 100;
    options.cwd = dir;
    options.env = testsupport::IsolatedGitEnv();
    options.env.push_back("HOME=" + tavrin_.home());
    options.env.push_back("LANG=C.UTF-8");
    options.env.push_back("ASAN_OPTIONS=exitcode=99:detect_leaks=1");
    options.env.push_back("UBSAN_OPTIONS=exitcode=98:halt_on_error=1:print_stacktrace=1");
    auto started = testsupport::PtyScreen::Start({TAVRIN_BINARY}, options);
    EXPECT_TRUE(started.has_value()) << started.error().message();
    return started ? std::move(*started) : nullptr;
  }
};

}  // namespace e2e
