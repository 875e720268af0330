#include "git/diff.h"

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <optional>
#include <span>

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

std::string_view View(std::span<char> text) {
  return {text.data(), text.size()};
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

// Appends to out, as git writes it, the diff of the tracked files between base (empty: the empty
// tree) and the working tree. Whatever git printed before failing is kept; a failure that printed
// nothing but blanks is an error unless it only means that there is nothing to compare.
base::Status TrackedDiff(const std::string& base, int context_lines, const std::string& dir,
                         platform::MemoryFile& out, size_t start) {
  std::vector<std::string> args = UnifiedDiffArgs({"diff"}, context_lines);
  args.push_back(base.empty() ? std::string(kEmptyTreeHash) : base);
  // Nothing after the revision is a path, even a file named like the hash.
  args.emplace_back("--");
  GitRunOptions options;
  options.keep_whitespace = true;
  options.stdout_fd = out.fd();
  const GitRun diff = runGit(args, dir, options);
  if (diff.status || isDiffExitCode(base::TrimSpace(diff.err), diff.status)) {
    return {};
  }
  base::Result<std::span<char>> text = out.Map();
  if (!text) {
    return base::Wrap(text.error(), "DiffSince: read the tracked diff");
  }
  if (!base::IsBlank(View(*text).substr(start))) {
    return {};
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
  base::Status status;
  std::optional<platform::MemoryFile> diff;
  bool conflicts = false;
};

UntrackedSide DiffUntrackedSide(int context_lines, const std::string& dir) {
  UntrackedSide side;
  base::Result<platform::MemoryFile> file = platform::MemoryFile::Create("tavrin-untracked-diff");
  if (!file) {
    side.status = base::Wrap(file.error(), "DiffSince: untracked diff");
    return side;
  }
  side.status = diffUntrackedFiles(context_lines, dir, *file);
  side.diff = *std::move(file);
  side.conflicts = side.status && hasMergeConflicts(dir);
  return side;
}

// Puts the untracked files' diff after the tracked one (ending at tracked_end) in tracked, one
// line feed between them, both without their final line feeds.
base::Status JoinUntracked(platform::MemoryFile& tracked, size_t start, size_t tracked_end,
                           platform::MemoryFile& untracked) {
  base::Result<std::span<char>> text = untracked.Map();
  if (!text) {
    return base::Wrap(text.error(), "DiffSince: read the untracked diff");
  }
  const std::string_view untracked_text = base::TrimTrailingNewlines(View(*text));
  if (untracked_text.empty()) {
    return tracked.Truncate(tracked_end);
  }
  base::Status joined = tracked.Truncate(tracked_end);
  if (joined && tracked_end > start) {
    joined = tracked.Append("\n");
  }
  if (joined) {
    joined = tracked.Append(untracked_text);
  }
  return joined ? joined : base::Wrap(joined.error(), "DiffSince: join the untracked diff");
}

}  // namespace

base::Result<DiffText> DiffSinceWithContext(base::TimePoint since, int context_lines,
                                            const std::string& dir) {
  if (context_lines < 0) {
    return base::Error("DiffSinceWithContext: context lines must be 0 or greater");
  }
  // The untracked files' temporary index and the listing of unmerged paths need neither the
  // base commit nor the tracked diff, so their git processes run on a second thread meanwhile.
  // The future waits for that thread on every way out of this function, so no git process
  // outlives the call; errors are still reported in step order.
  std::future<UntrackedSide> side = std::async(
      std::launch::async, [context_lines, &dir] { return DiffUntrackedSide(context_lines, dir); });
  base::Result<std::string> base = findCommitBefore(since, dir);
  if (!base) {
    return base.error();
  }
  // git writes the tracked diff after room for the conflict warning, which is filled in only
  // when paths are unmerged: the warning then never moves the diff.
  const std::string warning = fmt::format("{}\n", kMergeConflictWarning);
  base::Result<platform::MemoryFile> tracked = platform::MemoryFile::Create("tavrin-diff");
  if (!tracked) {
    return base::Wrap(tracked.error(), "DiffSince: tracked diff");
  }
  if (base::Status room = tracked->Append(std::string(warning.size(), ' ')); !room) {
    return base::Wrap(room.error(), "DiffSince: tracked diff");
  }
  const size_t start = warning.size();
  if (base::Status diffed = TrackedDiff(*base, context_lines, dir, *tracked, start); !diffed) {
    return diffed.error();
  }
  UntrackedSide untracked = side.get();
  if (!untracked.status) {
    return untracked.status.error();
  }
  base::Result<std::span<char>> text = tracked->Map();
  if (!text) {
    return base::Wrap(text.error(), "DiffSince: read the tracked diff");
  }
  const std::string_view tracked_text = View(*text).substr(start);
  const size_t tracked_end =
      start + (base::IsBlank(tracked_text) ? 0 : base::TrimTrailingNewlines(tracked_text).size());
  if (base::Status joined = JoinUntracked(*tracked, start, tracked_end, *untracked.diff); !joined) {
    return joined.error();
  }
  text = tracked->Map();
  if (!text) {
    return base::Wrap(text.error(), "DiffSince: read the diff");
  }
  const size_t kept = stripTavrinAndSecretEntries(text->subspan(start));
  if (!untracked.conflicts) {
    return DiffText(*std::move(tracked), std::string_view(text->data() + start, kept));
  }
  std::copy(warning.begin(), warning.end(), text->data());
  return DiffText(*std::move(tracked), std::string_view(text->data(), start + kept));
}

}  // namespace git
