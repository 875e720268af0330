// The commands that carry a session through its life: open, note, block and close.
#include <optional>
#include <string>
#include <string_view>

#include "actions/close_session.h"
#include "actions/open_session.h"
#include "base/strings.h"
#include "cli/body_input.h"
#include "cli/handlers.h"
#include "cli/output.h"
#include "cli/palette.h"
#include "cli/runtime.h"
#include "git/git.h"
#include "session/session.h"
#include "session/store.h"

namespace cli {

namespace {

constexpr std::string_view kOpenNeedsMessage =
    "open requires a message describing what you will work on. Run \"tavrin open <message>\" to "
    "start a session.";

// What distinguishes note from block.
struct EventCommand {
  std::string_view name;
  std::string_view body_kind;
  std::string_view event_type;
  std::string_view action;
  bool is_blocker;
};

constexpr EventCommand kNote{"note", "note", "Note", "Added note", false};
constexpr EventCommand kBlock{"block", "blocker", "Blocker", "Logged blocker", true};

base::Status PrintSessionConfirmation(Env& env, std::string_view action, std::string_view body,
                                      bool is_blocker, std::string_view title, std::string_view id,
                                      std::string_view branch, bool closed) {
  return WriteOut(env, renderCLISessionConfirmation(Palette(env.out_profile), action, body,
                                                    is_blocker, title, id, branch, closed));
}

base::Status RunEventCommand(const EventCommand& kind, const Invocation& invocation, Env& env) {
  if (base::Status flags = checkMessageOrFile(invocation, kind.name); !flags) {
    return flags;
  }
  // The body comes first, so the editor opens even outside a repository and a missing
  // repository is reported once the text exists.
  base::Result<std::string> body =
      resolveBodyOrFile(env, invocation, invocation.args(), kind.body_kind, kind.name);
  if (!body) {
    return body.error();
  }
  base::Result<TitledActiveSession> found = OpenActiveSession(env);
  if (!found) {
    return found.error();
  }
  const ActiveSession& active = found->active;
  // Appending to the session just found is what AppendEventToActiveSession does, without
  // listing every session a second time.
  if (base::Status appended =
          active.repo.store.AppendEvent(active.record.ID, kind.event_type, *body);
      !appended) {
    return appended;
  }
  return PrintSessionConfirmation(env, kind.action, *body, kind.is_blocker, found->title,
                                  active.record.ID, active.record.Branch, false);
}

}  // namespace

base::Status RunOpen(const Invocation& invocation, Env& env) {
  base::Result<std::optional<std::string>> file = readFileFlag(invocation, env, "open");
  if (!file) {
    return file.error();
  }
  // Text from --file keeps its line breaks; the first line is the session's title.
  const std::string message =
      *file ? **file : std::string(base::TrimSpace(joinWords(invocation.args())));
  if (message.empty()) {
    return base::Error(std::string(kOpenNeedsMessage));
  }
  base::Result<std::string> root = git::RepoRoot(env.cwd);
  if (!root) {
    return root.error();
  }
  base::Result<session::Session> record = actions::OpenSession(
      *root, message, [&env] { return loadRuntimeConfig(env); }, env.clock,
      [&env](const char* name) { return env.getenv(name); });
  if (!record) {
    return record.error();
  }
  // A message from a file may run over several lines; the session is named by its first.
  const std::string title = *file ? session::firstNonEmptyLine(message) : message;
  return PrintSessionConfirmation(env, "Opened session", "", false, title, record->ID,
                                  record->Branch, false);
}

base::Status RunNote(const Invocation& invocation, Env& env) {
  return RunEventCommand(kNote, invocation, env);
}

base::Status RunBlock(const Invocation& invocation, Env& env) {
  return RunEventCommand(kBlock, invocation, env);
}

base::Status RunClose(const Invocation&, Env& env) {
  base::Result<TitledActiveSession> found = OpenActiveSession(env);
  if (!found) {
    return found.error();
  }
  const ActiveSession& active = found->active;
  // Closing the session just found is what CloseActiveSession does, without a second listing.
  if (base::Status closed =
          actions::CloseSession(active.repo.store, active.repo.root, active.record.ID, env.clock);
      !closed) {
    return closed;
  }
  return PrintSessionConfirmation(env, "Closed session", "", false, found->title, active.record.ID,
                                  active.record.Branch, true);
}

}  // namespace cli
