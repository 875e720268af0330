#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/time.h"
#include "cli/streams.h"
#include "git/git.h"
#include "style/style.h"

namespace cli {

struct Env;

// The full-screen terminal UI started by the bare command; replaceable so tests and later wiring
// can stand in for it.
using Launcher = std::function<base::Status(Env&)>;

// The default launcher: the terminal UI on the repository holding env.cwd, in the alternate
// screen until the user quits. Repository, store and configuration errors are returned before
// the screen is switched; afterwards the runtime's error, if any.
base::Status defaultLaunchTUI(Env& env);

// Everything a command may reach of the outside world. Handlers get it explicitly, so a test runs
// a command with string streams, a fixed clock and a pinned colour profile.
struct Env {
  Env(OutputStream& out_stream, OutputStream& err_stream, InputStream& in_stream)
      : out(out_stream), err(err_stream), in(in_stream) {}

  OutputStream& out;
  OutputStream& err;
  InputStream& in;
  base::Clock clock = base::SystemNow;
  style::EnvLookup getenv = [](std::string_view) { return std::string(); };
  std::string cwd;
  style::ColorProfile out_profile = style::ColorProfile::kNoColor;
  style::ColorProfile err_profile = style::ColorProfile::kNoColor;
  Launcher launchTUI = defaultLaunchTUI;
  // git naming the root of cwd's repository, started before the command line was parsed for a
  // command that reads the repository (Execute); taken once, by the read-ahead. Empty otherwise.
  std::shared_ptr<std::optional<git::PendingRepoRoot>> early_root;
};

// The Env of this process: the standard streams, the system clock, the real environment, the
// current directory (empty if it cannot be read) and colour profiles detected per stream.
Env NewProcessEnv();

// The payload of WriteOut's error when the reader of the output has gone away (a broken pipe, as
// when the output is piped into head).
struct OutputClosed {};

// Writes text to env.out; the error "write output: <reason>" when the stream fails, carrying
// OutputClosed for a broken pipe.
base::Status WriteOut(Env& env, std::string_view text);

}  // namespace cli
