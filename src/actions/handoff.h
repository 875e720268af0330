#pragma once

// The handoff document of a session, as the handoff command and the terminal UI both make it.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/config.h"
#include "git/diff.h"
#include "handoff/document_parts.h"
#include "session/session.h"
#include "todo/todo.h"

namespace actions {

// The todos a handoff of the session lists: open and done items attributed to the session (or
// to none; any session when session_id is empty) on its branch (or on none; any branch when
// branch is empty), done items first, each group in list order. Fails with the todo store's
// error unchanged.
base::Result<std::vector<todo::Item>> loadHandoffTodos(std::string_view root,
                                                       std::string_view session_id,
                                                       std::string_view branch);

// The items of a handoff of the session among items, chosen and ordered as loadHandoffTodos
// chooses and orders them.
std::vector<todo::Item> relevantHandoffTodos(const std::vector<todo::Item>& items,
                                             std::string_view session_id, std::string_view branch);

// Whether a handoff file name (trimmed, without ".md") stays inside the handoff directory: it
// holds no "..", no "/" and no "\". The handoff command's --output and the preview's save
// prompt both check names with it.
bool isValidFilename(std::string_view name);

// How a handoff is generated beyond the session and the configuration.
struct HandoffOptions {
  // Leave the raw diff blocks out.
  bool omit_raw_diff = false;
  // When not empty, the generator's own failure is wrapped with this operation name (the
  // command line reports "handoff: generate: ..."); the diff's and the todos' never are.
  std::string_view generator_op;
};

// A handoff document as its pieces, with the diff text some of them view.
struct HandoffParts {
  git::DiffText diff;
  handoff::DocumentParts document;
};

// The handoff document of the session at root as GenerateHandoff makes it, in pieces: written
// one after another they give the document without holding it whole. Fails as GenerateHandoff.
base::Result<HandoffParts> GenerateHandoffParts(const std::string& root,
                                                const session::SessionRecord& record,
                                                std::string_view content,
                                                const config::Config& config,
                                                const HandoffOptions& options = {});

// The handoff document of the session at root: content is its whole file with line feeds only;
// the working-tree diff since record.Started with the configured context lines, and the
// session's todos, go into the generator. Fails with the first error of the diff, the todos and
// the generator, unchanged but for options.generator_op.
base::Result<std::string> GenerateHandoff(const std::string& root,
                                          const session::SessionRecord& record,
                                          std::string_view content, const config::Config& config,
                                          const HandoffOptions& options = {});

}  // namespace actions
