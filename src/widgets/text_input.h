#pragma once

// An editable field of one line or many: the text, a cursor and a selection, edited one
// character (grapheme cluster) at a time, with the standard editing keys. Owners that want other
// keys call the operations themselves; blinking is a phase the owner's timer toggles.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/msg.h"

namespace widgets {

// A place in the text: a line and a byte offset into it, always on a character boundary.
struct TextPos {
  int row = 0;
  int col = 0;

  bool operator==(const TextPos&) const = default;
  // Earlier lines first, then earlier columns. Written out: clang-tidy misreads the defaulted
  // form's comparison with 0 as a null pointer.
  std::strong_ordering operator<=>(const TextPos& other) const {
    return row != other.row ? row <=> other.row : col <=> other.col;
  }
};

// A stretch of text from start to end (excluded), start never after end.
struct TextRange {
  TextPos start;
  TextPos end;

  bool operator==(const TextRange&) const = default;
};

enum class LineMode { kSingleLine, kMultiLine };

class TextInput {
 public:
  explicit TextInput(LineMode mode = LineMode::kSingleLine);

  // Whether line breaks can be typed and pasted.
  bool MultiLine() const { return mode_ == LineMode::kMultiLine; }

  // The lines joined with "\n".
  std::string Value() const;
  // Replaces the whole text, cleaned as Insert cleans it; the cursor goes to the end and the
  // selection is dropped.
  void SetValue(std::string_view text);
  // The lines of the text; always at least one.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Where the cursor is.
  TextPos Cursor() const { return cursor_; }
  // Whether the text is empty.
  bool Empty() const { return lines_.size() == 1 && lines_.front().empty(); }

  // Inserts text at the cursor, in place of the selection if there is one, and leaves the cursor
  // after it. "\r\n" and "\r" count as "\n"; a single-line input keeps only what comes before the
  // first line break; control characters other than "\n" and "\t" are dropped. Text left empty
  // by that changes nothing.
  void Insert(std::string_view text);
  // Breaks the line at the cursor (replacing the selection); nothing in a single-line input.
  void InsertLineBreak();
  // Deletes the selection, else the character before the cursor, else joins the line onto the
  // one above; returns whether the text changed.
  bool DeleteBackward();
  // Deletes the selection, else the character after the cursor, else joins the next line onto
  // this one; returns whether the text changed.
  bool DeleteForward();

  // Cursor movement. With select, a selection starts at the cursor (unless one is already
  // under way) and follows it; without, the selection is dropped before moving.

  // One character left, from a line start to the end of the line above.
  void MoveLeft(bool select);
  // One character right, from a line end to the start of the line below.
  void MoveRight(bool select);
  // To the line above at the same display column or the nearest character boundary left of it,
  // at most its end; nothing on the first line.
  void MoveUp(bool select);
  // To the line below, as MoveUp; nothing on the last line.
  void MoveDown(bool select);
  void MoveLineStart(bool select);
  void MoveLineEnd(bool select);
  void MoveTextStart(bool select);
  void MoveTextEnd(bool select);

  // Whether some text is selected.
  bool HasSelection() const;
  // The selection in text order; start and end at the cursor when nothing is selected.
  TextRange SelectionBounds() const;
  // The selected text, its lines joined with "\n"; empty when nothing is selected.
  std::string SelectedText() const;
  // Removes the selected text and returns it, the cursor where it started; empty when nothing
  // was selected.
  std::string DeleteSelection();
  // Selects the whole text, the cursor at its end; nothing when the text is empty.
  void SelectAll();
  void ClearSelection() { anchor_.reset(); }

  // Applies one of the standard keys and returns whether it was one: a paste, a typed character,
  // backspace, delete, left, right, home, end (each also with shift, to select), ctrl+a (select
  // all), and for a multi-line input up, down, shift+up, shift+down and alt+enter (line break).
  // Typed text holding a line break is inserted as a paste would be; other typed control
  // characters are taken and dropped. Any other key (enter, esc, tab, ...) is left to the owner.
  // A key taken shows the cursor.
  bool Update(const term::KeyMsg& key);

  // Whether the cursor is in its visible blink phase.
  bool CursorVisible() const { return cursor_visible_; }
  // Puts the cursor in its visible phase: when the input opens and whenever it is typed into.
  void ShowCursor() { cursor_visible_ = true; }
  // Switches the blink phase; the owner calls it from its own timer.
  void Blink() { cursor_visible_ = !cursor_visible_; }

 private:
  // Starts or drops the selection before a move.
  void BeginMove(bool select);
  // Moves the cursor to the next character boundary at or after it, which an edit that made
  // characters join (a base letter typed before a combining mark) may have left it short of.
  void SnapCursor();
  // Moves the cursor to row at the display column it has now, or the nearest boundary left of
  // it.
  void MoveToRow(int row);
  std::string& Line(int row) { return lines_[static_cast<size_t>(row)]; }
  const std::string& Line(int row) const { return lines_[static_cast<size_t>(row)]; }
  int LastRow() const { return static_cast<int>(lines_.size()) - 1; }

  LineMode mode_;
  std::vector<std::string> lines_{std::string()};
  TextPos cursor_;
  // Where the selection started; the selection runs from here to the cursor.
  std::optional<TextPos> anchor_;
  bool cursor_visible_ = true;
};

}  // namespace widgets
