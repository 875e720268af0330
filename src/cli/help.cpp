/*
 * Renders the help page of a command as text and prints it. renderCLIHelp builds the page from top
 * to bottom in one string: title, description, usage, subcommands, then local and inherited flags.
 * The helpers named write append to that string, while renderCLIFlags returns its own, so that an
 * empty result can suppress the heading. The root's subcommands pass through a fixed table of
 * groups; those of other commands form one list sorted by name. Colour comes in through the
 * palette alone, so the layout does not depend on it.
 */
#include "cli/help.h"

#include <algorithm>
#include <set>

#include "base/strings.h"
#include "cli/output.h"

namespace cli {

namespace {

struct CommandGroup {
  std::string_view title;
  std::vector<std::string_view> names;
};

// The root help lists commands in the order of a working day rather than alphabetically.
const std::vector<CommandGroup>& RootGroups() {
  static const std::vector<CommandGroup> kGroups = {
      {"Session workflow", {"open", "note", "block", "status", "close"}},
      {"Review", {"list", "handoff"}},
      {"Tasks", {"todo"}},
      {"Agent integration", {"skill"}},
  };
  return kGroups;
}

// The long description wins and the short one is the fallback. Each line is trimmed and indented
// afresh, and blank lines are dropped, so paragraphs in the source text run together on the page.
void WriteDescription(std::string& output, const Palette& palette, const Command& command) {
  std::string_view description = base::TrimSpace(command.long_desc);
  if (description.empty()) {
    description = base::TrimSpace(command.short_desc);
  }
  for (const std::string_view line : base::Split(description, "\n")) {
    const std::string_view trimmed = base::TrimSpace(line);
    if (!trimmed.empty()) {
      output += "  " + palette.cliValueStyle(trimmed) + "\n";
    }
  }
}

}  // namespace

std::string renderCLIHelp(const Palette& palette, const Command& command) {
  std::string output = palette.cliTitleStyle(command.Path()) + "\n";
  WriteDescription(output, palette, command);
  output += "\n";
  writeCLIField(output, palette, "usage", command.UseLine());

  const std::vector<const Command*> visible = visibleCommands(command);
  if (!visible.empty()) {
    output += "\n" + palette.cliTitleStyle("Commands") + "\n";
    // Only the root has no parent, and the group table names root commands only.
    if (command.parent() == nullptr) {
      writeGroupedCLICommands(output, palette, command, visible);
    } else {
      writeCLICommands(output, palette, visible, "  ");
    }
  }
  if (const std::string local = renderCLIFlags(palette, command.LocalFlags()); !local.empty()) {
    output += "\n" + palette.cliTitleStyle("Flags") + "\n" + local;
  }
  if (const std::string inherited = renderCLIFlags(palette, command.InheritedFlags());
      !inherited.empty()) {
    output += "\n" + palette.cliTitleStyle("Global flags") + "\n" + inherited;
  }
  return output;
}

base::Status PrintCLIHelp(const Command& command, Env& env) {
  return WriteOut(env, renderCLIHelp(Palette(env.out_profile), command));
}

// The groups look their commands up in root directly; visible serves only to find what they left
// over. Commands within a group keep the table's order.
void writeGroupedCLICommands(std::string& output, const Palette& palette, const Command& root,
                             const std::vector<const Command*>& visible) {
  std::set<std::string_view> listed;
  for (const CommandGroup& group : RootGroups()) {
    std::vector<const Command*> members;
    for (const std::string_view name : group.names) {
      const Command* found = root.Find(name);
      // A name in the table may be missing from the tree or unavailable; it is skipped, and a
      // group left without members prints no heading.
      if (found != nullptr && IsAvailable(*found)) {
        members.push_back(found);
        listed.insert(found->name);
      }
    }
    if (!members.empty()) {
      output += "  " + palette.cliHelpGroupStyle(group.title) + "\n";
      writeCLICommands(output, palette, members, "    ");
    }
  }
  // A visible command that no group names lands here, so a new one shows up in the help even
  // before it is added to the table. The order by name carries over from visible.
  std::vector<const Command*> others;
  for (const Command* command : visible) {
    if (!listed.contains(command->name)) {
      others.push_back(command);
    }
  }
  if (!others.empty()) {
    output += "  " + palette.cliLabelStyle("Other") + "\n";
    writeCLICommands(output, palette, others, "    ");
  }
}

void writeCLICommands(std::string& output, const Palette& palette,
                      const std::vector<const Command*>& commands, std::string_view indent) {
  for (const Command* command : commands) {
    output += indent;
    output += palette.cliValueStyle(command->name);
    if (!command->short_desc.empty()) {
      output += "  " + palette.cliLabelStyle(command->short_desc);
    }
    output += "\n";
  }
}

// The pointers refer to children that command still owns, so they must not outlive it.
std::vector<const Command*> visibleCommands(const Command& command) {
  std::vector<const Command*> visible;
  for (const auto& child : command.children()) {
    if (IsAvailable(*child)) {
      visible.push_back(child.get());
    }
  }
  std::stable_sort(visible.begin(), visible.end(),
                   [](const Command* a, const Command* b) { return a->name < b->name; });
  return visible;
}

// The flags are taken by value because sorting reorders them. The long name decides, so "--branch"
// comes before "-h, --help".
std::string renderCLIFlags(const Palette& palette, std::vector<FlagSpec> flags) {
  std::stable_sort(flags.begin(), flags.end(),
                   [](const FlagSpec& a, const FlagSpec& b) { return a.name < b.name; });
  std::string output;
  for (const FlagSpec& flag : flags) {
    if (flag.hidden) {
      continue;
    }
    output += "  " + palette.cliValueStyle(cliFlagName(flag));
    if (!flag.description.empty()) {
      output += "  " + palette.cliLabelStyle(flag.description);
    }
    // Defaults are compared as text: "10" is shown as "(default 10)", while an empty one or
    // "false" would tell the reader nothing.
    if (!flag.default_value.empty() && flag.default_value != "false") {
      output += " " + palette.cliLabelStyle("(default " + flag.default_value + ")");
    }
    output += "\n";
  }
  return output;
}

std::string cliFlagName(const FlagSpec& flag) {
  if (flag.shorthand != 0) {
    // The std::string is needed: adding a char to the literal "-" would move a pointer instead of
    // joining text.
    return std::string("-") + flag.shorthand + ", --" + flag.name;
  }
  return "--" + flag.name;
}

}  // namespace cli
