#include "cli/env.h"
#include "cli/handlers.h"
#include "git/git.h"
#include "session/store.h"

namespace cli {

base::Status defaultLaunchTUI(Env& env) {
  // Repository and store errors are reported before anything touches the terminal.
  auto root = git::RepoRoot(env.cwd);
  if (!root) {
    return root.error();
  }
  if (auto store = session::New(*root); !store) {
    return store.error();
  }
  return base::Error("the terminal UI is not implemented yet");
}

base::Status RunBareCommand(Env& env) {
  return env.launchTUI(env);
}

}  // namespace cli
