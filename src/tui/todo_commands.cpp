#include "tui/todo_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "tui/clipboard_command.h"
#include "tui/messages.h"

namespace tui {

namespace {

term::Msg Failed(base::Error error) {
  return term::App(CommandErrorMsg{std::move(error)});
}

// The list afresh as TodoLoadedMsg; the listing's error in its Error.
term::Msg Listed(const todo::Store& store, TodoSelection selection, std::string message) {
  base::Result<std::vector<todo::Item>> items = store.List(todo::AllFilter());
  TodoLoadedMsg loaded;
  loaded.Selection = selection.index;
  loaded.SelectedID = std::move(selection.id);
  loaded.Message = std::move(message);
  if (items) {
    loaded.Items = *std::move(items);
  } else {
    loaded.Error = items.error();
  }
  return term::App(std::move(loaded));
}

}  // namespace

term::Cmd loadTodoItemsCmd(std::string root, TodoSelection selection, std::string message) {
  return [root = std::move(root), selection = std::move(selection),
          message = std::move(message)]() -> term::Msg {
    base::Result<todo::Store> store = todo::NewStore(root);
    if (!store) {
      // A store that does not open is reported in the same message type as a listing, with the
      // selection kept but Message left empty.
      TodoLoadedMsg failed;
      failed.Error = store.error();
      failed.Selection = selection.index;
      failed.SelectedID = selection.id;
      return term::App(std::move(failed));
    }
    return Listed(*store, selection, message);
  };
}

term::Cmd todoMutationCmd(std::string root, TodoMutation mutation, TodoSelection selection,
                          std::string message) {
  return [root = std::move(root), mutation = std::move(mutation), selection = std::move(selection),
          message = std::move(message)]() -> term::Msg {
    base::Result<todo::Store> store = todo::NewStore(root);
    if (!store) {
      return Failed(store.error());
    }
    // The mutation returns the ID to select afterwards; an empty one keeps the caller's selection.
    base::Result<std::string> id = mutation(*store);
    if (!id) {
      return Failed(id.error());
    }
    // The captured selection is const in this lambda, so the new ID goes into a copy.
    TodoSelection next = selection;
    if (!id->empty()) {
      next.id = *id;
    }
    return Listed(*store, std::move(next), message);
  };
}

term::Cmd todoAddCmd(std::string root, std::string text, std::string session_id, std::string branch,
                     int selection) {
  TodoMutation add =
      [text = std::move(text), session_id = std::move(session_id),
       branch = std::move(branch)](const todo::Store& store) -> base::Result<std::string> {
    base::Result<todo::Item> added = store.Add(text, session_id, branch);
    if (!added) {
      return added.error();
    }
    return added->ID;
  };
  return todoMutationCmd(std::move(root), std::move(add), TodoSelection{selection, {}},
                         "Added todo");
}

// Reads the store without pruning; errors go into the prompt message itself rather than a
// CommandErrorMsg.
term::Cmd todoPrunePromptCmd(std::string root) {
  return [root = std::move(root)]() -> term::Msg {
    TodoPrunePromptMsg prompt;
    base::Result<todo::Store> store = todo::NewStore(root);
    if (!store) {
      prompt.Error = store.error();
      return term::App(std::move(prompt));
    }
    base::Result<std::vector<todo::Item>> items = store->List(todo::AllFilter());
    if (!items) {
      prompt.Error = items.error();
      return term::App(std::move(prompt));
    }
    // Counted before the next line moves the items away.
    prompt.CompletedCount = countCompletedTodos(*items);
    prompt.Items = *std::move(items);
    return term::App(std::move(prompt));
  };
}

term::Cmd pruneTodosCmd(std::string root, TodoSelection selection) {
  return [root = std::move(root), selection = std::move(selection)]() -> term::Msg {
    base::Result<todo::Store> store = todo::NewStore(root);
    if (!store) {
      return Failed(store.error());
    }
    base::Result<int> removed = store->PruneCompleted();
    if (!removed) {
      return Failed(removed.error());
    }
    return Listed(*store, selection, todoPruneMessage(*removed));
  };
}

term::Cmd copyTodoListCmd(std::string text, platform::ClipboardEnv env) {
  return copyToClipboardCmd(std::move(text), std::move(env), [](std::optional<base::Error> error) {
    return term::App(TodoCopiedMsg{std::move(error)});
  });
}

// Two passes keep the given order within each group: done A, open B, done C, open D become B, D,
// A, C. An item that passes neither test is left out.
std::vector<todo::Item> orderedTodoViewItems(const std::vector<todo::Item>& items) {
  std::vector<todo::Item> ordered;
  ordered.reserve(items.size());
  for (const todo::Item& item : items) {
    if (item.Status == todo::Status::Open()) {
      ordered.push_back(item);
    }
  }
  for (const todo::Item& item : items) {
    if (item.IsDone()) {
      ordered.push_back(item);
    }
  }
  return ordered;
}

int countCompletedTodos(const std::vector<todo::Item>& items) {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const todo::Item& i) { return i.IsDone(); }));
}

std::string completedTodoCount(int n) {
  return n == 1 ? "1 completed todo" : std::to_string(n) + " completed todos";
}

std::string todoPruneMessage(int n) {
  return n == 0 ? "No completed todos to prune." : "Pruned " + completedTodoCount(n) + ".";
}

// Completed items come first here, the reverse of the view's order. A group without items loses
// its heading too, so an empty list gives just the title line. Items are joined with nothing
// between them, so their line ends have to come from FormatItemMarkdown.
std::string formatTodoListMarkdown(const std::vector<todo::Item>& items) {
  std::string done;
  std::string open;
  for (const todo::Item& item : items) {
    (item.IsDone() ? done : open) += todo::FormatItemMarkdown(item);
  }
  std::string out = "## Todo List\n";
  if (!done.empty()) {
    out += "\n**Completed**\n\n" + done;
  }
  if (!open.empty()) {
    out += "\n**Open**\n\n" + open;
  }
  return out;
}

}  // namespace tui
