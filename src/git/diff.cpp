#include "git/diff.h"

#include <fmt/format.h>

#include <future>

#include "base/strings.h"
#include "git/diff_filter.h"
#include "git/diff_run.h"
#include "git/git.h"
#include "git/untracked.h"

namespace git {

namespace {

// Whether a failed git run only means "nothing to compare": no commit yet, an unknown revision,
// or a bare exit status without a word.
bool isDiffExitCode(std::string_view stderr_text, const base::Status& status) {
  if (status) {
    return false;
  }
  return stderr_text.empty() ||
         stderr_text.find("does not have any commits") != std::string_view::npos ||
         stderr_text.find("unknown revision") != std::string_view::npos ||
         stderr_text.find("ambiguous argument") != std::string_view::npos;
}

std::string shortHash(std::string_view hash) {
  return std::string(base::TrimSpace(hash).substr(0, 8));
}

// The instant as git's --before reads it: RFC 3339 in UTC, to the second.
std::string SinceText(base::TimePoint since) {
  return base::FormatUTC(since, "%Y-%m-%dT%H:%M:%SZ");
}

// The hash of the last commit made at or before since; empty when there is none, such as in a
// repository without commits.
base::Result<std::string> findCommitBefore(base::TimePoint since, const std::string& dir) {
  const std::string when = SinceText(since);
  // A configured log.showSignature would print signature checks among the hashes.
  const GitRun log =
      runGit({"log", "--no-show-signature", "--before=" + when, "-1", "--format=%H"}, dir);
  if (log.status) {
    return log.out;
  }
  if (!gitUnavailableError(log.status.error()) &&
      (isDiffExitCode(log.err, log.status) || log.out.empty())) {
    return std::string();
  }
  return StepError("DiffSince: find commit before " + when, log);
}

// The diff of the tracked files between base (empty: the empty tree) and the working tree, no
// final line feed.
base::Result<std::string> TrackedDiff(const std::string& base, int context_lines,
                                      const std::string& dir) {
  std::vector<std::string> args = UnifiedDiffArgs({"diff"}, context_lines);
  args.push_back(base.empty() ? std::string(kEmptyTreeHash) : base);
  // Nothing after the revision is a path, even a file named like the hash.
  args.emplace_back("--");
  GitRunOptions options;
  options.keep_whitespace = true;
  GitRun diff = runGit(args, dir, options);
  // What git printed is worth keeping even when it then failed.
  if (!base::IsBlank(diff.out)) {
    diff.out.resize(base::TrimTrailingNewlines(diff.out).size());
    return std::move(diff.out);
  }
  if (diff.status || isDiffExitCode(base::TrimSpace(diff.err), diff.status)) {
    return std::string();
  }
  return StepError(base.empty() ? std::string("DiffSince: diff against empty tree")
                                : fmt::format("DiffSince: diff from {}", shortHash(base)),
                   diff);
}

// Whether git lists unmerged paths; a failed listing counts as none.
bool hasMergeConflicts(const std::string& dir) {
  const GitRun unmerged = runGit({"ls-files", "--unmerged"}, dir);
  return unmerged.status && !unmerged.out.empty();
}

// What the second thread of DiffSinceWithContext found: the untracked files' diff and whether
// paths are unmerged.
struct UntrackedSide {
  base::Result<std::string> diff;
  bool conflicts;
};

}  // namespace

base::Result<std::string> DiffSinceWithContext(base::TimePoint since, int context_lines,
                                               const std::string& dir) {
  if (context_lines < 0) {
    return base::Error("DiffSinceWithContext: context lines must be 0 or greater");
  }
  // The untracked files' temporary index and the listing of unmerged paths need neither the
  // base commit nor the tracked diff, so their git processes run on a second thread meanwhile.
  // The future waits for that thread on every way out of this function, so no git process
  // outlives the call; errors are still reported in step order.
  std::future<UntrackedSide> side = std::async(std::launch::async, [context_lines, &dir] {
    UntrackedSide result{diffUntrackedFiles(context_lines, dir), false};
    result.conflicts = result.diff && hasMergeConflicts(dir);
    return result;
  });
  base::Result<std::string> base = findCommitBefore(since, dir);
  if (!base) {
    return base.error();
  }
  base::Result<std::string> text = TrackedDiff(*base, context_lines, dir);
  if (!text) {
    return text.error();
  }
  UntrackedSide untracked = side.get();
  if (!untracked.diff) {
    return untracked.diff.error();
  }
  if (!untracked.diff->empty()) {
    text->reserve(text->size() + 1 + untracked.diff->size());
    if (!text->empty()) {
      *text += '\n';
    }
    *text += *untracked.diff;
  }
  std::string diff = stripSecretEntries(stripTavrinEntries(std::move(*text)));
  if (untracked.conflicts) {
    diff.insert(0, fmt::format("{}\n", kMergeConflictWarning));
  }
  return diff;
}

}  // namespace git
