#include "git/untracked.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "base/strings.h"
#include "git/diff_filter.h"
#include "git/diff_run.h"
#include "git/git.h"
#include "platform/dirs.h"

namespace git {

namespace {

// Standard output and standard error together, as one text, or the error's text when git
// printed nothing.
std::string CollectedOutput(const GitRun& run) {
  const std::string_view out = base::TrimSpace(run.out);
  const std::string_view err = base::TrimSpace(run.err);
  if (out.empty() && err.empty()) {
    return run.status.error().message();
  }
  if (out.empty() || err.empty()) {
    return std::string(out.empty() ? err : out);
  }
  return fmt::format("{}\n{}", out, err);
}

// The error of a step reported with its collected output.
base::Error CollectedError(std::string_view context, const GitRun& run) {
  if (gitUnavailableError(run.status.error())) {
    return StepError(context, run);
  }
  return base::Error(fmt::format("{}: {}", context, CollectedOutput(run)));
}

// Fills the temporary index with HEAD's tree, or with nothing when there is no commit yet, so
// that the cached diff shows exactly the files added to it.
base::Status ReadHeadTree(const std::string& dir, const GitRunOptions& temp_index) {
  // A split index would leave its shared part in the repository's git directory.
  const GitRun head = runGit({"-c", "core.splitIndex=false", "read-tree", "HEAD"}, dir, temp_index);
  if (head.status) {
    return {};
  }
  const std::string output = CollectedOutput(head);
  if (gitUnavailableError(head.status.error()) ||
      (output.find("Not a valid object name") == std::string::npos &&
       output.find("HEAD") == std::string::npos)) {
    return CollectedError("DiffSince: read-tree for untracked", head);
  }
  const GitRun empty =
      runGit({"-c", "core.splitIndex=false", "read-tree", "--empty"}, dir, temp_index);
  if (!empty.status) {
    return CollectedError("DiffSince: read-tree --empty for untracked", empty);
  }
  return {};
}

// Stages names in the temporary index with one git add; the names go through standard input,
// NUL-separated, so that no number of files can exceed the argument limit, and as literal
// pathspecs, so that a name such as "a[1].txt" means only itself.
base::Status AddNames(const std::vector<std::string>& names, const std::string& dir,
                      const GitRunOptions& temp_index) {
  GitRunOptions options = temp_index;
  options.extra_env.emplace_back("GIT_LITERAL_PATHSPECS=1");
  std::string input;
  for (const std::string& name : names) {
    input += name;
    input += '\0';
  }
  options.input = std::move(input);
  // core.safecrlf would let the user's line-ending settings refuse the add; the diff shows the
  // files as they are either way.
  const GitRun add = runGit({"-c", "core.splitIndex=false", "-c", "core.safecrlf=false", "add",
                             "--pathspec-from-file=-", "--pathspec-file-nul"},
                            dir, options);
  if (!add.status) {
    return CollectedError("DiffSince: add untracked to temp index", add);
  }
  return {};
}

}  // namespace

base::Status diffUntrackedFiles(int context_lines, const std::string& dir,
                                platform::MemoryFile& out) {
  // -z lists names unquoted and NUL-separated: a quoted non-ASCII name would not match itself
  // in git add.
  GitRunOptions raw;
  raw.keep_whitespace = true;
  const GitRun listing = runGit({"ls-files", "--others", "--exclude-standard", "-z"}, dir, raw);
  if (!listing.status) {
    return StepError("DiffSince: list untracked files", listing);
  }
  const std::vector<std::string> names = filterTavrinAndBinary(listing.out);
  if (names.empty()) {
    return {};
  }

  // A private directory of its own keeps the index's name unpredictable to other users and
  // gives git's lock file beside it the same protection.
  base::Result<std::string> temp_dir = platform::MakePrivateTempDir("tavrin-index-");
  if (!temp_dir) {
    return base::Wrap(temp_dir.error(), "DiffSince: create temp index directory");
  }
  // Removed with the index and any lock file git left in it, on every way out, signals included.
  const platform::TempDirRemover cleanup(*temp_dir);
  const std::string index = (std::filesystem::path(*temp_dir) / "index").string();
  GitRunOptions temp_index;
  temp_index.extra_env.push_back("GIT_INDEX_FILE=" + index);

  if (base::Status read = ReadHeadTree(dir, temp_index); !read) {
    return read.error();
  }
  if (base::Status added = AddNames(names, dir, temp_index); !added) {
    return added.error();
  }
  GitRunOptions diff_options = temp_index;
  diff_options.keep_whitespace = true;
  diff_options.stdout_fd = out.fd();
  const GitRun diff =
      runGit(UnifiedDiffArgs({"-c", "core.splitIndex=false", "diff", "--cached"}, context_lines),
             dir, diff_options);
  if (!diff.status) {
    base::Error cause = gitUnavailableError(diff.status.error()).value_or(diff.status.error());
    return base::Error::WithCauses(
        fmt::format("DiffSince: git diff --cached: {}\nstderr: {}", cause.message(), diff.err),
        {cause});
  }
  return {};
}

}  // namespace git
