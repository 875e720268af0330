#include "git/diff_run.h"

#include <fmt/format.h>

#include <optional>

#include "base/strings.h"

namespace git {

std::vector<std::string> UnifiedDiffArgs(std::vector<std::string> args, int context_lines) {
  std::vector<std::string> argv = {"-c", "core.quotePath=false", "-c",
                                   "diff.suppressBlankEmpty=false"};
  argv.insert(argv.end(), std::make_move_iterator(args.begin()),
              std::make_move_iterator(args.end()));
  // Everything a user's configuration or a repository's attributes could change is fixed here:
  // no textconv programs run, renames are found however diff.renames is set.
  argv.insert(argv.end(),
              {"--no-color", "--no-ext-diff", "--no-textconv", "--find-renames", "--no-relative",
               "--src-prefix=a/", "--dst-prefix=b/", fmt::format("--unified={}", context_lines)});
  return argv;
}

base::Error StepError(std::string_view context, const GitRun& run) {
  const base::Error& cause = run.status.error();
  if (std::optional<base::Error> unavailable = gitUnavailableError(cause)) {
    return base::Error::WithCauses(fmt::format("{}: {}", context, unavailable->message()),
                                   {*unavailable});
  }
  return base::Error(
      fmt::format("{}: {}", context, commandFailure(base::TrimSpace(run.err), cause)));
}

}  // namespace git
