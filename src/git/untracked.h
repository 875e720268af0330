#pragma once

#include <string>

#include "base/result.h"

namespace git {

// The untracked files of the repository at dir (its top directory; empty: the current
// directory) that git does not ignore, as a unified diff of new files with context_lines of
// context and no final line feed; empty when no name survives filterTavrinAndBinary. The files
// are staged in a throw-away index inside a fresh private temporary directory that is removed on
// every path, so the real index and the working tree are never touched. Fails with
// "DiffSince: ..." naming the failed step (gitUnavailable kept reachable when git cannot start).
base::Result<std::string> diffUntrackedFiles(int context_lines, const std::string& dir = {});

}  // namespace git
