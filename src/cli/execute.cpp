#include "cli/execute.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "cli/cli_error.h"
#include "cli/command_tree.h"
#include "cli/help.h"
#include "cli/palette.h"
#include "cli/parser.h"

namespace cli {

namespace {

// What a shell reports for a process ended by SIGPIPE.
constexpr int kBrokenPipeStatus = 128 + 13;

int ReportFailure(Env& env, const base::Error& err) {
  // The reader of the output stopped reading (`tavrin handoff --stdout | head`): end as quietly
  // as a process killed by the broken pipe would, which is what happens whenever SIGPIPE is not
  // ignored; running git with input ignores it for the rest of the process.
  if (base::As<OutputClosed>(err) != nullptr) {
    return kBrokenPipeStatus;
  }
  // When the error output fails too, the exit status is all that is left to tell.
  static_cast<void>(env.err.Write(renderCLIError(Palette(env.err_profile), err)));
  return 1;
}

// Whether args name a command whose first need is the repository's root, found by reading ahead
// while git names it: git is then started before the command line is parsed. Asking for help
// needs no root.
bool NeedsTheRootFirst(const std::vector<std::string>& args) {
  if (args.empty() || std::ranges::any_of(args, [](const std::string& arg) {
        return arg == "-h" || arg == "--help";
      })) {
    return false;
  }
  const std::string& name = args[0];
  if (name == "todo") {
    return args.size() > 1 && (args[1] == "list" || args[1] == "add");
  }
  return name == "note" || name == "block" || name == "close" || name == "status" || name == "list";
}

}  // namespace

base::Status Execute(const std::vector<std::string>& args, Env& env) {
  // Scripts ask for the version alone to learn what is installed; that answer skips building the
  // command tree, so it costs little more than starting the process. The parsed flag prints the
  // same.
  if (args.size() == 1 && (args[0] == "--version" || args[0] == "-v")) {
    return PrintVersion(env);
  }
  if (NeedsTheRootFirst(args) && !env.early_root) {
    env.early_root = std::make_shared<std::optional<git::PendingRepoRoot>>(env.cwd);
  }
  const std::unique_ptr<Command> root = newRootCommand();
  const base::Result<ParseResult> parsed = Parse(*root, args);
  if (!parsed) {
    return parsed.error();
  }
  const Invocation& invocation = parsed->invocation;
  base::Status status = parsed->show_help ? PrintCLIHelp(invocation.command(), env)
                                          : invocation.command().handler(invocation, env);
  if (!status) {
    return status;
  }
  // A command that streamed its output must still learn that the output was lost.
  return WriteOut(env, "");
}

int Main(int argc, char** argv) {
  Env env = NewProcessEnv();
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const base::Status status = Execute(args, env);
    return status ? 0 : ReportFailure(env, status.error());
  } catch (const std::exception& e) {
    return ReportFailure(env, base::Error(std::string("internal error: ") + e.what()));
  } catch (...) {
    return ReportFailure(env, base::Error("internal error: unknown exception"));
  }
}

}  // namespace cli
