#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/command.h"

namespace cli {

// A command line resolved against the command tree.
struct ParseResult {
  Invocation invocation;
  // -h/--help was given, or the command named has nothing to run but its help.
  bool show_help = false;
};

// The command a command line names and the arguments left for it.
struct Resolved {
  const Command* command = nullptr;
  std::vector<std::string> rest;
};

// Follows the first positional word at each level down the tree. Fails with "unknown command %q
// for %q" and "Did you mean this?" suggestions when a command with subcommands and no argument
// rule is given a word that names none of them.
base::Result<Resolved> Resolve(const Command& root, const std::vector<std::string>& args);

// Resolves the subcommand path named by args (the process arguments without the program name),
// then reads its interspersed flags and positional arguments and checks its argument rule.
// Fails with plain errors: "unknown command %q for %q" (with suggestions on a group),
// "accepts 1 arg(s), received %d", and the flag errors ("unknown flag: --x", "flag needs an
// argument: --message", "invalid argument \"abc\" for \"-n, --number\" flag: not an integer").
base::Result<ParseResult> Parse(const Command& root, const std::vector<std::string>& args);

// The names of the available subcommands of command that word may have meant: within two edits
// of it, or beginning with it (both ignoring case), in the order they were attached.
std::vector<std::string> SuggestionsFor(const Command& command, std::string_view word);

}  // namespace cli
