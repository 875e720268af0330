/*
 * Runs git as a child process and turns its output and exit status into values or into the error
 * texts shown to the user. StartGit starts the process and PendingGit::Finish waits and gives a
 * GitRun; runGit joins the two, while PendingRepoRoot keeps them apart so the caller can work in
 * between. Repository queries hand a failed run to repoCommandError, which checks for a git that
 * never started before it reads stderr. Configuration reads judge failure themselves, because an
 * unset key also makes git exit non-zero.
 */
#include "git/git.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/strings.h"
#include "platform/process.h"

namespace git {

namespace {

constexpr std::string_view kNotRepositoryMessage =
    "you are not inside a git repository. Run tavrin from the root of a git repo to use "
    ".tavrin/sessions/.";
constexpr std::string_view kDetachedHeadMessage =
    "no git branch found. tavrin requires a named git branch (detached HEAD is not supported). "
    "Run \"git checkout -b <branch>\" to create one.";
constexpr std::string_view kNoIdentityMessage =
    "author identity is not configured. Set git config user.name/user.email or set "
    "TAVRIN_AUTHOR_NAME and TAVRIN_AUTHOR_EMAIL.";

// The output of a successful query, or the repository-query error for op.
base::Result<std::string> RepoQueryResult(std::string_view op, GitRun run) {
  if (!run.status) {
    return repoCommandError(op, run.err, run.status.error());
  }
  // A member of a parameter is not moved by a plain return, so without std::move the output would
  // be copied.
  return std::move(run.out);
}

base::Result<std::string> RepoQuery(std::string_view op, const std::vector<std::string>& args,
                                    const std::string& dir) {
  return RepoQueryResult(op, runGit(args, dir));
}

// The root as RepoRoot gives it, from git's answer.
base::Result<std::string> RootResult(GitRun run) {
  base::Result<std::string> root = RepoQueryResult("RepoRoot", std::move(run));
  // Success with blank output becomes an error, because an empty path passed on as dir would mean
  // the current directory.
  if (root && root->empty()) {
    return base::Error("RepoRoot: git did not return a repository root");
  }
  return root;
}

std::vector<std::string> RootArgs() {
  return {"rev-parse", "--show-toplevel"};
}

}  // namespace

// Variables of the user's environment that change what git prints (diff options, external diff
// programs, how pathspecs match); git runs without them, so its output is what tavrin reads.
constexpr std::array<std::string_view, 8> kOutputChangingVariables = {
    "GIT_DIFF_OPTS",         "GIT_EXTERNAL_DIFF",    "GIT_ICASE_PATHSPECS",
    "GIT_GLOB_PATHSPECS",    "GIT_NOGLOB_PATHSPECS", "GIT_LITERAL_PATHSPECS",
    "GIT_DIFF_PATH_COUNTER", "GIT_DIFF_PATH_TOTAL"};

PendingGit StartGit(const std::vector<std::string>& args, const std::string& dir,
                    const GitRunOptions& options) {
  std::vector<std::string> argv;
  argv.reserve(args.size() + 1);
  argv.emplace_back("git");
  argv.insert(argv.end(), args.begin(), args.end());
  platform::ProcessOptions process;
  process.cwd = dir;
  process.extra_env = options.extra_env;
  // AddNames in untracked.cpp sets GIT_LITERAL_PATHSPECS through extra_env although it is on this
  // list, so it needs the drop to hit inherited values only.
  process.drop_env = {kOutputChangingVariables.begin(), kOutputChangingVariables.end()};
  process.input = options.input;
  process.stdout_fd = options.stdout_fd;
  return {platform::StartCaptured(argv, process), options.keep_whitespace};
}

GitRun PendingGit::Finish() {
  base::Result<platform::ProcessOutput> output = run_.Finish();
  if (!output) {
    // Both texts stay empty here, just as for an unset key, which is why gitConfigValue tests for
    // a start failure before it looks at them.
    return {{}, {}, output.error()};
  }
  GitRun run;
  if (keep_whitespace_) {
    // A diff's last line may be a blank context line or end in blanks; moving also spares a
    // copy of a large output.
    run.out = std::move(output->out);
    run.err = std::move(output->err);
  } else {
    run.out = base::TrimSpace(output->out);
    run.err = base::TrimSpace(output->err);
  }
  // The captured texts stay beside the error, since callers build their messages from stderr; exit
  // code 128 gives "exit status 128", and 0 leaves the default status, which is success.
  if (output->exit_code != 0) {
    run.status = base::Error(fmt::format("exit status {}", output->exit_code));
  }
  return run;
}

GitRun runGit(const std::vector<std::string>& args, const std::string& dir,
              const GitRunOptions& options) {
  return StartGit(args, dir, options).Finish();
}

std::string commandFailure(std::string_view stderr_text, const base::Error& err) {
  if (stderr_text.empty()) {
    return err.message();
  }
  return fmt::format("{} ({})", stderr_text, err.message());
}

std::optional<base::Error> gitUnavailableError(const base::Error& err) {
  if (base::As<platform::StartFailure>(err) == nullptr) {
    return std::nullopt;
  }
  // The new error drops context wrapped around err, so the user reads the same sentence whichever
  // query failed.
  return base::Error::WithPayload(std::string(kGitUnavailableMessage), GitUnavailable{});
}

bool isGitUnavailable(const base::Error& err) {
  return base::As<GitUnavailable>(err) != nullptr;
}

bool isNotRepository(std::string_view stderr_text) {
  std::string lower(stderr_text);
  // stderr can hold bytes above 127, for example from a path; as a negative char they would be
  // undefined input to tolower, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("not a git repository") != std::string::npos;
}

base::Error repoCommandError(std::string_view op, std::string_view stderr_text,
                             const base::Error& err) {
  if (std::optional<base::Error> unavailable = gitUnavailableError(err)) {
    return *unavailable;
  }
  if (isNotRepository(stderr_text)) {
    return base::Error(std::string(kNotRepositoryMessage));
  }
  return base::Error(
      fmt::format("{}: git command failed: {}", op, commandFailure(stderr_text, err)));
}

base::Result<std::string> RepoRoot(const std::string& dir) {
  return RootResult(runGit(RootArgs(), dir));
}

// git starts here, but a failure to start shows only in Get, as a constructor has no result to
// carry it.
PendingRepoRoot::PendingRepoRoot(const std::string& dir) : git_(StartGit(RootArgs(), dir)) {}

base::Result<std::string> PendingRepoRoot::Get() {
  return RootResult(git_.Finish());
}

base::Result<std::string> CurrentBranch(const std::string& dir) {
  base::Result<std::string> branch = RepoQuery("CurrentBranch", {"branch", "--show-current"}, dir);
  // On a detached HEAD git prints nothing and still exits 0, so only the empty output reveals it.
  if (branch && branch->empty()) {
    return base::Error(std::string(kDetachedHeadMessage));
  }
  return branch;
}

base::Result<std::string> gitConfigValue(const std::string& key, const std::string& dir) {
  GitRun run = runGit({"config", key}, dir);
  if (run.status) {
    return std::move(run.out);
  }
  if (std::optional<base::Error> unavailable = gitUnavailableError(run.status.error())) {
    return *unavailable;
  }
  // git exits 1 without a word when the key is not set.
  if (run.out.empty() && run.err.empty()) {
    return std::string();
  }
  return base::Error(
      fmt::format("git config {} failed: {}", key, commandFailure(run.err, run.status.error())));
}

base::Result<Identity> AuthorIdentity(const std::string& dir, const EnvLookup& env) {
  base::Result<std::string> name = gitConfigValue("user.name", dir);
  // Only a missing git ends the lookup at once; another failure is kept in name, because the
  // environment may still supply the field.
  if (!name && isGitUnavailable(name.error())) {
    return name.error();
  }
  base::Result<std::string> email = gitConfigValue("user.email", dir);
  if (!email && isGitUnavailable(email.error())) {
    return email.error();
  }
  // Each field falls back on its own variable when git has no usable value for it.
  Identity identity{name ? *name : std::string(), email ? *email : std::string()};
  if (identity.name.empty()) {
    identity.name = base::TrimSpace(env("TAVRIN_AUTHOR_NAME"));
  }
  if (identity.email.empty()) {
    identity.email = base::TrimSpace(env("TAVRIN_AUTHOR_EMAIL"));
  }
  if (!identity.name.empty() || !identity.email.empty()) {
    return identity;
  }
  // Reached only with both fields empty: a failed read explains that better than the general
  // advice, and the name's error goes first when both failed.
  if (!name) {
    return base::Wrap(name.error(), "read git config user.name");
  }
  if (!email) {
    return base::Wrap(email.error(), "read git config user.email");
  }
  return base::Error(std::string(kNoIdentityMessage));
}

}  // namespace git
