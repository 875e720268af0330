#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/env.h"

namespace cli {

enum class FlagType { kBool, kText, kInt };

// One flag of a command as declared in the command table.
struct FlagSpec {
  std::string name;
  char shorthand = 0;  // 0 when the flag has no one-letter form
  FlagType type = FlagType::kBool;
  std::string default_value;  // as text: "false", "" or "10"
  std::string description;
  bool hidden = false;
  bool persistent = false;  // also accepted by every subcommand
};

// How many positional arguments a command accepts, enforced before its handler runs. kAny leaves
// the check to the handler; on a command with subcommands it means a stray word is an unknown
// command.
enum class ArgRule { kAny, kNone, kExactlyOne };

class Command;

// One parsed command line: the command it names, its positional arguments and its flag values.
class Invocation {
 public:
  struct FlagValue {
    std::string text;
    bool changed = false;
  };

  Invocation(const Command& command, std::vector<std::string> args,
             std::map<std::string, FlagValue> flags);

  const Command& command() const { return *command_; }
  const std::vector<std::string>& args() const { return args_; }

  // The value of a flag of the command; the empty text, false or 0 for a name it does not have.
  std::string String(std::string_view name) const;
  bool Bool(std::string_view name) const;
  int64_t Int(std::string_view name) const;
  // Whether the flag was given on the command line.
  bool Changed(std::string_view name) const;

 private:
  const Command* command_;
  std::vector<std::string> args_;
  std::map<std::string, FlagValue, std::less<>> flags_;
};

using Handler = std::function<base::Status(const Invocation&, Env&)>;

// A node of the command tree. Children are owned by their parent and never move, so a command
// can name its parent.
class Command {
 public:
  std::string name;
  std::string usage;  // "note [message]"; the root's is its name
  std::string short_desc;
  std::string long_desc;
  std::vector<FlagSpec> flags;
  ArgRule args = ArgRule::kAny;
  Handler handler;  // empty for a group that only prints its help
  bool hidden = false;

  Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Attaches child as the last subcommand and returns it.
  Command& Add(std::unique_ptr<Command> child);

  const Command* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Command>>& children() const { return children_; }
  // The direct subcommand with this name, or nullptr.
  const Command* Find(std::string_view child_name) const;

  bool Runnable() const { return static_cast<bool>(handler); }
  // "tavrin todo add": the names from the root down.
  std::string Path() const;
  // The usage line: the parent's path, a space and the usage text (the root: its usage text),
  // then " [flags]" when the command has flags and the usage does not mention them.
  std::string UseLine() const;
  // The flags declared on this command plus the help flag every command gets.
  std::vector<FlagSpec> LocalFlags() const;
  // The persistent flags of the ancestors, nearest first.
  std::vector<FlagSpec> InheritedFlags() const;

 private:
  const Command* parent_ = nullptr;
  std::vector<std::unique_ptr<Command>> children_;
};

// A command counts as available when it is not hidden, is not the help command, and either runs
// something or holds an available subcommand.
bool IsAvailable(const Command& command);

}  // namespace cli
