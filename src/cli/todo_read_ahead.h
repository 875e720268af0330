#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "todo/todo.h"

namespace cli {

// The todo list read on a second thread while git names the repository's root, which takes git
// a few milliseconds: the guess is the nearest directory at or above the working directory that
// holds ".git", and what was read there counts only when git names that same directory.
class TodoListReadAhead {
 public:
  // Starts reading the list the filter selects; starts nothing without a guess.
  TodoListReadAhead(const std::string& cwd, const todo::Filter& filter);
  // Waits for a read still running.
  ~TodoListReadAhead() = default;
  TodoListReadAhead(const TodoListReadAhead&) = delete;
  TodoListReadAhead& operator=(const TodoListReadAhead&) = delete;

  // The list read ahead when root is the guessed directory and the read succeeded; nullopt
  // otherwise, and the caller reads the list itself, meeting any error the read met.
  std::optional<std::vector<todo::Item>> TakeFor(const std::string& root);

 private:
  std::string guess_;
  std::future<base::Result<std::vector<todo::Item>>> list_;
};

}  // namespace cli
