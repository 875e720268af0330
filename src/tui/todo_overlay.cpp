#include "tui/todo_overlay.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/strings.h"
#include "base/text_case.h"
#include "tui/todo_commands.h"

namespace tui {

namespace {

constexpr std::string_view kNoSelection = "No todo selected";

base::Error Usage(std::string_view usage) {
  return base::Error("Usage: " + std::string(usage));
}

// text split at its first blank into the trimmed parts before and after it.
std::pair<std::string_view, std::string_view> SplitFirstBlank(std::string_view text) {
  // Only the first space or tab splits, so later blanks stay in the second part: "edit 2 two,
  // reworded" gives "edit" and "2 two, reworded". Without a blank the second part is empty, which
  // the callers read as a missing argument.
  const size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    return {text, {}};
  }
  return {base::TrimSpace(text.substr(0, blank)), base::TrimSpace(text.substr(blank + 1))};
}

// The session a new todo is attributed to: the one on show while it is open.
std::pair<std::string, std::string> todoAttribution(const Shared& shared) {
  if (!shared.ActiveSession || shared.ActiveSession->Closed) {
    return {};
  }
  return {shared.ActiveSession->ID, shared.ActiveSession->Branch};
}

// The ID is held by value because the mutation runs later, off the update loop, when the listed
// item may be gone. Returning it lets the selection follow the row to its new group.
TodoMutation Completing(std::string id, bool reopen) {
  return [id = std::move(id), reopen](const todo::Store& store) -> base::Result<std::string> {
    base::Status changed = reopen ? store.Reopen(id) : store.Complete(id);
    if (!changed) {
      return changed.error();
    }
    return id;
  };
}

TodoMutation Editing(std::string id, std::string text) {
  return [id = std::move(id),
          text = std::move(text)](const todo::Store& store) -> base::Result<std::string> {
    if (base::Status updated = store.UpdateText(id, text); !updated) {
      return updated.error();
    }
    return id;
  };
}

}  // namespace

// The views made here point into arguments; the request copies what it keeps into its own strings,
// so it may outlive the input.
base::Result<TodoRequest> parseTodoCommand(std::string_view arguments) {
  const std::string_view trimmed = base::TrimSpace(arguments);
  TodoRequest request;
  if (trimmed.empty()) {
    return request;
  }
  const auto [word, rest] = SplitFirstBlank(trimmed);
  const std::string verb = base::ToLower(word);
  if (verb == "add") {
    if (rest.empty()) {
      return Usage("/todo add <text>");
    }
    request.verb = TodoRequest::kAdd;
    request.text = rest;
  } else if (verb == "done" || verb == "reopen" || verb == "delete") {
    if (rest.empty()) {
      return Usage("/todo " + verb + " <number>");
    }
    request.verb = verb == "done"     ? TodoRequest::kDone
                   : verb == "reopen" ? TodoRequest::kReopen
                                      : TodoRequest::kDelete;
    request.ref = rest;
  } else if (verb == "edit") {
    const auto [number, text] = SplitFirstBlank(rest);
    if (number.empty() || text.empty()) {
      return Usage("/todo edit <number> <text>");
    }
    request.verb = TodoRequest::kEdit;
    request.ref = number;
    request.text = text;
  } else if (verb == "prune") {
    if (!rest.empty()) {
      return Usage("/todo prune");
    }
    request.verb = TodoRequest::kPrune;
  } else {
    return base::Error("Unknown todo command: " + verb);
  }
  return request;
}

// The ID wins over the index, which is the fallback when the item is gone. With Selection 2, no
// matching ID and two items, the result is clamped to 1. The empty list is handled apart because
// std::clamp needs its lower bound not to exceed the upper one, and the upper one would be -1.
int loadedTodoSelection(const std::vector<todo::Item>& items, const TodoLoadedMsg& loaded) {
  int selected = loaded.Selection;
  if (!loaded.SelectedID.empty()) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const todo::Item& item) {
      return item.ID == loaded.SelectedID;
    });
    if (found != items.end()) {
      selected = static_cast<int>(found - items.begin());
    }
  }
  return items.empty() ? -1 : std::clamp(selected, 0, static_cast<int>(items.size()) - 1);
}

// remembered must not be null: it is read here and written in close().
TodoOverlay::TodoOverlay(std::shared_ptr<int> remembered) : remembered_(std::move(remembered)) {
  state_.selected = *remembered_;
}

const Keymap<TodoOverlay>& TodoOverlay::todoKeymap() {
  static const Keymap<TodoOverlay> keys(
      {
          {{"up"}, {}, {}, &TodoOverlay::Up},
          {{"down"}, {}, {}, &TodoOverlay::Down},
          {{"enter", " "}, {}, {}, &TodoOverlay::Toggle},
          {{"space"}, {}, {}, &TodoOverlay::Toggle},
          {{"a"}, {}, {}, &TodoOverlay::Add},
          {{"e"}, {}, {}, &TodoOverlay::Edit},
          {{"d", "x"}, {}, {}, &TodoOverlay::AskDelete},
          {{"c"}, {}, {}, &TodoOverlay::Copy},
          {{"esc", "q"}, {}, {}, &TodoOverlay::Dismiss},
      },
      {});
  return keys;
}

Handled TodoOverlay::HandleKey(const term::KeyMsg& key, Host& host) {
  if (composer_.Open) {
    term::Cmd cmd = composer_.Update(key);
    // A composer that closed with a command was not cancelled, so editing_ has to stay set until
    // SubmitComposer reads it.
    if (!composer_.Open && !cmd) {
      // Cancelled: the next submit adds again.
      editing_ = false;
    }
    return Taken(std::move(cmd));
  }
  term::Cmd cmd;
  if (confirmationKey(key, host, cmd)) {
    return Taken(std::move(cmd));
  }
  // Every other key stays here: nothing under the list, not even the help card, opens over it.
  return Taken(todoKeymap().Dispatch(*this, host, key));
}

// Sets cmd only for "y". While a question is pending it returns true for unrelated keys too, so
// they are swallowed and "q" or "down" can't close the overlay or move the selection that "y"
// would act on.
bool TodoOverlay::confirmationKey(const term::KeyMsg& key, Host& host, term::Cmd& cmd) {
  if (!state_.deleteConfirm && !state_.pruneConfirm) {
    return false;
  }
  const bool no = key.key == "n" || key.key == "esc";
  if (state_.deleteConfirm) {
    if (key.key == "y") {
      cmd = deleteSelected(host);
    } else if (no) {
      state_.deleteConfirm = false;
    }
    return true;
  }
  if (key.key == "y") {
    cmd = pruneCompleted(host);
  } else if (no) {
    state_.pruneConfirm = false;
    state_.pruneCount = 0;
    host.shared().HandoffMsg = "Prune cancelled.";
  }
  return true;
}

Handled TodoOverlay::HandleMouse(const term::MouseMsg& mouse, const Frame& /*frame*/, Host& host) {
  if (composer_.Open) {
    return Taken();
  }
  // The signed count matters for an empty list: selected is then compared with -1 rather than with
  // a wrapped huge number.
  const int count = static_cast<int>(state_.items.size());
  if (mouse.button == term::MouseButton::kWheelUp && state_.selected > 0) {
    select(state_.selected - 1, host.shared());
  } else if (mouse.button == term::MouseButton::kWheelDown && state_.selected < count - 1) {
    select(state_.selected + 1, host.shared());
  }
  return Taken();
}

std::string TodoOverlay::View(const Shared& shared) const {
  std::string box = renderTodoView(state_, shared);
  if (composer_.Open) {
    box += "\n\n" + composer_.View(shared.profile);
  }
  return box;
}

void TodoOverlay::Layout(const Frame& frame) {
  composer_.SetWidth(todoOverlayContentWidth(frame.width));
  composer_.SetHeight(frame.height);
}

void TodoOverlay::Resized(const Shared& shared) {
  clampTodoSelection(state_, shared);
}

bool TodoOverlay::Blink() {
  if (!composer_.Open) {
    return false;
  }
  composer_.CursorVisible = !composer_.CursorVisible;
  return true;
}

// The old items stay in state_, but clearing loaded makes indexByRef refuse row numbers until the
// new listing arrives. The current index goes along without an ID, so the same row position is
// selected again, clamped to the new list.
term::Cmd TodoOverlay::reload(const Shared& shared) {
  state_.loaded = false;
  state_.deleteConfirm = false;
  state_.pruneConfirm = false;
  return loadTodoItemsCmd(shared.Root, TodoSelection{state_.selected, {}}, {});
}

term::Cmd TodoOverlay::Run(const TodoRequest& request, Host& host) {
  Shared& shared = host.shared();
  // Opening, adding and pruning need no row and are settled first; the remaining verbs must
  // resolve their number against the list on screen.
  if (request.verb == TodoRequest::kOpen) {
    return reload(shared);
  }
  if (request.verb == TodoRequest::kAdd) {
    auto [session_id, branch] = todoAttribution(shared);
    return todoAddCmd(shared.Root, request.text, std::move(session_id), std::move(branch),
                      state_.selected);
  }
  if (request.verb == TodoRequest::kPrune) {
    // The prompt's listing may order or number rows differently, so numbers are refused until
    // ApplyPrunePrompt sets loaded again.
    state_.loaded = false;
    state_.deleteConfirm = false;
    state_.pruneConfirm = false;
    state_.pruneCount = 0;
    shared.HandoffMsg.clear();
    return todoPrunePromptCmd(shared.Root);
  }
  base::Result<int> index = indexByRef(request.ref);
  if (!index) {
    shared.ErrorMessage = index.error().message();
    return {};
  }
  const todo::Item& item = state_.items[static_cast<size_t>(*index)];
  // The index is the fallback and the ID the real target, since completing or reopening moves the
  // item to the other group.
  const TodoSelection selection{*index, item.ID};
  switch (request.verb) {
    case TodoRequest::kDone:
    case TodoRequest::kReopen: {
      const bool reopen = request.verb == TodoRequest::kReopen;
      return todoMutationCmd(shared.Root, Completing(item.ID, reopen), selection,
                             reopen ? "Reopened todo" : "Completed todo");
    }
    case TodoRequest::kEdit:
      return todoMutationCmd(shared.Root, Editing(item.ID, request.text), selection, "Edited todo");
    // This is kDelete, the one verb left. It only asks; deleteSelected later removes whatever is
    // selected, so the selection has to move to the named row before the question is shown.
    default:
      state_.selected = *index;
      state_.deleteConfirm = true;
      state_.pruneConfirm = false;
      ensureTodoSelectionVisible(state_, shared);
      return {};
  }
}

// Turns the number shown on screen, counted from 1, into an index into state_.items: "3" gives 2.
// The result is in range for the current list only.
base::Result<int> TodoOverlay::indexByRef(std::string_view ref) const {
  if (!state_.loaded) {
    return base::Error("open /todo before using todo numbers");
  }
  const std::string_view trimmed = base::TrimSpace(ref);
  long long number = 0;
  const auto [end, error] =
      std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  // from_chars stops at the first character it can't use, so "12x" parses as 12 and is caught by
  // the end check. A number too large for long long comes back as an error, an empty reference
  // fails too, and "-1" parses but is not positive.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || number <= 0) {
    return base::Error("todo number " + base::Quote(ref) + " is invalid");
  }
  const auto count = static_cast<long long>(state_.items.size());
  // Compared as long long before the cast below, so a number beyond the range of int is reported
  // as out of range instead of being narrowed to some other row.
  if (number > count) {
    return base::Error("todo number " + std::to_string(number) + " out of range (list has " +
                       std::to_string(count) + " items)");
  }
  return static_cast<int>(number - 1);
}

void TodoOverlay::ApplyLoaded(const TodoLoadedMsg& loaded, Shared& shared) {
  if (loaded.Error) {
    shared.ErrorMessage = loaded.Error->message();
    return;
  }
  // The items are ordered before the selection is worked out, because the index counts rows as
  // shown, not as stored.
  state_.items = orderedTodoViewItems(loaded.Items);
  state_.loaded = true;
  state_.selected = loadedTodoSelection(state_.items, loaded);
  // A plain reload carries an empty message and leaves the notification on show alone.
  if (!loaded.Message.empty()) {
    shared.HandoffMsg = loaded.Message;
  }
  clampTodoSelection(state_, shared);
}

void TodoOverlay::ApplyPrunePrompt(const TodoPrunePromptMsg& prompt, Shared& shared) {
  if (prompt.Error) {
    shared.ErrorMessage = prompt.Error->message();
    return;
  }
  state_.items = orderedTodoViewItems(prompt.Items);
  state_.loaded = true;
  // Both questions are dropped first, so a prompt that finds nothing to prune leaves none pending,
  // only the notification.
  state_.deleteConfirm = false;
  state_.pruneConfirm = false;
  state_.pruneCount = 0;
  if (prompt.CompletedCount > 0) {
    state_.pruneConfirm = true;
    state_.pruneCount = prompt.CompletedCount;
  } else {
    shared.HandoffMsg = todoPruneMessage(0);
  }
  clampTodoSelection(state_, shared);
}

term::Cmd TodoOverlay::SubmitComposer(const std::string& body, Host& host) {
  Shared& shared = host.shared();
  // Reads and clears editing_ in one step, so each way out of this method leaves the next submit
  // adding.
  if (!std::exchange(editing_, false)) {
    auto [session_id, branch] = todoAttribution(shared);
    return todoAddCmd(shared.Root, body, std::move(session_id), std::move(branch), state_.selected);
  }
  // Looked up again at submit time: a listing applied while the composer was open may have emptied
  // the list or changed which item is selected.
  const todo::Item* item = selectedItem();
  if (item == nullptr) {
    shared.ErrorMessage = kNoSelection;
    return {};
  }
  return todoMutationCmd(shared.Root, Editing(item->ID, body),
                         TodoSelection{state_.selected, item->ID}, "Edited todo");
}

void TodoOverlay::Paste(std::string_view text) {
  composer_.handlePaste(text);
}

// The pointer goes into state_.items and is invalid once a listing replaces them, so callers copy
// the ID into what they hand to the background. A selection of -1 gives null.
const todo::Item* TodoOverlay::selectedItem() const {
  if (state_.selected < 0 || state_.selected >= static_cast<int>(state_.items.size())) {
    return nullptr;
  }
  return &state_.items[static_cast<size_t>(state_.selected)];
}

// Does no range check; the callers compare with the ends of the list first.
void TodoOverlay::select(int index, const Shared& shared) {
  state_.selected = index;
  ensureTodoSelectionVisible(state_, shared);
}

term::Cmd TodoOverlay::openComposer(bool edit, Host& host) {
  const todo::Item* item = selectedItem();
  editing_ = edit;
  // The composer takes keys ahead of a confirmation, so a question left pending would reappear
  // when the composer closes.
  state_.deleteConfirm = false;
  state_.pruneConfirm = false;
  state_.pruneCount = 0;
  composer_.clipboardEnv = host.shared().clipboardEnv;
  composer_.EnterEditing(edit && item != nullptr ? item->Text : std::string(), false);
  composer_.MultiLineIsTodo = true;
  return host.armCursorTick();
}

term::Cmd TodoOverlay::toggleSelected(Host& host) {
  const todo::Item* item = selectedItem();
  if (item == nullptr) {
    host.shared().ErrorMessage = kNoSelection;
    return {};
  }
  // The direction comes from the item as listed. If the store has changed since, it may refuse,
  // for example when completing an item that is already done.
  const bool reopen = item->IsDone();
  return todoMutationCmd(host.shared().Root, Completing(item->ID, reopen),
                         TodoSelection{state_.selected, item->ID},
                         reopen ? "Reopened todo" : "Completed todo");
}

term::Cmd TodoOverlay::deleteSelected(Host& host) {
  // Cleared before the lookup, so the question is answered even when there is no item to delete.
  state_.deleteConfirm = false;
  const todo::Item* item = selectedItem();
  if (item == nullptr) {
    host.shared().ErrorMessage = kNoSelection;
    return {};
  }
  TodoMutation remove = [id = item->ID](const todo::Store& store) -> base::Result<std::string> {
    if (base::Status deleted = store.Delete(id); !deleted) {
      return deleted.error();
    }
    // No ID: the row that moves into the deleted one's place is selected.
    return std::string();
  };
  // The index alone decides the next row: deleting index 2 of three items leaves two, and
  // loadedTodoSelection clamps 2 to 1.
  return todoMutationCmd(host.shared().Root, std::move(remove), TodoSelection{state_.selected, {}},
                         "Deleted todo");
}

term::Cmd TodoOverlay::pruneCompleted(Host& host) {
  // A selected done item is about to be removed, so it passes no ID and the index is clamped to
  // what remains.
  const todo::Item* item = selectedItem();
  // An open item survives the pruning, so the selection follows it.
  TodoSelection selection{state_.selected,
                          item != nullptr && !item->IsDone() ? item->ID : std::string()};
  state_.pruneConfirm = false;
  state_.pruneCount = 0;
  return pruneTodosCmd(host.shared().Root, std::move(selection));
}

term::Cmd TodoOverlay::copyList(Host& host) const {
  return copyTodoListCmd(formatTodoListMarkdown(state_.items), host.shared().clipboardEnv);
}

term::Cmd TodoOverlay::close() {
  *remembered_ = state_.selected;
  Overlay::Close();
  return {};
}

term::Cmd TodoOverlay::Up(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  if (todo.state_.selected > 0) {
    todo.select(todo.state_.selected - 1, host.shared());
  }
  return {};
}

term::Cmd TodoOverlay::Down(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  // The cast comes before the subtraction; on an empty list the unsigned size less one would wrap
  // and let the selection run past the end.
  if (todo.state_.selected < static_cast<int>(todo.state_.items.size()) - 1) {
    todo.select(todo.state_.selected + 1, host.shared());
  }
  return {};
}

term::Cmd TodoOverlay::Toggle(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  return todo.toggleSelected(host);
}

term::Cmd TodoOverlay::Add(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  return todo.openComposer(false, host);
}

term::Cmd TodoOverlay::Edit(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  // Checked here because openComposer itself would open an empty editor when nothing is selected.
  if (todo.selectedItem() == nullptr) {
    host.shared().ErrorMessage = kNoSelection;
    return {};
  }
  return todo.openComposer(true, host);
}

term::Cmd TodoOverlay::AskDelete(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  if (todo.selectedItem() == nullptr) {
    host.shared().ErrorMessage = kNoSelection;
    return {};
  }
  // Only raises the question; the item is removed when confirmationKey sees "y". Clearing the
  // other flag keeps at most one question pending.
  todo.state_.deleteConfirm = true;
  todo.state_.pruneConfirm = false;
  return {};
}

term::Cmd TodoOverlay::Copy(TodoOverlay& todo, Host& host, const term::KeyMsg& /*key*/) {
  return todo.copyList(host);
}

term::Cmd TodoOverlay::Dismiss(TodoOverlay& todo, Host& /*host*/, const term::KeyMsg& /*key*/) {
  return todo.close();
}

}  // namespace tui
