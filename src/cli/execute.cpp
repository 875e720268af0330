#include "cli/execute.h"

#include <exception>
#include <ostream>

#include "cli/cli_error.h"
#include "cli/command_tree.h"
#include "cli/help.h"
#include "cli/palette.h"
#include "cli/parser.h"

namespace cli {

namespace {

int ReportFailure(Env& env, const base::Error& err) {
  env.err << renderCLIError(Palette(env.err_profile), err);
  env.err.flush();
  return 1;
}

}  // namespace

base::Status Execute(const std::vector<std::string>& args, Env& env) {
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
