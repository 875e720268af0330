#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "platform/dirs.h"
#include "platform/process.h"

namespace git {

// Payload of the gitUnavailable error kind: git could not be found or started.
struct GitUnavailable {};

// The text of every gitUnavailable error.
inline constexpr std::string_view kGitUnavailableMessage =
    "git is not installed or not on your PATH. tavrin requires git to record session context";

// What one git run printed, trimmed of surrounding white space, and how it ended: success for
// exit status 0, "exit status N" for another status, the start error (carrying
// platform::StartFailure) when git could not be started.
struct GitRun {
  std::string out;
  std::string err;
  base::Status status;
};

// Looks up an environment variable; empty when unset.
using EnvLookup = std::function<std::string(const char* name)>;

// The author identity of new sessions; either field may be empty, not both.
struct Identity {
  std::string name;
  std::string email;
};

// How runGit starts git beyond its arguments and directory.
struct GitRunOptions {
  // "NAME=value" entries set in git's environment only, on top of this process's environment.
  std::vector<std::string> extra_env;
  // Text fed to git's standard input; none leaves standard input closed.
  std::optional<std::string> input;
  // Keeps both outputs exactly as git wrote them instead of trimming surrounding white space.
  bool keep_whitespace = false;
  // An open file git writes its standard output into instead of GitRun::out; -1 captures it.
  int stdout_fd = -1;
};

// A git run StartGit started; Finish waits for it and gives what runGit gives.
class PendingGit {
 public:
  PendingGit(platform::CapturedRun run, bool keep_whitespace)
      : run_(std::move(run)), keep_whitespace_(keep_whitespace) {}
  GitRun Finish();

 private:
  platform::CapturedRun run_;
  bool keep_whitespace_;
};

// runGit's first half: git started, and this process free while git runs.
PendingGit StartGit(const std::vector<std::string>& args, const std::string& dir = {},
                    const GitRunOptions& options = {});

// Runs "git <args...>" in dir (empty: the current directory) with standard input closed, or fed
// from options.input.
GitRun runGit(const std::vector<std::string>& args, const std::string& dir = {},
              const GitRunOptions& options = {});

// The top directory of the repository holding dir, as git prints it. Fails with gitUnavailable,
// the not-a-repository message, or "RepoRoot: ..." messages.
base::Result<std::string> RepoRoot(const std::string& dir = {});

// RepoRoot with git started now and its answer taken by Get, so the caller works meanwhile.
class PendingRepoRoot {
 public:
  explicit PendingRepoRoot(const std::string& dir = {});
  // RepoRoot's result; called once.
  base::Result<std::string> Get();

 private:
  PendingGit git_;
};

// The checked-out branch (also one without commits yet). Fails with gitUnavailable, the
// not-a-repository message, the detached-HEAD message or "CurrentBranch: ..." messages.
base::Result<std::string> CurrentBranch(const std::string& dir = {});

// git's user.name and user.email, each falling back on TAVRIN_AUTHOR_NAME / TAVRIN_AUTHOR_EMAIL
// (trimmed) read through env. Fails with gitUnavailable, or when both fields stay empty.
base::Result<Identity> AuthorIdentity(const std::string& dir = {},
                                      const EnvLookup& env = platform::GetEnv);

// One value of git's configuration; empty when the key is not set. Fails with gitUnavailable or
// "git config <key> failed: ...".
base::Result<std::string> gitConfigValue(const std::string& key, const std::string& dir = {});

// The error for a failed repository query named op: gitUnavailable, the not-a-repository
// message, or "<op>: git command failed: <commandFailure>" (the cause not kept).
base::Error repoCommandError(std::string_view op, std::string_view stderr_text,
                             const base::Error& err);

// One line saying how a git command failed: the error's text alone when stderr_text is empty,
// else "<stderr_text> (<error text>)".
std::string commandFailure(std::string_view stderr_text, const base::Error& err);

// The gitUnavailable error when err is, or wraps, a failure to start git; nullopt otherwise.
std::optional<base::Error> gitUnavailableError(const base::Error& err);

// Whether git's standard-error text says the directory is not inside a repository.
bool isNotRepository(std::string_view stderr_text);

// Whether err is, or wraps, gitUnavailable.
bool isGitUnavailable(const base::Error& err);

}  // namespace git
