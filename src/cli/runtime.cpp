#include "cli/runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "actions/handoff.h"
#include "base/strings.h"
#include "cli/read_ahead.h"
#include "git/git.h"
#include "platform/dirs.h"
#include "session/active.h"

namespace cli {

base::Result<AnswerLine> ReadAnswerLine(InputStream& in) {
  AnswerLine line;
  // The size is tested before each read, so at 4096 bytes the loop stops without consuming another
  // and ended_input stays false. "yes" followed by the end of input returns "yes" with ended_input
  // true.
  while (line.text.size() < kMaxAnswerBytes) {
    base::Result<std::optional<char>> c = in.Get();
    if (!c) {
      return c.error();
    }
    if (!*c) {
      line.ended_input = true;
      break;
    }
    if (**c == '\n') {
      break;
    }
    line.text += **c;
  }
  return line;
}

base::Result<Repository> OpenRepository(const Env& env) {
  base::Result<std::string> root = git::RepoRoot(env.cwd);
  if (!root) {
    return root.error();
  }
  return OpenRepositoryAt(env, *std::move(root));
}

base::Result<Repository> OpenRepositoryAt(const Env& env, std::string root) {
  base::Result<session::Store> store = session::New(root, env.clock);
  if (!store) {
    return store.error();
  }
  return Repository{std::move(root), *std::move(store)};
}

base::Result<TitledActiveSession> OpenActiveSession(const Env& env) {
  return AtRepoRoot<TitledActiveSession>(
      env, [&env](const std::string& root) -> base::Result<TitledActiveSession> {
        base::Result<ActiveSession> active = OpenActiveSessionAt(env, root);
        if (!active) {
          return active.error();
        }
        std::string title = sessionTitle(&active->repo.store, active->record.ID);
        return TitledActiveSession{*std::move(active), std::move(title)};
      });
}

base::Result<ActiveSession> OpenActiveSessionAt(const Env& env, std::string root) {
  base::Result<Repository> repo = OpenRepositoryAt(env, std::move(root));
  if (!repo) {
    return repo.error();
  }
  base::Result<session::SessionRecord> active = session::FindActiveSession(&repo->store);
  if (!active) {
    return active.error();
  }
  // The store is moved only now, after the search that borrowed it by pointer has finished.
  return ActiveSession{std::move(*repo), std::move(*active)};
}

base::Error namedSessionError(const base::Error& err, std::string_view id) {
  if (!base::HasCode(err, std::errc::no_such_file_or_directory)) {
    return err;
  }
  return base::Error::WithCauses(
      fmt::format("no session {}. Run \"tavrin list\" to see the sessions.", base::Quote(id)),
      {err});
}

base::Result<std::string> HomeDir(const Env& env) {
  // An empty HOME counts as unset.
  if (std::string home = env.getenv("HOME"); !home.empty()) {
    return home;
  }
  return platform::HomeDir();
}

base::Result<config::Config> loadRuntimeConfig(const Env& env) {
  // Passed as a function, so the home directory is looked up only if Load asks for it.
  return config::Load([&env] { return HomeDir(env); });
}

base::Result<config::DisplayTimeFormatter> loadDisplayTimeFormatter(const Env& env) {
  base::Result<config::Config> config = loadRuntimeConfig(env);
  if (!config) {
    return config.error();
  }
  return config::NewDisplayTimeFormatter(config->Display.Timezone, config->Display.ClockFormat);
}

base::Result<std::vector<todo::Item>> loadSessionTodos(std::string_view root,
                                                       std::string_view session_id,
                                                       std::string_view branch) {
  return actions::loadHandoffTodos(root, session_id, branch);
}

std::string sessionTitle(const session::Store* store, std::string_view id) {
  // Callers without a store may pass null and still get a printable title.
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
