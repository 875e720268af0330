/*
 * Runs the built binary, directly or through a shell, in an environment the constructor assembles
 * and each launch passes whole, with inheritance off. Run and RunWithInput share RunProcess, while
 * RunShell prepares its own options. SetEnv edits the shared list, so it affects later runs only.
 * When a launch itself fails, the test is marked failed and the result is empty with status -1.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dirs.h"
#include "platform/process.h"

namespace e2e {

Tavrin::Tavrin() {
  env_ = testsupport::IsolatedGitEnv();
  env_.push_back("HOME=" + home_.path());
  // Nothing is inherited at launch, so PATH is copied in here; RunShell also needs this entry to
  // extend.
  env_.push_back("PATH=" + platform::GetEnv("PATH"));
  env_.push_back("LANG=C.UTF-8");
  env_.push_back("TERM=xterm-256color");
  // The sanitizers report through stderr, which every test asserts; keep their exit status
  // distinct so that a report can never pass for a normal failure.
  env_.push_back("ASAN_OPTIONS=exitcode=99:detect_leaks=1");
  env_.push_back("UBSAN_OPTIONS=exitcode=98:halt_on_error=1:print_stacktrace=1");
}

void Tavrin::SetEnv(const std::string& entry) {
  const std::string name = entry.substr(0, entry.find('='));
  // Names are compared whole up to the '=', so replacing PATH does not touch an entry that merely
  // starts with those letters.
  std::erase_if(env_, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
  env_.push_back(entry);
}

RunResult Tavrin::Run(const std::vector<std::string>& args, const std::string& dir) const {
  return RunProcess(args, dir, std::nullopt);
}

RunResult Tavrin::RunWithInput(const std::vector<std::string>& args, const std::string& dir,
                               const std::string& input) const {
  return RunProcess(args, dir, input);
}

RunResult Tavrin::RunShell(const std::string& command_line, const std::string& dir) const {
  platform::ProcessOptions options;
  options.inherit_env = false;
  options.extra_env = env_;
  const std::string binary_dir = std::filesystem::path(TAVRIN_BINARY).parent_path().string();
  for (std::string& entry : options.extra_env) {
    if (entry.starts_with("PATH=")) {
      // Offset 5 is just past "PATH=", so "PATH=/usr/bin" becomes "PATH=<binary dir>:/usr/bin" and
      // the built binary is found first. Only this run's copy changes.
      entry.insert(5, binary_dir + ":");
    }
  }
  options.cwd = dir;
  auto run = platform::RunCaptured({"/bin/sh", "-c", command_line}, options);
  if (!run) {
    ADD_FAILURE() << run.error().message();
    return {};
  }
  return {run->out, run->err, run->exit_code};
}

RunResult Tavrin::RunProcess(const std::vector<std::string>& args, const std::string& dir,
                             std::optional<std::string> input) const {
  std::vector<std::string> argv = {TAVRIN_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  platform::ProcessOptions options;
  options.inherit_env = false;
  options.extra_env = env_;
  options.cwd = dir;
  options.input = std::move(input);
  auto run = platform::RunCaptured(argv, options);
  if (!run) {
    ADD_FAILURE() << run.error().message();
    return {};
  }
  return {run->out, run->err, run->exit_code};
}

}  // namespace e2e
