/*
 * Runs the handoff command: it picks a session, generates a document from its record and content,
 * and either prints that document or writes it to a file and confirms. FindHandoffSession gathers
 * ID, record and content so that the later steps work alike for a named and an active session.
 * Each step returns its error at once, and the output file is written only after generation and
 * path resolution have succeeded.
 */
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "actions/handoff.h"
#include "base/strings.h"
#include "cli/handlers.h"
#include "cli/handoff_output.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/runtime.h"
#include "platform/files.h"
#include "session/active.h"
#include "session/events.h"
#include "session/store.h"

namespace cli {

namespace {

// Used when more than one positional argument is given.
constexpr std::string_view kTooManyArguments =
    "too many arguments. Run \"tavrin handoff\" with no arguments for the active session, or "
    "\"tavrin handoff <session-id>\" for a specific session.";

// The session the command describes, its file's ID and its text with line feeds only: the named
// one, or the active one.
struct HandoffSession {
  // For a named session this is the argument as typed; for the active one it is the record's ID.
  std::string id;
  session::SessionRecord record;
  std::string content;
};

base::Result<HandoffSession> FindHandoffSession(const Repository& repo,
                                                const std::vector<std::string>& args) {
  HandoffSession found;
  if (args.size() == 1) {
    found.id = args.front();
    base::Result<std::string> content = repo.store.ReadSessionContent(found.id);
    if (!content) {
      // A session that cannot be read is named as every command names it ("GetSession: invalid
      // session ID: ...", "GetSession: session file not found: ...").
      base::Result<session::SessionRecord> looked_up = repo.store.GetSession(found.id);
      // The content error is returned only if the lookup succeeds after all, for instance when the
      // file became readable between the two calls.
      return looked_up ? content.error() : looked_up.error();
    }
    // Read from the text with line feeds only, so a file saved with carriage returns works too.
    base::Result<session::SessionRecord> record =
        session::recordOf(found.id, session::parseSessionFile(*content));
    if (!record) {
      return record.error();
    }
    found.content = *std::move(content);
    found.record = *std::move(record);
    return found;
  }
  base::Result<session::SessionRecord> active = session::FindActiveSession(&repo.store);
  if (!active) {
    return active.error();
  }
  // The ID is copied out first, since the next line moves the record away.
  found.id = active->ID;
  found.record = *std::move(active);
  base::Result<std::string> content = repo.store.ReadSessionContent(found.id);
  if (!content) {
    return content.error();
  }
  found.content = *std::move(content);
  return found;
}

// Refuses --stdout beside the flags that only mean something for a written file.
base::Status checkHandoffFlags(const Invocation& invocation) {
  if (!invocation.Bool("stdout")) {
    return {};
  }
  // Tests whether the flag was changed, not what it holds, so the value given to output or json
  // plays no part in the refusal.
  for (const std::string_view flag : {"output", "json"}) {
    if (invocation.Changed(flag)) {
      return base::Error(fmt::format("handoff: --stdout and --{} cannot be used together", flag));
    }
  }
  return {};
}

}  // namespace

base::Status RunHandoff(const Invocation& invocation, Env& env) {
  if (base::Status flags = checkHandoffFlags(invocation); !flags) {
    return flags;
  }
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  // Checked after the repository is opened, so a failure to open it is reported ahead of surplus
  // arguments.
  if (invocation.args().size() > 1) {
    return base::Error(std::string(kTooManyArguments));
  }
  base::Result<HandoffSession> session = FindHandoffSession(*repo, invocation.args());
  if (!session) {
    return session.error();
  }
  base::Result<config::Config> config = loadRuntimeConfig(env);
  if (!config) {
    return config.error();
  }
  base::Result<actions::HandoffParts> parts = actions::GenerateHandoffParts(
      repo->root, session->record, session->content, *config,
      {.omit_raw_diff = invocation.Bool("no-diff"), .generator_op = "handoff: generate"});
  if (!parts) {
    return parts.error();
  }
  // Returns before a path is resolved, so this mode leaves no handoff file and prints no
  // confirmation around the document.
  if (invocation.Bool("stdout")) {
    return WriteOut(env, parts->document.Join());
  }
  base::Result<std::string> path =
      resolveHandoffOutputPath(repo->root, session->id, invocation.String("output"));
  if (!path) {
    return path.error();
  }
  // The file takes the document as its separate pieces, whereas the stdout branch joins them into
  // one string.
  if (base::Status written = writeHandoffFile(*path, parts->document.pieces()); !written) {
    return written;
  }
  base::Result<std::string> home = HomeDir(env);
  // An unknown home directory is not fatal: it only affects how the path is displayed, so an empty
  // string is passed instead.
  const std::string shown = displayHandoffPath(*path, repo->root, home ? *home : std::string());
  const std::string title = sessionTitle(&repo->store, session->id);
  if (invocation.Bool("json")) {
    base::Result<std::string> body = session::ExtractMarkdownBody(session->content);
    // The handoff file already exists at this point, so a body that cannot be extracted yields
    // JSON with the events parsed from empty text instead of failing the command.
    const std::vector<session::SessionEvent> events =
        session::ParseSessionEvents(body ? *body : std::string());
    return WriteOut(env, renderHandoffJSON(*path, shown, session->record, title, events));
  }
  return WriteOut(env,
                  renderCLIHandoffConfirmation(Palette(env.out_profile), shown, title, session->id,
                                               session->record.Branch, session->record.Closed));
}

}  // namespace cli
