#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/command.h"
#include "cli/env.h"
#include "cli/palette.h"

namespace cli {

// The help page of a command: its path, description, usage line, subcommands (grouped by
// workflow for the root) and flags.
std::string renderCLIHelp(const Palette& palette, const Command& command);

// Writes renderCLIHelp of command to env.out in its colour profile; fails only when the output
// cannot be written.
base::Status PrintCLIHelp(const Command& command, Env& env);

// Appends the root's subcommands under their workflow group headings, the rest under "Other".
void writeGroupedCLICommands(std::string& output, const Palette& palette, const Command& root,
                             const std::vector<const Command*>& visible);

// Appends one line per command: indent, name, and two spaces and its summary if it has one.
void writeCLICommands(std::string& output, const Palette& palette,
                      const std::vector<const Command*>& commands, std::string_view indent);

// The available subcommands of command, sorted by name.
std::vector<const Command*> visibleCommands(const Command& command);

// One line per flag that is not hidden, by long name: name, description, non-trivial default.
// Empty when every flag is hidden.
std::string renderCLIFlags(const Palette& palette, std::vector<FlagSpec> flags);

// "-v, --version" for a flag with a one-letter form, else "--branch".
std::string cliFlagName(const FlagSpec& flag);

}  // namespace cli
