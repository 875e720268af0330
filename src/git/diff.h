#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "base/time.h"
#include "platform/memory_file.h"

namespace git {

// The hash of git's empty tree: the base of the diff when no commit precedes the session.
inline constexpr std::string_view kEmptyTreeHash = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";

// The line put in front of the diff while the repository has unmerged paths.
inline constexpr std::string_view kMergeConflictWarning =
    "WARNING: Working tree has merge conflicts / unmerged files.";

// The text of a working-tree diff, kept in the memory file git wrote it into: megabytes of diff
// are then neither copied out of a pipe nor joined into a buffer of their own.
class DiffText {
 public:
  // text lies in file's mapping, which moves with the file.
  DiffText(platform::MemoryFile file, std::string_view text)
      : file_(std::move(file)), text_(text) {}

  std::string_view view() const { return text_; }

 private:
  platform::MemoryFile file_;
  std::string_view text_;
};

// Everything changed in the repository at dir (its top directory; empty: the current directory)
// since the instant `since`, as one text in git's unified diff format with context_lines of
// context: tracked changes against the last commit made at or before `since` (the empty tree
// when there is none), then every untracked file git does not ignore as a new file (binary
// extensions left out). Sections of the data directory ".tavrin/" and of secret-looking paths
// are dropped, carriage-return/line-feed pairs become line feeds, and kMergeConflictWarning and
// a line feed lead the text while paths are unmerged. Empty when nothing changed; no final line
// feed except after a lone warning line. Never changes the real index or the working tree.
// Fails with "DiffSinceWithContext: context lines must be 0 or greater" before running git, or
// with a "DiffSince: ..." message naming the failed git step (gitUnavailable kept reachable
// when git cannot be started).
base::Result<DiffText> DiffSinceWithContext(base::TimePoint since, int context_lines,
                                            const std::string& dir = {});

}  // namespace git
