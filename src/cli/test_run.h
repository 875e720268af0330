#pragma once

// Test helper: runs a command line through Execute with string streams and a pinned profile.

#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/env.h"
#include "cli/execute.h"
#include "testing/temp_dir.h"

namespace cli {

struct CapturedRun {
  base::Status status;
  std::string out;
  // The error block the program entry would print, empty on success.
  std::string error_block;
};

inline CapturedRun RunCLI(const std::vector<std::string>& args,
                          style::ColorProfile profile = style::ColorProfile::kNoColor,
                          Launcher launcher = nullptr) {
  OutputStream out;
  OutputStream err;
  InputStream in;
  Env env(out, err, in);
  // Commands run in an empty directory of their own, never in the checkout the tests run from.
  static const testsupport::TempDir kWorkDir;
  env.cwd = kWorkDir.path();
  env.out_profile = profile;
  env.err_profile = profile;
  if (launcher) {
    env.launchTUI = std::move(launcher);
  }
  CapturedRun run{Execute(args, env), "", ""};
  run.out = out.text();
  run.error_block = renderCLIError(Palette(profile), run.status);
  return run;
}

}  // namespace cli
