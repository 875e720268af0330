#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/result.h"
#include "cli/env.h"
#include "git/git.h"

namespace cli {

// The nearest directory at or above dir holding a ".git" entry; empty when there is none.
std::string GuessRepoRoot(const std::string& dir);

// The run of git naming the root of env.cwd's repository: the one Execute started early, when
// there is one, else one started now.
git::PendingRepoRoot StartRepoRoot(const Env& env);

// What a command reads or prepares in the repository, given its root.
template <typename T>
using RepoWork = std::function<base::Result<T>(const std::string& root)>;

// Work on the repository done while git names the repository's root, which takes git a few
// milliseconds: git is started first, then the work is done in this thread on the guessed root
// (GuessRepoRoot of env.cwd), counting only when git names that same directory.
template <typename T>
class RepoReadAhead {
 public:
  // Starts git, then works on the guessed root; works on nothing without a guess.
  RepoReadAhead(const Env& env, const RepoWork<T>& work)
      : root_(StartRepoRoot(env)), guess_(GuessRepoRoot(env.cwd)) {
    if (!guess_.empty()) {
      result_.emplace(work(guess_));
    }
  }

  // The root git names, or git's error; called once.
  base::Result<std::string> Root() { return root_.Get(); }

  // The result when root is the guessed directory and the work succeeded; nullopt otherwise,
  // and the caller does the work itself, meeting any error it met.
  std::optional<T> TakeFor(const std::string& root) {
    // Let go of even when unwanted, before the caller goes on: a lock taken through a path with a
    // symbolic link could be the one the caller takes next.
    std::optional<base::Result<T>> result = std::exchange(result_, std::nullopt);
    if (!result || root != guess_ || !*result) {
      return std::nullopt;
    }
    return std::move(**result);
  }

 private:
  git::PendingRepoRoot root_;
  std::string guess_;
  std::optional<base::Result<T>> result_;
};

// work on the root git names for env.cwd, read ahead while git looks; git's
// error unchanged, else work's result as work on that root gives it. A failure met ahead is met
// again after git answers, so errors come out in the order work meets them.
template <typename T>
base::Result<T> AtRepoRoot(const Env& env, const RepoWork<T>& work) {
  RepoReadAhead<T> ahead(env, work);
  base::Result<std::string> root = ahead.Root();
  if (!root) {
    return root.error();
  }
  if (std::optional<T> read = ahead.TakeFor(*root)) {
    return std::move(*read);
  }
  return work(*root);
}

}  // namespace cli
