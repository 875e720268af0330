#include "cli/runtime.h"

#include "git/git.h"
#include "platform/dirs.h"

namespace cli {

base::Result<Repository> OpenRepository(const Env& env) {
  base::Result<std::string> root = git::RepoRoot(env.cwd);
  if (!root) {
    return root.error();
  }
  base::Result<session::Store> store = session::New(*root, env.clock);
  if (!store) {
    return store.error();
  }
  return Repository{std::move(*root), std::move(*store)};
}

base::Result<std::string> HomeDir(const Env& env) {
  if (std::string home = env.getenv("HOME"); !home.empty()) {
    return home;
  }
  return platform::HomeDir();
}

base::Result<config::Config> loadRuntimeConfig(const Env& env) {
  return config::Load([&env] { return HomeDir(env); });
}

std::string sessionTitle(const session::Store* store, std::string_view id) {
  if (store == nullptr) {
    return std::string(id);
  }
  base::Result<std::string> message = store->ReadSessionStartMessage(id);
  if (!message || message->empty()) {
    return std::string(id);
  }
  return *message;
}

}  // namespace cli
