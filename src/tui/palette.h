#pragma once

// The command palette's state: the one-line command input, and the multi-line composer that
// writes notes and blockers and corrects events. While it is open it takes every key before
// anything else does.

#include <string>

#include "style/style.h"
#include "term/cmd.h"
#include "term/msg.h"
#include "widgets/text_input.h"

namespace tui {

class CommandPalette {
 public:
  bool Open = false;
  std::string Input;
  int SelectedIndex = -1;
  int HoverIndex = -1;
  // The text cursor's blink phase.
  bool CursorVisible = false;
  // The shown session is closed, or there is none.
  bool SessionClosed = false;
  // The multi-line composer is shown instead of the one-line input.
  bool MultiLine = false;
  // The composer's text and cursor.
  widgets::TextInput Composer{widgets::LineMode::kMultiLine};
  // The composer writes a blocker.
  bool MultiLineIsBlocker = false;

  // Opens the one-line palette with an empty input and no selection, cursor shown.
  void OpenPalette();
  // Closes the palette (or composer); the input is left as it was.
  void ClosePalette();
  // Opens the composer on text (one empty line for an empty text), the cursor at the end of its
  // last line, with the blocker badge when blocker is set.
  void EnterEditing(const std::string& text, bool blocker);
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
  // The composer's keys: "enter" submits the trimmed text (nothing when it is empty), every other
  // key edits it.
  term::Cmd handleMultiLineKey(const term::KeyMsg& key);
  // The composer: its lines framed, the cursor cell on the cursor's line.
  std::string viewMultiLine(style::ColorProfile profile) const;

  int offsetY_ = 0;
  int width_ = 0;
};

}  // namespace tui
