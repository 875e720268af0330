#pragma once

#include <string>

#include "base/result.h"
#include "platform/memory_file.h"

namespace git {

// Appends to out, as git writes it, the diff of the untracked files of the repository at dir
// (its top directory; empty: the current directory) that git does not ignore: a unified diff of
// new files with context_lines of context; nothing when no name survives filterTavrinAndBinary.
// The files are staged in a throw-away index inside a fresh private temporary directory that is
// removed on every path, so the real index and the working tree are never touched. Fails with
// "DiffSince: ..." naming the failed step (gitUnavailable kept reachable when git cannot start).
base::Status diffUntrackedFiles(int context_lines, const std::string& dir,
                                platform::MemoryFile& out);

}  // namespace git
