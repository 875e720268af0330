// The commands that show one session: status for the active one, show for any.
#include <fmt/format.h>

#include "base/strings.h"
#include "cli/handlers.h"
#include "cli/json_output.h"
#include "cli/read_ahead.h"
#include "cli/runtime.h"
#include "cli/status.h"
#include "session/active.h"
#include "session/events.h"

namespace cli {

namespace {

// A session with everything its status page shows.
struct SessionReport {
  session::SessionRecord record;
  std::vector<session::SessionEvent> events;
  config::DisplayTimeFormatter formatter;
  std::vector<todo::Item> todos;
};

// The session's events parsed from its body, then the display-time formatter, then its todos;
// the first error unchanged, in that order.
base::Result<SessionReport> loadSessionReport(const Env& env, const Repository& repo,
                                              session::SessionRecord record,
                                              std::string_view body) {
  SessionReport report{std::move(record), session::ParseSessionEvents(body), {}, {}};
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  report.formatter = *std::move(formatter);
  base::Result<std::vector<todo::Item>> todos =
      loadSessionTodos(repo.root, report.record.ID, report.record.Branch);
  if (!todos) {
    return todos.error();
  }
  report.todos = *std::move(todos);
  return report;
}

// The status page of the report at the time now, or its JSON document.
std::string renderSessionReport(const Env& env, const SessionReport& report, int64_t limit,
                                bool json, base::TimePoint now) {
  if (json) {
    return renderStatusJSON(report.record, report.events, limit, report.todos);
  }
  return renderStatus(Palette(env.out_profile), report.record, report.events, limit, now,
                      report.formatter, report.todos);
}

// The status output of the active session of the repository at root; the first error unchanged,
// in the order the page meets them.
base::Result<std::string> statusOutput(const Env& env, const std::string& root, int64_t limit,
                                       bool json, base::TimePoint now) {
  base::Result<ActiveSession> active = OpenActiveSessionAt(env, root);
  if (!active) {
    return active.error();
  }
  base::Result<std::string> body = active->repo.store.ReadSessionBody(active->record.ID);
  if (!body) {
    return body.error();
  }
  base::Result<SessionReport> report =
      loadSessionReport(env, active->repo, std::move(active->record), *body);
  if (!report) {
    return report.error();
  }
  return renderSessionReport(env, *report, limit, json, now);
}

constexpr std::string_view kShowTooManyArguments =
    "too many arguments. Run \"tavrin show\" with no arguments for the active session, \"tavrin "
    "show last\" for the latest one, or \"tavrin show <session-id>\" for a specific session.";

// The session show names, with its body: the given ID, the latest for "last", the active one
// without an argument. Fails with messages that say how to find a session, or the store's.
base::Result<session::SessionFile> FindShownSession(const Repository& repo,
                                                    const std::vector<std::string>& args) {
  std::string id;
  if (args.empty()) {
    base::Result<session::SessionRecord> active = session::FindActiveSession(&repo.store);
    if (!active) {
      if (base::Is(active.error(), session::ErrNoActiveSession)) {
        return base::Error::WithCauses(
            "no active session is in progress. Run \"tavrin show last\" for the latest session, "
            "or \"tavrin list\" to find one.",
            {active.error()});
      }
      return active.error();
    }
    id = active->ID;
  } else if (base::TrimSpace(args.front()) == "last") {
    base::Result<std::vector<session::SessionRecord>> sessions = repo.store.ListSessions();
    if (!sessions) {
      return sessions.error();
    }
    if (sessions->empty()) {
      return base::Error(
          "no sessions have been recorded yet. Run \"tavrin open <message>\" to start one.");
    }
    id = sessions->front().ID;
  } else {
    id = std::string(base::TrimSpace(args.front()));
  }
  base::Result<session::SessionFile> file = repo.store.ReadSession(id);
  if (!file) {
    return namedSessionError(file.error(), id);
  }
  return file;
}

}  // namespace

base::Status RunStatus(const Invocation& invocation, Env& env) {
  const int64_t limit = invocation.Int("number");
  if (limit < 0) {
    return base::Error(
        "number must be 0 or greater. Run \"tavrin status -n <number>\" with a non-negative "
        "value.");
  }
  // Read while git names the root, the clock read once before.
  const bool json = invocation.Bool("json");
  const base::TimePoint now = env.clock();
  base::Result<std::string> output =
      AtRepoRoot<std::string>(env, [&env, limit, json, now](const std::string& root) {
        return statusOutput(env, root, limit, json, now);
      });
  if (!output) {
    return output.error();
  }
  return WriteOut(env, *output);
}

base::Status RunShow(const Invocation& invocation, Env& env) {
  if (invocation.args().size() > 1) {
    return base::Error(std::string(kShowTooManyArguments));
  }
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  base::Result<session::SessionFile> file = FindShownSession(*repo, invocation.args());
  if (!file) {
    return file.error();
  }
  base::Result<SessionReport> report =
      loadSessionReport(env, *repo, std::move(file->record), file->body);
  if (!report) {
    return report.error();
  }
  // Every event: a session read back is read whole.
  return WriteOut(env, renderSessionReport(env, *report, 0, invocation.Bool("json"), env.clock()));
}

}  // namespace cli
