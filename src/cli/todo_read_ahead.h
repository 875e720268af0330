#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#include "base/result.h"
#include "todo/store.h"

namespace cli {

// The nearest directory at or above dir holding a ".git" entry; empty when there is none.
std::string GuessRepoRoot(const std::string& dir);

// Work on the todo list done on a second thread while git names the repository's root, which
// takes git a few milliseconds: on a store for the guessed root (GuessRepoRoot of the working
// directory), counting only when git names that same directory.
template <typename T>
class TodoReadAhead {
 public:
  // Starts read on the guessed root's store; starts nothing without a guess.
  TodoReadAhead(const std::string& cwd, std::function<base::Result<T>(const todo::Store&)> read)
      : guess_(GuessRepoRoot(cwd)) {
    if (guess_.empty()) {
      return;
    }
    try {
      result_ = std::async(std::launch::async, [root = guess_, read = std::move(read)] {
        base::Result<todo::Store> store = todo::NewStore(root);
        return store ? read(*store) : base::Result<T>(store.error());
      });
    } catch (const std::system_error&) {
      // No thread to spare: the caller does the work after git answers, as without a guess.
      guess_.clear();
    }
  }
  // Waits for work still running.
  ~TodoReadAhead() = default;
  TodoReadAhead(const TodoReadAhead&) = delete;
  TodoReadAhead& operator=(const TodoReadAhead&) = delete;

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

}  // namespace cli
