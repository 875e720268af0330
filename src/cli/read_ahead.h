#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#include "base/result.h"
#include "git/git.h"

namespace cli {

// The nearest directory at or above dir holding a ".git" entry; empty when there is none.
std::string GuessRepoRoot(const std::string& dir);

// What a command reads or prepares in the repository, given its root.
template <typename T>
using RepoWork = std::function<base::Result<T>(const std::string& root)>;

// Work on the repository done on a second thread while git names the repository's root, which
// takes git a few milliseconds: on the guessed root (GuessRepoRoot of the working directory),
// counting only when git names that same directory.
template <typename T>
class RepoReadAhead {
 public:
  // Starts work on the guessed root; starts nothing without a guess.
  RepoReadAhead(const std::string& cwd, RepoWork<T> work) : guess_(GuessRepoRoot(cwd)) {
    if (guess_.empty()) {
      return;
    }
    try {
      result_ = std::async(std::launch::async,
                           [root = guess_, work = std::move(work)] { return work(root); });
    } catch (const std::system_error&) {
      // No thread to spare: the caller does the work after git answers, as without a guess.
      guess_.clear();
    }
  }
  // Waits for work still running.
  ~RepoReadAhead() = default;
  RepoReadAhead(const RepoReadAhead&) = delete;
  RepoReadAhead& operator=(const RepoReadAhead&) = delete;

  // The result when root is the guessed directory and the work succeeded; nullopt otherwise,
  // and the caller does the work itself, meeting any error it met.
  std::optional<T> TakeFor(const std::string& root) {
    if (guess_.empty()) {
      return std::nullopt;
    }
    // Waited for even when unwanted, so that what it holds is let go before the caller goes on:
    // a lock taken through a path with a symbolic link could be the one the caller takes next.
    base::Result<T> result = result_.get();
    if (root != guess_ || !result) {
      return std::nullopt;
    }
    return std::move(*result);
  }

 private:
  std::string guess_;
  std::future<base::Result<T>> result_;
};

// work on the root git names for the working directory cwd, read ahead while git looks; git's
// error unchanged, else work's result as work on that root gives it. A failure met ahead is met
// again after git answers, so errors come out in the order work meets them.
template <typename T>
base::Result<T> AtRepoRoot(const std::string& cwd, const RepoWork<T>& work) {
  RepoReadAhead<T> ahead(cwd, work);
  base::Result<std::string> root = git::RepoRoot(cwd);
  if (!root) {
    return root.error();
  }
  if (std::optional<T> read = ahead.TakeFor(*root)) {
    return std::move(*read);
  }
  return work(*root);
}

}  // namespace cli
