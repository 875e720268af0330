#pragma once

#include <string>

#include "cli/command.h"

namespace cli {

// Shell completion scripts for the tree under root: subcommands and flags at every level, flag
// values skipped, hidden commands reachable but not offered. Each defines its functions when
// sourced and registers them for root's name.

// For bash: complete -F with a fallback to file names.
std::string BashCompletion(const Command& root);

// For zsh: a compdef function offering descriptions through _describe.
std::string ZshCompletion(const Command& root);

// For fish: complete -c rules with descriptions, conditioned on the command path reached.
std::string FishCompletion(const Command& root);

}  // namespace cli
