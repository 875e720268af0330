#include <algorithm>

#include "cli/handlers.h"
#include "cli/runtime.h"
#include "cli/status.h"
#include "session/active.h"
#include "todo/store.h"

namespace cli {

base::Result<std::vector<todo::Item>> loadStatusTodos(std::string_view root,
                                                      std::string_view session_id,
                                                      std::string_view branch) {
  base::Result<todo::Store> store = todo::NewStore(root);
  if (!store) {
    return store.error();
  }
  todo::Filter filter;
  filter.Open = true;
  filter.Done = true;
  filter.SessionID = std::string(session_id);
  filter.Branch = std::string(branch);
  filter.AnySession = session_id.empty();
  filter.AnyBranch = branch.empty();
  base::Result<std::vector<todo::Item>> items = store->List(filter);
  if (!items) {
    return items.error();
  }
  std::stable_partition(items->begin(), items->end(),
                        [](const todo::Item& item) { return item.IsDone(); });
  return items;
}

base::Status RunStatus(const Invocation& invocation, Env& env) {
  const int64_t limit = invocation.Int("number");
  if (limit < 0) {
    return base::Error(
        "number must be 0 or greater. Run \"tavrin status -n <number>\" with a non-negative "
        "value.");
  }
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  base::Result<session::SessionRecord> active = session::FindActiveSession(&repo->store);
  if (!active) {
    return active.error();
  }
  base::Result<std::string> body = repo->store.ReadSessionBody(active->ID);
  if (!body) {
    return body.error();
  }
  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(*body);

  base::Result<config::Config> config = loadRuntimeConfig(env);
  if (!config) {
    return config.error();
  }
  base::Result<config::DisplayTimeFormatter> formatter =
      config::NewDisplayTimeFormatter(config->Display.Timezone, config->Display.ClockFormat);
  if (!formatter) {
    return formatter.error();
  }
  base::Result<std::vector<todo::Item>> todos =
      loadStatusTodos(repo->root, active->ID, active->Branch);
  if (!todos) {
    return todos.error();
  }
  return WriteOut(env, renderStatus(Palette(env.out_profile), *active, events, limit, env.clock(),
                                    *formatter, *todos));
}

}  // namespace cli
