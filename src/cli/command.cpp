/*
 * Looks up the values of a parsed command line and answers questions about the command tree.
 * Invocation keeps flag values as text and converts them at each lookup. Add links a child to its
 * parent; paths, usage lines and inherited flags then follow those links upward, while
 * availability is decided by descending through the children.
 */
#include "cli/command.h"

#include <charconv>

namespace cli {

// Only the address of command is kept, so the command must outlive the invocation.
Invocation::Invocation(const Command& command, std::vector<std::string> args,
                       std::map<std::string, FlagValue> flags)
    : command_(&command), args_(std::move(args)), flags_(flags.begin(), flags.end()) {}

std::string Invocation::String(std::string_view name) const {
  const auto it = flags_.find(name);
  return it == flags_.end() ? std::string() : it->second.text;
}

// Only the exact text "true" counts, so an unknown flag, read as empty text, gives false.
bool Invocation::Bool(std::string_view name) const {
  return String(name) == "true";
}

int64_t Invocation::Int(std::string_view name) const {
  const std::string text = String(name);
  int64_t value = 0;
  // The parser only stores texts it has already read as integers.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool Invocation::Changed(std::string_view name) const {
  const auto it = flags_.find(name);
  return it != flags_.end() && it->second.changed;
}

Command& Command::Add(std::unique_ptr<Command> child) {
  // The link is set before the move, which leaves child null.
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

const Command* Command::Find(std::string_view child_name) const {
  for (const auto& child : children_) {
    if (child->name == child_name) {
      return child.get();
    }
  }
  return nullptr;
}

std::string Command::Path() const {
  return parent_ == nullptr ? name : parent_->Path() + " " + name;
}

std::string Command::UseLine() const {
  std::string line = parent_ == nullptr ? usage : parent_->Path() + " " + usage;
  // Every command has at least the help flag.
  if (usage.find("[flags]") == std::string::npos) {
    line += " [flags]";
  }
  return line;
}

std::vector<FlagSpec> Command::LocalFlags() const {
  std::vector<FlagSpec> all = flags;
  bool has_help = false;
  bool h_taken = false;
  for (const FlagSpec& flag : flags) {
    has_help = has_help || flag.name == "help";
    h_taken = h_taken || flag.shorthand == 'h';
  }
  if (!has_help) {
    FlagSpec help;
    help.name = "help";
    // A flag of the command's own that uses h keeps it, and help is then reachable by its long
    // name only.
    help.shorthand = h_taken ? '\0' : 'h';
    help.type = FlagType::kBool;
    help.default_value = "false";
    help.description = "help for " + name;
    all.push_back(std::move(help));
  }
  return all;
}

std::vector<FlagSpec> Command::InheritedFlags() const {
  std::vector<FlagSpec> inherited;
  for (const Command* up = parent_; up != nullptr; up = up->parent_) {
    for (const FlagSpec& flag : up->flags) {
      if (flag.persistent) {
        inherited.push_back(flag);
      }
    }
  }
  return inherited;
}

bool IsAvailable(const Command& command) {
  // The help command is declared hidden, so the hidden test covers it too.
  if (command.hidden) {
    return false;
  }
  if (command.Runnable()) {
    return true;
  }
  // A group without a handler is available through its descendants at any depth; a hidden group
  // has already returned false, whatever it holds.
  for (const auto& child : command.children()) {
    if (IsAvailable(*child)) {
      return true;
    }
  }
  return false;
}

}  // namespace cli
