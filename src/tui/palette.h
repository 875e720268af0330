#pragma once

// The command palette's state: owned by the model through a shared reference and changed in
// place. While it is open it takes every key before anything else does.

#include <string>

#include "style/style.h"
#include "term/cmd.h"
#include "term/msg.h"

namespace tui {

class CommandPalette {
 public:
  bool Open = false;
  std::string Input;
  int SelectedIndex = -1;
  int HoverIndex = -1;
  // The text cursor's blink phase, shared by every text prompt of the UI.
  bool CursorVisible = false;
  // The shown session is closed, or there is none.
  bool SessionClosed = false;
  // The multi-line composer is shown instead of the one-line input.
  bool MultiLine = false;

  // Opens the one-line palette with an empty input and no selection, cursor shown.
  void OpenPalette();
  // Closes the palette (or composer); the input is left as it was.
  void ClosePalette();
  // The screen row of the first command row, for mouse hits.
  void SetOffset(int y) { offsetY_ = y; }
  // The width the palette may draw in.
  void SetWidth(int width) { width_ = width; }
  int offsetY() const { return offsetY_; }
  int width() const { return width_; }

  // Applies a key or mouse message while open; "esc" closes the palette and every other
  // message is taken without effect. The command to run, or none.
  term::Cmd Update(const term::Msg& msg);

  // The palette block: the input line framed, the empty text while closed.
  std::string View(style::ColorProfile profile) const;

 private:
  int offsetY_ = 0;
  int width_ = 0;
};

}  // namespace tui
