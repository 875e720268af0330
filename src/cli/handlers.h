#pragma once

#include "base/result.h"
#include "cli/command.h"
#include "cli/env.h"

namespace cli {

// The handlers of the command tree's runnable commands, one cmd_<family>.cpp per family of
// commands. Each returns the command's error; output goes to env.out.

base::Status RunOpen(const Invocation& invocation, Env& env);
base::Status RunNote(const Invocation& invocation, Env& env);
base::Status RunBlock(const Invocation& invocation, Env& env);
base::Status RunStatus(const Invocation& invocation, Env& env);
base::Status RunShow(const Invocation& invocation, Env& env);
base::Status RunSearch(const Invocation& invocation, Env& env);
base::Status RunClose(const Invocation& invocation, Env& env);
base::Status RunList(const Invocation& invocation, Env& env);
base::Status RunHandoff(const Invocation& invocation, Env& env);
base::Status RunConfigPath(const Invocation& invocation, Env& env);
base::Status RunConfigEdit(const Invocation& invocation, Env& env);
base::Status RunEdit(const Invocation& invocation, Env& env);
base::Status RunTodoList(const Invocation& invocation, Env& env);
base::Status RunTodoAdd(const Invocation& invocation, Env& env);
base::Status RunTodoEdit(const Invocation& invocation, Env& env);
base::Status RunTodoDone(const Invocation& invocation, Env& env);
base::Status RunTodoReopen(const Invocation& invocation, Env& env);
base::Status RunTodoDelete(const Invocation& invocation, Env& env);
base::Status RunTodoPrune(const Invocation& invocation, Env& env);
base::Status RunSkillInstall(const Invocation& invocation, Env& env);
base::Status RunSkillUninstall(const Invocation& invocation, Env& env);

// The bare command: the terminal UI through env.launchTUI.
base::Status RunBareCommand(Env& env);

}  // namespace cli
