#pragma once

// How the todo commands turn their flags and arguments into a selection, an item and a text.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/command.h"
#include "session/store.h"
#include "todo/store.h"
#include "todo/todo.h"

namespace cli {

// The store filter of the --open, --done, --branch and --session flags: every item by default,
// session and branch trimmed (blank means any). Fails with "<command>: --open and --done cannot
// be used together", command being the name such as "todo list".
base::Result<todo::Filter> todoListFilter(const Invocation& invocation, std::string_view command);

// The items as the commands show and number them: open items first, then done ones, each group
// in the order given.
std::vector<todo::Item> todoDisplayOrder(std::vector<todo::Item> items);

// The first argument, trimmed; fails with "todo ref is required" when it is missing or blank.
base::Result<std::string> todoRefFromArgs(const std::vector<std::string>& args);

// The ID the ref names: a decimal number of at least 1 (sign allowed) is a position in the
// display order of the filtered list, anything else an exact ID. Fails with "todo number %d out
// of range (list has %d items)", "todo %q not found", or the store's error.
base::Result<std::string> resolveTodoRef(const todo::Store& store, std::string_view ref,
                                         const todo::Filter& filter);

// The item with exactly this ID among all items; fails with "todo %q not found" or the store's
// error.
base::Result<todo::Item> findTodoByID(const todo::Store& store, std::string_view id);

// The trimmed message when it is not blank, else the words joined by single blanks and trimmed;
// fails with "todo text is required" when both are blank.
base::Result<std::string> resolveTodoText(std::string_view message,
                                          std::span<const std::string> words);

// The session and branch a new todo is attributed to.
struct TodoAttribution {
  std::string session_id;
  std::string branch;
};

// The one open session's ID and branch, or nothing when no session is open. Fails with "more
// than one active session exists; check .tavrin/sessions/ for open sessions", or with the
// session store's listing error unchanged.
base::Result<TodoAttribution> activeTodoAttribution(const session::Store& sessions);

}  // namespace cli
