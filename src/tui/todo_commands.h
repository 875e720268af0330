#pragma once

// The commands that read and write the repository's todo list for the todo overlay. Each opens
// the todo store afresh off the update loop (so every change holds the data directory's lock and
// replaces the file atomically, as the command line's do) and reports back with one message.

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/clipboard.h"
#include "term/cmd.h"
#include "todo/store.h"
#include "todo/todo.h"

namespace tui {

// A change to the list: the ID of the item to select afterwards, or empty to keep the index.
using TodoMutation = std::function<base::Result<std::string>(const todo::Store&)>;

// Where the list is to put its selection once the listing arrives: the index, or the item with
// the ID when it is there.
struct TodoSelection {
  int index = -1;
  std::string id;
};

// Command: every item of the list at root as TodoLoadedMsg with selection and message; the
// error of opening the store or listing in its Error.
term::Cmd loadTodoItemsCmd(std::string root, TodoSelection selection, std::string message);

// Command: runs mutation on the store at root, then lists every item as TodoLoadedMsg with
// message and the selection (the ID the mutation returns, when not empty, replaces the
// selection's). A store that cannot be opened or a refused change is CommandErrorMsg.
term::Cmd todoMutationCmd(std::string root, TodoMutation mutation, TodoSelection selection,
                          std::string message);

// Command: a new open item with text, attributed to session_id and branch (both may be empty);
// it becomes the selected item, and the notification is "Added todo".
term::Cmd todoAddCmd(std::string root, std::string text, std::string session_id, std::string branch,
                     int selection);

// Command: every item with the number of done ones as TodoPrunePromptMsg.
term::Cmd todoPrunePromptCmd(std::string root);

// Command: removes every done item, then lists the rest as TodoLoadedMsg with the count in its
// message and the selection.
term::Cmd pruneTodosCmd(std::string root, TodoSelection selection);

// Command: the list as Markdown on the system clipboard (OSC 52 to the terminal when there is no
// clipboard program), then TodoCopiedMsg with the clipboard's error.
term::Cmd copyTodoListCmd(std::string text, platform::ClipboardEnv env);

// The open items in list order, then the done ones; items with any other status are left out.
std::vector<todo::Item> orderedTodoViewItems(const std::vector<todo::Item>& items);

// How many items are done.
int countCompletedTodos(const std::vector<todo::Item>& items);

// "1 completed todo", else "<n> completed todos".
std::string completedTodoCount(int n);

// The notification after pruning n items.
std::string todoPruneMessage(int n);

// "## Todo List", then the "**Completed**" group and the "**Open**" group (each only when it has
// items), each item as a Markdown checklist entry.
std::string formatTodoListMarkdown(const std::vector<todo::Item>& items);

}  // namespace tui
