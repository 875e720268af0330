/*
 * Guesses the repository root from the file system alone, and hands over the git run that names
 * the real one.
 */
#include "cli/read_ahead.h"

#include <filesystem>

namespace cli {

std::string GuessRepoRoot(const std::string& dir) {
  std::error_code code;
  for (std::filesystem::path path(dir); !path.empty(); path = path.parent_path()) {
    if (std::filesystem::exists(path / ".git", code)) {
      return path.string();
    }
    // The root directory is its own parent, so the walk would otherwise never end.
    if (path == path.parent_path()) {
      break;
    }
  }
  return {};
}

git::PendingRepoRoot StartRepoRoot(const Env& env) {
  if (env.early_root && *env.early_root) {
    git::PendingRepoRoot early = *std::move(*env.early_root);
    // Emptied so that a later call starts a new run instead of taking a moved-from one.
    env.early_root->reset();
    return early;
  }
  return git::PendingRepoRoot(env.cwd);
}

}  // namespace cli
