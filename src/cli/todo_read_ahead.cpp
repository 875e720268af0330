#include "cli/todo_read_ahead.h"

#include <filesystem>
#include <system_error>

#include "todo/store.h"

namespace cli {

namespace {

// The nearest directory at or above dir holding a ".git" entry; empty when there is none.
std::string GuessRepoRoot(const std::string& dir) {
  std::error_code code;
  for (std::filesystem::path path(dir); !path.empty(); path = path.parent_path()) {
    if (std::filesystem::exists(path / ".git", code)) {
      return path.string();
    }
    if (path == path.parent_path()) {
      break;
    }
  }
  return {};
}

}  // namespace

TodoListReadAhead::TodoListReadAhead(const std::string& cwd, const todo::Filter& filter)
    : guess_(GuessRepoRoot(cwd)) {
  if (guess_.empty()) {
    return;
  }
  try {
    list_ = std::async(std::launch::async, [root = guess_, filter] {
      base::Result<todo::Store> store = todo::NewStore(root);
      if (!store) {
        return base::Result<std::vector<todo::Item>>(store.error());
      }
      return store->List(filter);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the caller reads the list after git answers, as without a guess.
    guess_.clear();
  }
}

std::optional<std::vector<todo::Item>> TodoListReadAhead::TakeFor(const std::string& root) {
  if (guess_.empty() || root != guess_) {
    return std::nullopt;
  }
  base::Result<std::vector<todo::Item>> list = list_.get();
  if (!list) {
    return std::nullopt;
  }
  return std::move(*list);
}

}  // namespace cli
