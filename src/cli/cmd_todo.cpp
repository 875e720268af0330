// The todo commands: list, add, edit, done, reopen, delete and prune over the repository's todo
// list. Flag and argument errors come before the repository is looked up.
#include <fmt/format.h>

#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/strings.h"
#include "cli/body_input.h"
#include "cli/handlers.h"
#include "cli/json_output.h"
#include "cli/palette.h"
#include "cli/read_ahead.h"
#include "cli/runtime.h"
#include "cli/todo_output.h"
#include "cli/todo_refs.h"
#include "git/git.h"
#include "todo/store.h"

namespace cli {

namespace {

// The todo list of the repository holding the working directory.
base::Result<todo::Store> OpenTodoStore(const Env& env, const std::string& root) {
  return todo::NewStore(root, env.clock);
}

base::Result<todo::Store> OpenTodoStore(const Env& env) {
  base::Result<std::string> root = git::RepoRoot(env.cwd);
  if (!root) {
    return root.error();
  }
  return OpenTodoStore(env, *root);
}

// "1 completed todo" or "<n> completed todos".
std::string CompletedCount(int count) {
  return count == 1 ? "1 completed todo" : fmt::format("{} completed todos", count);
}

// Asks on standard output and reads one line of standard input; true for "y" or "yes" in any
// case and surrounded by any blanks. End of input counts as the line read so far.
base::Result<bool> confirmTodoPrune(Env& env, int count) {
  if (base::Status asked = WriteOut(
          env, fmt::format("Prune {}? Open todos will be kept. [y/N] ", CompletedCount(count)));
      !asked) {
    return asked.error();
  }
  const base::Result<AnswerLine> line = ReadAnswerLine(env.in);
  if (!line) {
    return base::Error("todo prune: read confirmation: standard input failed");
  }
  std::string answer(base::TrimSpace(line->text));
  for (char& c : answer) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return answer == "y" || answer == "yes";
}

// What sets done, reopen and delete apart.
struct TodoChangeCommand {
  std::string_view name;
  std::string_view title;
  // Whether the confirmation shows the item as it is after the change; delete shows it as it was.
  bool show_after;
  base::Status (todo::Store::*apply)(std::string_view) const;
};

constexpr TodoChangeCommand kDone{"todo done", "Completed todo", true, &todo::Store::Complete};
constexpr TodoChangeCommand kReopen{"todo reopen", "Reopened todo", true, &todo::Store::Reopen};
constexpr TodoChangeCommand kDelete{"todo delete", "Deleted todo", false, &todo::Store::Delete};

base::Status RunTodoChange(const TodoChangeCommand& command, const Invocation& invocation,
                           Env& env) {
  base::Result<todo::Filter> filter = todoListFilter(invocation, command.name);
  if (!filter) {
    return filter.error();
  }
  base::Result<std::string> ref = todoRefFromArgs(invocation.args());
  if (!ref) {
    return ref.error();
  }
  base::Result<todo::Store> store = OpenTodoStore(env);
  if (!store) {
    return store.error();
  }
  base::Result<std::string> id = resolveTodoRef(*store, *ref, *filter);
  if (!id) {
    return id.error();
  }
  base::Result<todo::Item> item = todo::Item();
  if (!command.show_after) {
    item = findTodoByID(*store, *id);
    if (!item) {
      return item.error();
    }
  }
  if (base::Status applied = ((*store).*command.apply)(*id); !applied) {
    return applied;
  }
  if (command.show_after) {
    item = findTodoByID(*store, *id);
    if (!item) {
      return item.error();
    }
  }
  return WriteOut(env, renderTodoConfirmation(Palette(env.out_profile), command.title, *item));
}

}  // namespace

base::Status RunTodoList(const Invocation& invocation, Env& env) {
  base::Result<todo::Filter> filter = todoListFilter(invocation, "todo list");
  if (!filter) {
    return filter.error();
  }
  // The listing as it is printed, built while git names the root as well.
  const RepoWork<std::string> listing =
      [&env, filter = *filter, json = invocation.Bool("json"),
       ids = invocation.Bool("ids")](const std::string& root) -> base::Result<std::string> {
    base::Result<todo::Store> store = OpenTodoStore(env, root);
    if (!store) {
      return store.error();
    }
    base::Result<std::vector<todo::Item>> items = store->List(filter);
    if (!items) {
      return items.error();
    }
    const std::vector<todo::Item> shown = todoDisplayOrder(std::move(*items));
    return json ? renderTodoListJSON(shown) : renderTodoList(Palette(env.out_profile), shown, ids);
  };
  base::Result<std::string> output = AtRepoRoot(env, listing);
  if (!output) {
    return output.error();
  }
  return WriteOut(env, *output);
}

base::Status RunTodoAdd(const Invocation& invocation, Env& env) {
  if (base::Status flags = checkMessageOrFile(invocation, "todo add"); !flags) {
    return flags;
  }
  base::Result<std::optional<std::string>> file = readFileFlag(invocation, env, "todo add");
  if (!file) {
    return file.error();
  }
  // Text from --file stands in for --message: blank, it is refused like a missing text.
  base::Result<std::string> text =
      *file ? resolveTodoText(**file, {})
            : resolveTodoText(invocation.String("message"), invocation.args());
  if (!text) {
    return text.error();
  }
  // While git names the root, the whole change is made on the guessed root up to its last step:
  // the active session found, the list locked and the new list written and flushed beside the
  // file. Once git names the same root only the rename is left; otherwise the written file is
  // removed, the lock let go, and the change made on git's root, meeting any error in order.
  const base::TimePoint now = env.clock();
  RepoReadAhead<todo::PendingAdd> ahead(
      env, [&env, &text, now](const std::string& root) -> base::Result<todo::PendingAdd> {
        base::Result<Repository> repo = OpenRepositoryAt(env, root);
        if (!repo) {
          return repo.error();
        }
        base::Result<TodoAttribution> attribution = activeTodoAttribution(repo->store);
        if (!attribution) {
          return attribution.error();
        }
        base::Result<todo::Store> store = todo::NewStore(root);
        if (!store) {
          return store.error();
        }
        return store->PrepareAdd(*text, attribution->session_id, attribution->branch, now);
      });
  base::Result<std::string> root = ahead.Root();
  if (!root) {
    return root.error();
  }
  base::Result<todo::Item> item = [&]() -> base::Result<todo::Item> {
    // Made on the root git names, the change is the one wanted; nothing of it is opened again.
    if (std::optional<todo::PendingAdd> pending = ahead.TakeFor(*root)) {
      return pending->Commit();
    }
    base::Result<Repository> repo = OpenRepositoryAt(env, *std::move(root));
    if (!repo) {
      return repo.error();
    }
    base::Result<todo::Store> store = todo::NewStore(repo->root, [now] { return now; });
    if (!store) {
      return store.error();
    }
    base::Result<TodoAttribution> attribution = activeTodoAttribution(repo->store);
    if (!attribution) {
      return attribution.error();
    }
    return store->Add(*text, attribution->session_id, attribution->branch);
  }();
  if (!item) {
    return item.error();
  }
  return WriteOut(env, renderTodoAddConfirmation(Palette(env.out_profile), *item));
}

base::Status RunTodoEdit(const Invocation& invocation, Env& env) {
  base::Result<todo::Filter> filter = todoListFilter(invocation, "todo edit");
  if (!filter) {
    return filter.error();
  }
  base::Result<std::string> ref = todoRefFromArgs(invocation.args());
  if (!ref) {
    return ref.error();
  }
  const std::span<const std::string> words = std::span(invocation.args()).subspan(1);
  base::Result<std::string> text = resolveTodoText(invocation.String("message"), words);
  if (!text) {
    return text.error();
  }
  base::Result<todo::Store> store = OpenTodoStore(env);
  if (!store) {
    return store.error();
  }
  base::Result<std::string> id = resolveTodoRef(*store, *ref, *filter);
  if (!id) {
    return id.error();
  }
  if (base::Status updated = store->UpdateText(*id, *text); !updated) {
    return updated;
  }
  base::Result<todo::Item> item = findTodoByID(*store, *id);
  if (!item) {
    return item.error();
  }
  return WriteOut(env, renderTodoConfirmation(Palette(env.out_profile), "Edited todo", *item));
}

base::Status RunTodoDone(const Invocation& invocation, Env& env) {
  return RunTodoChange(kDone, invocation, env);
}

base::Status RunTodoReopen(const Invocation& invocation, Env& env) {
  return RunTodoChange(kReopen, invocation, env);
}

base::Status RunTodoDelete(const Invocation& invocation, Env& env) {
  return RunTodoChange(kDelete, invocation, env);
}

base::Status RunTodoPrune(const Invocation& invocation, Env& env) {
  base::Result<todo::Store> store = OpenTodoStore(env);
  if (!store) {
    return store.error();
  }
  todo::Filter done_only = todo::AllFilter();
  done_only.Open = false;
  done_only.AnySession = true;
  done_only.AnyBranch = true;
  base::Result<std::vector<todo::Item>> done = store->List(done_only);
  if (!done) {
    return done.error();
  }
  constexpr std::string_view kNothing = "No completed todos to prune.\n";
  if (done->empty()) {
    return WriteOut(env, kNothing);
  }
  if (!invocation.Bool("yes")) {
    base::Result<bool> confirmed = confirmTodoPrune(env, static_cast<int>(done->size()));
    if (!confirmed) {
      return confirmed.error();
    }
    if (!*confirmed) {
      return WriteOut(env, "Prune cancelled.\n");
    }
  }
  base::Result<int> removed = store->PruneCompleted();
  if (!removed) {
    return removed.error();
  }
  if (*removed == 0) {
    return WriteOut(env, kNothing);
  }
  return WriteOut(env, fmt::format("Pruned {}.\n", CompletedCount(*removed)));
}

}  // namespace cli
