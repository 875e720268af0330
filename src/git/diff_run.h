#pragma once

// The pieces shared by the steps of the working-tree diff: the git arguments that make git
// write the unified diff the section reader expects, and the error of a failed step.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "git/git.h"

namespace git {

// "git <args...>" for a unified diff with context_lines of context (args: the diff command and
// its own arguments, such as {"diff", "--cached"}), in one format whatever the user's
// configuration says: no colour, no external diff or textconv program, renames found, "a/" and
// "b/" prefixes, paths from the repository's top, non-ASCII names unquoted and empty context
// lines written as " ".
std::vector<std::string> UnifiedDiffArgs(std::vector<std::string> args, int context_lines);

// The error of a failed git step: "<context>: <commandFailure text>"; when git could not be
// started, "<context>: " and the gitUnavailable text, with gitUnavailable kept reachable.
base::Error StepError(std::string_view context, const GitRun& run);

}  // namespace git
