#include "cli/command_tree.h"

#include <fmt/format.h>

#include "cli/handlers.h"
#include "cli/help.h"
#include "cli/output.h"
#include "cli/palette.h"
#include "cli/version.h"

namespace cli {

namespace {

constexpr std::string_view kRootLong =
    "tavrin records structured coding session journals inside a git repository.\n"
    "\n"
    "Open a session to capture context, add notes and blockers as you work,\n"
    "check status to see where things stand, and close when done. Sessions are\n"
    "stored as Markdown files under .tavrin/sessions/.";

// The default is kept as text whatever the flag's type. A shorthand of 0 means the flag has none,
// which the completion generators test before they print a short form. Members not assigned here,
// such as hidden, keep what FlagSpec itself gives them.
FlagSpec Flag(std::string name, char shorthand, FlagType type, std::string default_value,
              std::string description) {
  FlagSpec flag;
  flag.name = std::move(name);
  flag.shorthand = shorthand;
  flag.type = type;
  flag.default_value = std::move(default_value);
  flag.description = std::move(description);
  return flag;
}

FlagSpec BoolFlag(std::string name, char shorthand, std::string description) {
  return Flag(std::move(name), shorthand, FlagType::kBool, "false", std::move(description));
}

FlagSpec TextFlag(std::string name, char shorthand, std::string description) {
  return Flag(std::move(name), shorthand, FlagType::kText, "", std::move(description));
}

// The number is stored in its decimal text form, so the default of 10 for status becomes "10".
FlagSpec IntFlag(std::string name, char shorthand, int default_value, std::string description) {
  return Flag(std::move(name), shorthand, FlagType::kInt, std::to_string(default_value),
              std::move(description));
}

// Only the first word of usage has meaning to this function: "add [text]" gives the name "add",
// and "list", having no blank, is taken whole because find returns npos. The brackets in the rest
// are display text; how many words a command accepts is set by args alone.
std::unique_ptr<Command> Leaf(std::string usage, std::string short_desc, ArgRule args,
                              Handler handler, std::vector<FlagSpec> flags = {}) {
  auto command = std::make_unique<Command>();
  // The name has to be cut out before the next line moves usage away.
  command->name = usage.substr(0, usage.find(' '));
  command->usage = std::move(usage);
  command->short_desc = std::move(short_desc);
  command->args = args;
  // The config and skill groups pass nullptr here, so they carry no handler of their own.
  command->handler = std::move(handler);
  command->flags = std::move(flags);
  return command;
}

// --json on the commands that can print a JSON document instead of their text.
FlagSpec JSONFlag(std::string description) {
  return BoolFlag("json", 0, std::move(description));
}

// -F/--file on the commands that take a text: what names the text, as "the note".
FlagSpec FileFlag(std::string_view what) {
  return TextFlag("file", 'F', fmt::format("Read {} from a file (- reads standard input)", what));
}

// The flags shared by the todo commands that pick one todo by reference.
std::vector<FlagSpec> TodoFilterFlags(std::vector<FlagSpec> extra = {}) {
  std::vector<FlagSpec> flags = {
      BoolFlag("open", 0, "Include only open todos"),
      BoolFlag("done", 0, "Include only done todos"),
      TextFlag("branch", 0, "Filter by branch"),
      TextFlag("session", 0, "Filter by session ID"),
  };
  flags.insert(flags.end(), extra.begin(), extra.end());
  return flags;
}

// The version flag is looked at first, so with it set the bare command does not run.
base::Status RunRoot(const Invocation& invocation, Env& env) {
  if (invocation.Bool("version")) {
    return PrintVersion(env);
  }
  return RunBareCommand(env);
}

base::Status RunOwnHelp(const Invocation& invocation, Env& env) {
  return PrintCLIHelp(invocation.command(), env);
}

std::unique_ptr<Command> NewConfigCommand() {
  auto config = Leaf("config", "Inspect tavrin configuration.", ArgRule::kAny, nullptr);
  config->Add(Leaf("path", "Print the global config file path.", ArgRule::kNone, RunConfigPath));
  config->Add(
      Leaf("edit", "Open the global config file in an editor.", ArgRule::kNone, RunConfigEdit));
  return config;
}

std::unique_ptr<Command> NewTodoCommand() {
  auto todo = Leaf("todo", "Manage repo-wide todos.", ArgRule::kAny, RunOwnHelp);
  todo->Add(Leaf("list", "List repo-wide todos.", ArgRule::kNone, RunTodoList,
                 TodoFilterFlags({BoolFlag("ids", 0, "Show internal todo IDs"),
                                  JSONFlag("Print the todos as JSON")})));
  todo->Add(Leaf("add [text]", "Add a repo-wide todo.", ArgRule::kAny, RunTodoAdd,
                 {TextFlag("message", 'm', "Todo text"), FileFlag("the todo text")}));
  // The rule is kAny although the usage names a required ref, so the check for a missing ref is
  // not expressed in this table. The same holds for done, reopen and delete.
  todo->Add(Leaf("edit <ref> [text]", "Edit an open todo.", ArgRule::kAny, RunTodoEdit,
                 TodoFilterFlags({TextFlag("message", 'm', "Updated todo text")})));
  todo->Add(Leaf("done <ref>", "Mark a todo done.", ArgRule::kAny, RunTodoDone, TodoFilterFlags()));
  todo->Add(
      Leaf("reopen <ref>", "Reopen a done todo.", ArgRule::kAny, RunTodoReopen, TodoFilterFlags()));
  todo->Add(
      Leaf("delete <ref>", "Delete a todo.", ArgRule::kAny, RunTodoDelete, TodoFilterFlags()));
  todo->Add(Leaf("prune", "Prune completed todos.", ArgRule::kNone, RunTodoPrune,
                 {BoolFlag("yes", 'y', "Prune completed todos without confirmation")}));
  return todo;
}

std::unique_ptr<Command> NewSkillCommand() {
  auto skill = Leaf("skill", "Manage tavrin agent skills.", ArgRule::kAny, nullptr);
  skill->Add(Leaf("install <tool|all>",
                  "Install the tavrin skill into a coding agent's skill directory.",
                  ArgRule::kExactlyOne, RunSkillInstall,
                  {BoolFlag("force", 0, "Overwrite an existing SKILL.md")}));
  skill->Add(Leaf("uninstall <tool|all>",
                  "Remove the tavrin skill from a coding agent's skill directory.",
                  ArgRule::kExactlyOne, RunSkillUninstall));
  return skill;
}

}  // namespace

base::Status PrintVersion(Env& env) {
  return WriteOut(env, renderCLIConfirmation(Palette(env.out_profile), "tavrin",
                                             {{"version", displayedVersion()}}));
}

std::unique_ptr<Command> newRootCommand() {
  // The name "tavrin" also reaches the completion scripts, which build their function names from
  // it (_tavrin, __tavrin_children) and register for it. Renaming the root renames those too.
  auto root =
      Leaf("tavrin", "Record structured coding session journals inside git repos.", ArgRule::kAny,
           RunRoot, {BoolFlag("version", 'v', "Print the version and exit")});
  // Leaf has no parameter for the long text, so it is set afterwards.
  root->long_desc = kRootLong;

  // The order of these Add calls shows to users: the completion scripts list children in tree
  // order, and the bash test expects close before config for the prefix "c".
  root->Add(Leaf("open <message>", "Open a new session.", ArgRule::kAny, RunOpen,
                 {FileFlag("the message")}));
  root->Add(Leaf("note [message]", "Add a note to the active session.", ArgRule::kAny, RunNote,
                 {TextFlag("message", 'm', "Note message to append"), FileFlag("the note")}));
  root->Add(Leaf("block [message]", "Log a blocker in the active session.", ArgRule::kAny, RunBlock,
                 {TextFlag("message", 'm', "Blocker message to append"), FileFlag("the blocker")}));
  root->Add(Leaf("status", "Show active session status.", ArgRule::kNone, RunStatus,
                 {IntFlag("number", 'n', 10, "Number of recent events to show (0 shows all)"),
                  JSONFlag("Print the status as JSON")}));
  root->Add(Leaf("close", "Close the active session.", ArgRule::kNone, RunClose));
  root->Add(Leaf("list", "List sessions.", ArgRule::kNone, RunList,
                 {BoolFlag("active", 0, "Show only active sessions"),
                  TextFlag("branch", 0, "Filter sessions by branch name"),
                  JSONFlag("Print the sessions as JSON")}));
  root->Add(Leaf("handoff [session-id]", "Generate a narrative handoff summary of a session.",
                 ArgRule::kAny, RunHandoff,
                 {TextFlag("output", 'o', "Write handoff to a file instead of stdout"),
                  BoolFlag("no-diff", 0, "Exclude raw diff blocks from the handoff"),
                  BoolFlag("stdout", 0, "Print the handoff to standard output and write no file"),
                  JSONFlag("Print the written file's path and the session as JSON")}));
  root->Add(Leaf("show [session-id|last]", "Show any session, open or closed.", ArgRule::kAny,
                 RunShow, {JSONFlag("Print the session as JSON")}));
  root->Add(
      Leaf("search <text>", "Search the notes, blockers and start messages of sessions.",
           ArgRule::kAny, RunSearch,
           {TextFlag("session", 0, "Search only the session with this ID"),
            TextFlag("since", 0, "Only events since a date (YYYY-MM-DD, UTC) or RFC 3339 time"),
            JSONFlag("Print the matches as JSON")}));
  // A group arrives with its subcommands already attached, so this one call adds the whole branch.
  root->Add(NewConfigCommand());
  root->Add(Leaf("edit <event-index> [message]",
                 "Edit an existing note or blocker in the active session.", ArgRule::kAny, RunEdit,
                 {TextFlag("message", 'm', "Edited body text"),
                  BoolFlag("delete", 0, "Delete the event instead of editing it"),
                  FileFlag("the edited body")}));
  root->Add(NewTodoCommand());
  root->Add(NewSkillCommand());
  // These last two are hidden: completion scripts do not offer them, yet still complete the words
  // after them, so "completion b" yields bash.
  root->Add(NewCompletionCommand());
  root->Add(NewHelpCommand());
  return root;
}

}  // namespace cli
