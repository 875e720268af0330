#pragma once

#include <memory>

#include "base/result.h"
#include "cli/command.h"
#include "cli/env.h"

namespace cli {

// The root command tavrin with every subcommand attached in table order, plus the hidden
// completion and help commands.
std::unique_ptr<Command> newRootCommand();

// What the root's --version flag prints: "tavrin" and the version.
base::Status PrintVersion(Env& env);

// The hidden "help [command]" command: prints the help page of the command its words name.
std::unique_ptr<Command> NewHelpCommand();

// The hidden "completion" group with bash, zsh and fish subcommands printing scripts generated
// from the tree they are attached to.
std::unique_ptr<Command> NewCompletionCommand();

}  // namespace cli
