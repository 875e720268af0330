#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "handoff/document_parts.h"
#include "todo/todo.h"

namespace handoff {

// The handoff document of a session: the header line (branch, ID, author, active or closed), the
// diff's warnings, the summary of notes and blockers, the todo section, the Changes section and,
// unless omit_raw_diff, one fenced raw diff block per text file (at most raw_line_limit lines
// each when it is above 0). session_text is the whole session file with line feeds only; diff is
// the working-tree diff text, possibly empty; todos are listed as given. Reads nothing else.
// Fails only on an unreadable session text, with "GenerateWithOptions: parse session: %w".
base::Result<std::string> GenerateWithOptions(std::string_view session_text, std::string_view diff,
                                              bool omit_raw_diff, int64_t raw_line_limit,
                                              const std::vector<todo::Item>& todos);

// The document of GenerateWithOptions as its pieces, some of which view diff: diff must outlive
// them. Fails as GenerateWithOptions does.
base::Result<DocumentParts> GenerateParts(std::string_view session_text, std::string_view diff,
                                          bool omit_raw_diff, int64_t raw_line_limit,
                                          const std::vector<todo::Item>& todos);

// The "## Todo List" section for the items, done ones under "**Completed**" before open ones
// under "**Open**", each group in the given order, ending with an empty line; empty for no items.
std::string FormatTodosSection(const std::vector<todo::Item>& items);

}  // namespace handoff
