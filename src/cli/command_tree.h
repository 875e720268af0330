#pragma once

#include <memory>

#include "cli/command.h"

namespace cli {

// The root command tavrin with every subcommand attached in table order, plus the hidden
// completion and help commands.
std::unique_ptr<Command> newRootCommand();

// The hidden "help [command]" command: prints the help page of the command its words name.
std::unique_ptr<Command> NewHelpCommand();

// The hidden "completion" group with bash, zsh and fish subcommands printing scripts generated
// from the tree they are attached to.
std::unique_ptr<Command> NewCompletionCommand();

}  // namespace cli
