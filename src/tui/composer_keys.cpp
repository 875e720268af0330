// The composer's keys: editing lines of text by whole characters, selecting, the clipboard,
// submitting and cancelling.

#include "base/strings.h"
#include "tui/messages.h"
#include "tui/palette.h"

namespace tui {

term::Cmd CommandPalette::handleMultiLineKey(const term::KeyMsg& key) {
  const std::string& name = key.key;
  if (name == "esc") {
    ClosePalette();
    return {};
  }
  if (name == "enter") {
    std::string text(base::TrimSpace(Composer.Value()));
    const bool blocker = MultiLineIsBlocker;
    const bool todo = MultiLineIsTodo;
    ClosePalette();
    if (text.empty()) {
      return {};
    }
    return term::Deliver(term::App(MultiLineNoteMsg{std::move(text), blocker, todo}));
  }
  // shift+home and shift+end select to the ends of the whole text, not of the line.
  if (name == "shift+home") {
    Composer.MoveTextStart(true);
    return {};
  }
  if (name == "shift+end") {
    Composer.MoveTextEnd(true);
    return {};
  }
  if (name == "ctrl+c" || name == "ctrl+x") {
    std::string selected = Composer.SelectedText();
    if (selected.empty()) {
      return {};
    }
    if (name == "ctrl+x") {
      Composer.DeleteSelection();
    }
    return copyCmd(std::move(selected), name == "ctrl+c" ? "copy" : "cut");
  }
  if (name == "ctrl+v") {
    return pasteCmd();
  }
  if (name == "backspace" && !Composer.HasSelection() && Composer.Cursor() == widgets::TextPos{}) {
    // Backspace on an empty first line leaves the composer for the one-line input, with the
    // command it was opened for typed again.
    if (Composer.Lines().front().empty() && !MultiLineIsTodo) {
      const bool blocker = MultiLineIsBlocker;
      MultiLine = false;
      Composer.SetValue("");
      Input.SetValue(blocker ? "/block " : "/note ");
    }
    return {};
  }
  // Typed text, line breaks (alt+enter), moving and selecting, delete and backspace, ctrl+a.
  Composer.Update(key);
  return {};
}

}  // namespace tui
