/*
 * Runs real git commands in a temporary repository for tests. Each command goes through Git, which
 * adds the entries of IsolatedGitEnv, so the constructor stores an identity in the repository's
 * own configuration for commits to use.
 */
#include "testing/temp_repo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/process.h"

namespace testsupport {

std::vector<std::string> IsolatedGitEnv() {
  return {"GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null", "GIT_TERMINAL_PROMPT=0"};
}

TempRepo::TempRepo() {
  Git({"init", "-q", "-b", "main"});
  Git({"config", "user.name", "Test Author"});
  Git({"config", "user.email", "test@example.com"});
  Git({"config", "commit.gpgsign", "false"});
}

std::string TempRepo::Git(const std::vector<std::string>& args,
                          const std::vector<std::string>& extra_env) const {
  std::vector<std::string> argv = {"git"};
  argv.insert(argv.end(), args.begin(), args.end());
  platform::ProcessOptions options;
  options.cwd = root();
  options.extra_env = IsolatedGitEnv();
  options.extra_env.insert(options.extra_env.end(), extra_env.begin(), extra_env.end());
  auto run = platform::RunCaptured(argv, options);
  if (!run) {
    ADD_FAILURE() << run.error().message();
    return {};
  }
  // A non-zero exit marks the test failed without ending it; standard output is still returned.
  if (run->exit_code != 0) {
    ADD_FAILURE() << "git " << testing::PrintToString(args) << " failed: " << run->err;
  }
  return run->out;
}

// With nothing to commit, git exits non-zero and the test fails.
void TempRepo::CommitAll(const std::string& message) const {
  Git({"add", "-A"});
  Git({"commit", "-q", "-m", message});
}

void IsolateGitInThisProcess(const std::string& home) {
  for (const std::string& entry : IsolatedGitEnv()) {
    // Splits at the first '=': "GIT_CONFIG_GLOBAL=/dev/null" gives the name GIT_CONFIG_GLOBAL and
    // the value /dev/null.
    const size_t equals = entry.find('=');
    ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace testsupport
