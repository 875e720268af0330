#include "cli/handlers.h"
#include "cli/runtime.h"
#include "cli/status.h"
#include "session/events.h"

namespace cli {

base::Status RunStatus(const Invocation& invocation, Env& env) {
  const int64_t limit = invocation.Int("number");
  if (limit < 0) {
    return base::Error(
        "number must be 0 or greater. Run \"tavrin status -n <number>\" with a non-negative "
        "value.");
  }
  base::Result<ActiveSession> active = OpenActiveSession(env);
  if (!active) {
    return active.error();
  }
  const session::SessionRecord& record = active->record;
  base::Result<std::string> body = active->repo.store.ReadSessionBody(record.ID);
  if (!body) {
    return body.error();
  }
  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(*body);
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  base::Result<std::vector<todo::Item>> todos =
      loadSessionTodos(active->repo.root, record.ID, record.Branch);
  if (!todos) {
    return todos.error();
  }
  return WriteOut(env, renderStatus(Palette(env.out_profile), record, events, limit, env.clock(),
                                    *formatter, *todos));
}

}  // namespace cli
