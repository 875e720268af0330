#pragma once

// The todo overlay: the repository's todo list in a box over the dimmed screen, with its own
// selection, confirmations and composer. Every read and write of the list runs in the
// background (todo_commands.h); the overlay applies the results the model hands it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "tui/keymap.h"
#include "tui/messages.h"
#include "tui/overlay_stack.h"
#include "tui/palette.h"
#include "tui/todo_view.h"

namespace tui {

// What "/todo <arguments>" asks for.
struct TodoRequest {
  enum Verb { kOpen, kAdd, kDone, kReopen, kEdit, kDelete, kPrune };
  Verb verb = kOpen;
  // The row number as typed (done, reopen, edit, delete).
  std::string ref;
  // The todo's text (add, edit).
  std::string text;

  // Whether the request names a row by its number, which needs the list on screen.
  bool takesNumber() const {
    return verb == kDone || verb == kReopen || verb == kEdit || verb == kDelete;
  }
};

// The request of the arguments after "/todo" (the subcommand in any letter case); the usage
// error or "Unknown todo command: <subcommand>" when they make none.
base::Result<TodoRequest> parseTodoCommand(std::string_view arguments);

// The row a listing selects among items (ordered for the overlay): the one with its SelectedID
// when there is one, else its Selection; clamped to the rows, -1 when there are none.
int loadedTodoSelection(const std::vector<todo::Item>& items, const TodoLoadedMsg& loaded);

class TodoOverlay : public Overlay {
 public:
  // remembered holds the selected row while the overlay is closed: the overlay starts on it
  // and leaves its selection there when it closes.
  explicit TodoOverlay(std::shared_ptr<int> remembered);

  // The composer takes every key while it is open; otherwise the overlay takes every key after
  // the message line and "ctrl+c".
  Layer layer() const override { return composer_.Open ? Layer::kInput : Layer::kModal; }
  Placement placement() const override { return Placement::kCentred; }
  Handled HandleKey(const term::KeyMsg& key, Host& host) override;
  // The wheel moves the selection; nothing below sees the mouse.
  Handled HandleMouse(const term::MouseMsg& mouse, const Frame& frame, Host& host) override;
  // The box, and the composer below it while it is open.
  std::string View(const Shared& shared) const override;
  void Layout(const Frame& frame) override;
  void Resized(const Shared& shared) override;
  bool Blink() override;

  // Carries out a "/todo" request: the command to run, or none (with the reason in
  // ErrorMessage).
  term::Cmd Run(const TodoRequest& request, Host& host);
  // A listing arrived: the list, the selection and the notification are replaced; an error only
  // sets ErrorMessage.
  void ApplyLoaded(const TodoLoadedMsg& loaded, Shared& shared);
  // What pruning would remove arrived: the confirmation when there are done items.
  void ApplyPrunePrompt(const TodoPrunePromptMsg& prompt, Shared& shared);
  // The composer was submitted with body: the selected item's new text, or a new item.
  term::Cmd SubmitComposer(const std::string& body, Host& host);
  // Text from the clipboard for the composer.
  void Paste(std::string_view text);

  const TodoListState& state() const { return state_; }
  const CommandPalette& composer() const { return composer_; }

  static const Keymap<TodoOverlay>& todoKeymap();

 private:
  // The overlay shows "Loading todos..." until the listing this returns arrives.
  term::Cmd reload(const Shared& shared);
  term::Cmd close();
  // The row of a typed number; the error to show when there is none.
  base::Result<int> indexByRef(std::string_view ref) const;
  const todo::Item* selectedItem() const;
  void select(int index, const Shared& shared);
  term::Cmd openComposer(bool edit, Host& host);
  term::Cmd toggleSelected(Host& host);
  term::Cmd deleteSelected(Host& host);
  term::Cmd pruneCompleted(Host& host);
  term::Cmd copyList(Host& host) const;
  // A confirmation's key; true when the key belonged to one.
  bool confirmationKey(const term::KeyMsg& key, Host& host, term::Cmd& cmd);

  // Key actions.
  static term::Cmd Up(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Down(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Toggle(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Add(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Edit(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd AskDelete(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Copy(TodoOverlay& todo, Host& host, const term::KeyMsg& key);
  static term::Cmd Dismiss(TodoOverlay& todo, Host& host, const term::KeyMsg& key);

  TodoListState state_;
  std::shared_ptr<int> remembered_;
  CommandPalette composer_;
  // The composer edits the selected item rather than adding one.
  bool editing_ = false;
};

}  // namespace tui
