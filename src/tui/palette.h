#pragma once

// The command palette: a one-line input of slash commands above a filtered list of them, and the
// multi-line composer it switches to for notes, blockers, corrections and todos. The palette owns
// its inputs; while it is open it takes every key before anything else does.

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "style/style.h"
#include "term/cmd.h"
#include "term/msg.h"
#include "tui/palette_commands.h"
#include "widgets/list.h"
#include "widgets/text_input.h"

namespace tui {

class CommandPalette {
 public:
  bool Open = false;
  // The one-line input, with its cursor and selection.
  widgets::TextInput Input{widgets::LineMode::kSingleLine};
  // Every text submitted from the one-line input with enter, oldest first.
  std::vector<std::string> History;
  // The selected and the hovered row of the visible commands.
  widgets::SelectableList Rows;
  // The text cursor's blink phase.
  bool CursorVisible = false;
  // The shown session is closed, or there is none.
  bool SessionClosed = false;
  // The multi-line composer is shown instead of the one-line input.
  bool MultiLine = false;
  // The composer's text, cursor and selection.
  widgets::TextInput Composer{widgets::LineMode::kMultiLine};
  // The composer writes a blocker.
  bool MultiLineIsBlocker = false;
  // The composer writes a todo.
  bool MultiLineIsTodo = false;
  // Where the clipboard programs are looked for; empty: this process's environment.
  platform::ClipboardEnv clipboardEnv;

  // Opens the one-line palette with an empty input and no selection, cursor shown.
  void OpenPalette();
  // Closes the palette (or composer); the one-line input keeps its text.
  void ClosePalette();
  // Switches to an empty composer for a note, or a blocker when blocker is set.
  void EnterMultiLine(bool blocker);
  // Opens the composer on text (one empty line for an empty text), the cursor at the end of its
  // last line, with the blocker badge when blocker is set.
  void EnterEditing(const std::string& text, bool blocker);
  // The screen row of the first command row, for mouse hits.
  void SetOffset(int y) { offsetY_ = y; }
  // The width the palette may draw in.
  void SetWidth(int width) { width_ = width; }
  // The terminal's height: the composer shows as many of its rows as leave the rest of the
  // screen room, scrolled to keep the cursor in sight (0: every row).
  void SetHeight(int height);
  int offsetY() const { return offsetY_; }
  int width() const { return width_; }

  // The commands the one-line input selects: all of them for an empty input or "/", else those
  // starting with it in any letter case; the ones that write to a session are left out while it
  // is closed.
  std::vector<CommandEntry> visiblePaletteCommands() const;

  // Applies a key, a paste or a mouse event while open; the command to run, or none.
  term::Cmd Update(const term::Msg& msg);
  // Inserts pasted text (line breaks normalised): the first line only in the one-line input.
  void handlePaste(std::string_view text);

  // The palette block: the command list above the input, or the composer; empty while closed.
  std::string View(style::ColorProfile profile) const;

 private:
  term::Cmd handleKey(const term::KeyMsg& key);
  term::Cmd handleMultiLineKey(const term::KeyMsg& key);
  term::Cmd handleMouse(const term::MouseMsg& mouse);
  term::Cmd handleEnter();
  // Chooses the visible command at row as enter or a click does: runs one that takes no text,
  // or starts the composer for one that does.
  term::Cmd chooseCommand(const CommandEntry& command);
  // Runs the typed input through the model's command handler.
  term::Cmd runCommand(std::string input);
  // After a text change: a selection past the end of the list moves onto its last row.
  void clampRows();

  // The clipboard keys: copy or cut what is selected, read what is there.
  term::Cmd copyCmd(std::string text, const char* action) const;
  term::Cmd pasteCmd() const;

  std::string viewCommandLine(style::ColorProfile profile) const;
  std::string viewMultiLine(style::ColorProfile profile) const;

  // Characters per composer row at the current width.
  int composerRowCells() const;
  // Composer rows that fit on screen; 0 for no limit.
  int composerRowBudget() const;
  // Scrolls the composer as little as needed for the cursor's line to be shown whole.
  void revealCursor();

  int offsetY_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The first composer line shown.
  int composerTop_ = 0;
};

// The composer's key hint for a width: the longest of its forms that fits.
std::string composerShortcutHint(int width);

}  // namespace tui
