/*
 * Turns keys, pastes and mouse events into edits of the palette's inputs, moves in its command
 * list, or commands for the program to run. Update is the entry point and routes by MultiLine,
 * either to the one-line input or to the composer. Choosing a command closes the palette and sends
 * CommandExecutedMsg, or switches to the composer when the command takes text. Clipboard work
 * happens in returned commands, and text read from the clipboard comes back through Update as a
 * pasteMsg. Row numbers index the filtered list, which is rebuilt when needed, so the count in
 * Rows must be refreshed before a row is moved to or hit.
 */
#include "tui/palette.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "base/strings.h"
#include "base/text_width.h"
#include "tui/messages.h"

namespace tui {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, which bytes above 127 can be as
  // plain char, hence the unsigned parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// A composer opens when the input names a command that takes text and nothing else.
bool NamesTextCommand(std::string_view input) {
  const std::string_view trimmed = base::TrimSpace(input);
  return trimmed == "/note" || trimmed == "/block";
}

// A key that types one character (of any length in bytes) rather than naming a key.
bool TypesOneCharacter(const term::KeyMsg& key) {
  // One grapheme cluster may span several code points; the text counts as one character when its
  // first boundary is also its end.
  return !key.alt && !key.paste && !key.runes.empty() &&
         base::NextGraphemeBoundary(key.runes, 0) == key.runes.size();
}

// Without the cast, bytes of multi-byte UTF-8 characters could be negative and pass for control
// characters.
bool IsControl(std::string_view runes) {
  return std::any_of(runes.begin(), runes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

}  // namespace

// Resets SessionClosed too, so a caller showing a closed session must set it after this call.
// History is kept, and composerTop_ is left to the methods that enter the composer.
void CommandPalette::OpenPalette() {
  Open = true;
  Input.SetValue("");
  Rows.ClearSelection();
  Rows.SetHover(-1);
  CursorVisible = true;
  SessionClosed = false;
  MultiLine = false;
  Composer.SetValue("");
  MultiLineIsBlocker = false;
  MultiLineIsTodo = false;
}

void CommandPalette::ClosePalette() {
  Open = false;
  Rows.ClearSelection();
  Rows.SetHover(-1);
  MultiLine = false;
  Composer.SetValue("");
  MultiLineIsBlocker = false;
  MultiLineIsTodo = false;
  Input.ClearSelection();
}

void CommandPalette::SetHeight(int height) {
  height_ = height;
  revealCursor();
}

// Does not set Open: on a closed palette the composer would get no events, since Update returns
// early.
void CommandPalette::EnterMultiLine(bool blocker) {
  composerTop_ = 0;
  MultiLine = true;
  Composer.SetValue("");
  MultiLineIsBlocker = blocker;
  MultiLineIsTodo = false;
  Input.SetValue("");
}

// OpenPalette has to come first because it clears the composer and its flags; revealCursor comes
// last because the scroll position depends on the new text.
void CommandPalette::EnterEditing(const std::string& text, bool blocker) {
  OpenPalette();
  MultiLine = true;
  Composer.SetValue(text);
  MultiLineIsBlocker = blocker;
  composerTop_ = 0;
  revealCursor();
}

// The input is compared untrimmed: "/NO" keeps "/note", but "/note " with its trailing space does
// not match it.
std::vector<CommandEntry> CommandPalette::visiblePaletteCommands() const {
  const std::string typed = Lower(Input.Value());
  std::vector<CommandEntry> visible;
  for (const CommandEntry& command : paletteCommands) {
    const bool writes =
        command.Command == "/note" || command.Command == "/block" || command.Command == "/close";
    if (SessionClosed && writes) {
      continue;
    }
    if (typed.empty() || typed == "/" || Lower(command.Command).starts_with(typed)) {
      visible.push_back(command);
    }
  }
  return visible;
}

term::Cmd CommandPalette::Update(const term::Msg& msg) {
  // This also drops a clipboard read that finishes after the palette was closed.
  if (!Open) {
    return {};
  }
  if (const auto* key = term::MsgAs<term::KeyMsg>(msg)) {
    if (key->paste) {
      handlePaste(key->runes);
      return {};
    }
    // The handler is picked once, before the key is applied, so the key that opens the composer is
    // not also typed into it.
    term::Cmd cmd = MultiLine ? handleMultiLineKey(*key) : handleKey(*key);
    revealCursor();
    return cmd;
  }
  if (const auto* paste = term::MsgAs<pasteMsg>(msg)) {
    handlePaste(paste->text);
    return {};
  }
  if (const auto* mouse = term::MsgAs<term::MouseMsg>(msg); mouse != nullptr && !MultiLine) {
    return handleMouse(*mouse);
  }
  return {};
}

void CommandPalette::handlePaste(std::string_view text) {
  if (text.empty()) {
    return;
  }
  // The inputs normalise line breaks and keep only the first line of a one-line paste.
  (MultiLine ? Composer : Input).Insert(text);
  revealCursor();
}

// Navigation, submitting and clipboard keys are tested before plain text, and whatever matches
// nothing is swallowed without effect.
term::Cmd CommandPalette::handleKey(const term::KeyMsg& key) {
  const size_t rows = visiblePaletteCommands().size();
  Rows.SetCount(static_cast<int>(rows));
  const std::string& name = key.key;
  if (name == "up" || name == "down" || name == "tab") {
    if (rows == 0) {
      Rows.ClearSelection();
    } else if (name == "up") {
      Rows.Prev(widgets::Wrap::kWrap);
    } else {
      // "tab" cycles past the last row to the first, while "down" stops at the end.
      Rows.Next(name == "tab" ? widgets::Wrap::kWrap : widgets::Wrap::kStop);
    }
    Rows.SetHover(-1);
    return {};
  }
  if (name == "esc") {
    ClosePalette();
    return {};
  }
  if (name == "enter") {
    return handleEnter();
  }
  if (name == "ctrl+c" || name == "ctrl+x") {
    // The text is taken before the cut deletes it; with nothing selected the clipboard is left
    // alone.
    std::string selected = Input.SelectedText();
    if (selected.empty()) {
      return {};
    }
    if (name == "ctrl+x") {
      Input.DeleteSelection();
    }
    return copyCmd(std::move(selected), name == "ctrl+c" ? "copy" : "cut");
  }
  if (name == "ctrl+v") {
    return pasteCmd();
  }
  if (name == "backspace") {
    Input.DeleteBackward();
    clampRows();
    return {};
  }
  if (TypesOneCharacter(key)) {
    if (!IsControl(key.runes)) {
      Input.Insert(key.runes);
    }
    // Dropping the selection makes a following "enter" submit the typed text instead of a row
    // picked earlier.
    Rows.ClearSelection();
    Rows.SetHover(-1);
    // The space is already in the input here, so "/note" plus a space trims back to "/note" and
    // opens the composer, while "/notes " does not.
    if (key.runes == " " && NamesTextCommand(Input.Value())) {
      EnterMultiLine(base::TrimSpace(Input.Value()) == "/block");
    }
    return {};
  }
  static constexpr std::string_view kEditingKeys[] = {"left",       "right",      "home",
                                                      "end",        "shift+left", "shift+right",
                                                      "shift+home", "shift+end",  "ctrl+a"};
  if (std::find(std::begin(kEditingKeys), std::end(kEditingKeys), name) != std::end(kEditingKeys)) {
    Input.Update(key);
  }
  return {};
}

void CommandPalette::clampRows() {
  Rows.SetCount(static_cast<int>(visiblePaletteCommands().size()));
  Rows.ClampSelection();
}

// A selected row wins over the typed text. The bounds check matters because the list can shrink
// after a row was selected; a stale row falls through to the text.
term::Cmd CommandPalette::handleEnter() {
  const std::vector<CommandEntry> visible = visiblePaletteCommands();
  const int selected = Rows.Selected();
  if (selected >= 0 && static_cast<size_t>(selected) < visible.size()) {
    return chooseCommand(visible[static_cast<size_t>(selected)]);
  }
  const std::string input = Input.Value();
  if (input.empty()) {
    return {};
  }
  if (NamesTextCommand(input)) {
    EnterMultiLine(base::TrimSpace(input) == "/block");
    return {};
  }
  // Only text submitted as typed is recorded; commands chosen from the list and those that open
  // the composer return earlier.
  History.push_back(input);
  Input.SetValue("");
  return runCommand(input);
}

term::Cmd CommandPalette::chooseCommand(const CommandEntry& command) {
  if (command.NoArg) {
    return runCommand(std::string(command.Command));
  }
  Input.SetValue(std::string(command.Command) + " ");
  Rows.ClearSelection();
  Rows.SetHover(-1);
  EnterMultiLine(command.Command == "/block");
  return {};
}

// The palette is already closed when the message is handled, so a handler may open it again
// without being undone here.
term::Cmd CommandPalette::runCommand(std::string input) {
  ClosePalette();
  return term::Deliver(term::App(CommandExecutedMsg{std::move(input)}));
}

term::Cmd CommandPalette::handleMouse(const term::MouseMsg& mouse) {
  const bool no_button = mouse.button == term::MouseButton::kNone;
  if (!no_button && mouse.button != term::MouseButton::kLeft) {
    return {};
  }
  const std::vector<CommandEntry> visible = visiblePaletteCommands();
  Rows.SetCount(static_cast<int>(visible.size()));
  // With the first command at screen row 12, a click at y 14 hits row 2; a click above the list
  // gives a negative row and is rejected below.
  const int row = mouse.y - offsetY_;
  // Dragging with the left button held only hovers as well; a command is chosen on the press, and
  // the release does nothing.
  if (mouse.action == term::MouseAction::kMotion || no_button) {
    Rows.SetHover(row);
    return {};
  }
  if (mouse.action != term::MouseAction::kPress || row < 0 ||
      static_cast<size_t>(row) >= visible.size()) {
    return {};
  }
  Rows.Select(row);
  return chooseCommand(visible[static_cast<size_t>(row)]);
}

term::Cmd CommandPalette::copyCmd(std::string text, const char* action) const {
  // Text and environment are captured by value, because the command runs after this call has
  // returned and must not depend on the palette.
  term::Cmd write = [text = std::move(text), env = clipboardEnv]() -> std::optional<term::Msg> {
    // Without a clipboard program the terminal is asked to take the text (OSC 52). A failed
    // write is not reported: the clipboard is best effort.
    base::Result<platform::ClipboardWrite> written = platform::WriteClipboard(text, env);
    if (written && !written->osc52.empty()) {
      return term::PassthroughMsg{written->osc52};
    }
    return std::nullopt;
  };
  // The sequence reports the action after the write, whether or not the write succeeded.
  return term::Sequence({std::move(write), term::Deliver(term::App(ClipboardActionMsg{action}))});
}

// A failed or empty read sends no message. Otherwise the text goes into whichever input is active
// when the message arrives, not when the key was pressed.
term::Cmd CommandPalette::pasteCmd() const {
  return [env = clipboardEnv]() -> std::optional<term::Msg> {
    base::Result<std::string> text = platform::ReadClipboard(env);
    if (!text || text->empty()) {
      return std::nullopt;
    }
    return term::App(pasteMsg{*std::move(text)});
  };
}

}  // namespace tui
