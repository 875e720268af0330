/*
 * Builds the hidden help and completion commands as detached objects for a caller to place in a
 * command tree. Neither keeps a pointer to that tree: when a handler runs, it climbs from the
 * invoked command to the root, and then resolves a topic or generates a script from there. The
 * commands can therefore be created before the tree is complete, but must be attached to it before
 * they run.
 */
#include <fmt/format.h>

#include "cli/command_tree.h"
#include "cli/completion.h"
#include "cli/help.h"
#include "cli/parser.h"

namespace cli {

namespace {

const Command& RootOf(const Command& command) {
  // A pointer is used because a reference cannot be moved on to the parent. A command without a
  // parent is its own root.
  const Command* root = &command;
  while (root->parent() != nullptr) {
    root = root->parent();
  }
  return *root;
}

base::Status RunHelp(const Invocation& invocation, Env& env) {
  const Command& root = RootOf(invocation.command());
  const base::Result<Resolved> target = Resolve(root, invocation.args());
  if (target) {
    return PrintCLIHelp(*target->command, env);
  }
  // An unknown topic is not a failure of help: name it and show the root page instead.
  std::string topics;
  // Each word gets its own backquotes: "help foo bar" reports "Unknown help topic [`foo` `bar`]".
  for (const std::string& word : invocation.args()) {
    topics += (topics.empty() ? "`" : " `") + word + "`";
  }
  // The status is that of the write alone, so an unknown topic still succeeds when the output can
  // be written.
  return WriteOut(env, fmt::format("Unknown help topic [{}]\n", topics) +
                           renderCLIHelp(Palette(env.out_profile), root));
}

// load is needed only while the description is formatted. generate is a plain function pointer
// that the handler copies, so the command does not depend on the arguments' lifetime.
std::unique_ptr<Command> ScriptCommand(std::string shell, std::string_view load,
                                       std::string (*generate)(const Command& root)) {
  auto command = std::make_unique<Command>();
  command->name = shell;
  command->usage = shell;
  command->short_desc = "Generate the autocompletion script for " + shell;
  command->long_desc = fmt::format(
      "Generate the autocompletion script for the {} shell.\n\nTo load completions in your "
      "current shell session:\n{}",
      shell, load);
  command->args = ArgRule::kNone;
  command->handler = [generate](const Invocation& invocation, Env& env) {
    // The generator receives the root as it is when the command runs, so the script can cover
    // commands added after this one was built.
    return WriteOut(env, generate(RootOf(invocation.command())));
  };
  return command;
}

}  // namespace

std::unique_ptr<Command> NewHelpCommand() {
  auto help = std::make_unique<Command>();
  help->name = "help";
  help->usage = "help [command]";
  help->short_desc = "Help about any command";
  help->long_desc =
      "Help provides help for any command in the application.\n"
      "Simply type tavrin help [path to command] for full details.";
  // The handler resolves all the words together as one path, so help also reaches nested commands,
  // as in "help completion bash".
  help->handler = RunHelp;
  help->hidden = true;
  return help;
}

std::unique_ptr<Command> NewCompletionCommand() {
  auto completion = std::make_unique<Command>();
  completion->name = "completion";
  completion->usage = "completion";
  completion->short_desc = "Generate the autocompletion script for the specified shell";
  completion->long_desc =
      "Generate the autocompletion script for tavrin for the specified shell.\n"
      "See each sub-command's help for details on how to use the generated script.";
  // Set on the parent alone; the shell commands below do not set it themselves. No handler is
  // given either, as this command just groups them.
  completion->hidden = true;
  completion->Add(ScriptCommand("bash", "source <(tavrin completion bash)", BashCompletion));
  completion->Add(ScriptCommand("zsh", "source <(tavrin completion zsh)", ZshCompletion));
  // Fish has no "<(...)" process substitution, so its load line pipes the script into source.
  completion->Add(ScriptCommand("fish", "tavrin completion fish | source", FishCompletion));
  return completion;
}

}  // namespace cli
