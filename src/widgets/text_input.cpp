/*
 * Edits text held as a list of lines, with a cursor and an optional anchor whose columns are byte
 * offsets. Update turns keys into edits and moves; typed and pasted text passes through Insert,
 * which cleans it before it reaches the lines. The selection runs between anchor and cursor, so
 * moves settle the anchor before the cursor changes, and edits remove or clear it. Edits that join
 * text finish by snapping the cursor to a grapheme boundary, since the joined parts may form one
 * character.
 */
#include "widgets/text_input.h"

#include <algorithm>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "base/text_width.h"

namespace widgets {

namespace {

bool IsControl(char c) {
  // As a signed char, a UTF-8 byte of 0x80 or more would be negative, count as below 0x20 and be
  // dropped.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// text with its line breaks as "\n", cut at the first one for a single line, without the C0
// control characters and with the rest made terminal-safe (C1 controls and invalid UTF-8 in their
// visible forms), so whatever the input holds can be drawn as it stands.
std::string Clean(std::string_view text, LineMode mode) {
  // Pairs are replaced first; otherwise "a\r\nb" would turn into two line breaks.
  std::string normalised = base::ReplaceAll(base::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
  if (mode == LineMode::kSingleLine) {
    // Without a break find gives npos, which erase would reject by throwing; limited to the size,
    // it erases nothing.
    normalised.erase(std::min(normalised.find('\n'), normalised.size()));
  }
  std::string out;
  out.reserve(normalised.size());
  for (const char c : normalised) {
    if (!IsControl(c) || c == '\n' || c == '\t') {
      out += c;
    }
  }
  return base::TerminalSafe(out);
}

int Size(const std::string& line) {
  return static_cast<int>(line.size());
}

size_t Offset(int col) {
  return static_cast<size_t>(col);
}

}  // namespace

TextInput::TextInput(LineMode mode) : mode_(mode) {}

std::string TextInput::Value() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += lines_[i];
  }
  return out;
}

void TextInput::SetValue(std::string_view text) {
  // One empty line gives Insert a row to write to, and remains when the text is empty or cleans to
  // nothing.
  lines_.assign(1, std::string());
  cursor_ = {};
  anchor_.reset();
  Insert(text);
}

void TextInput::Insert(std::string_view text) {
  const std::string clean = Clean(text, mode_);
  // Tested before the selection is deleted, so input that cleans to nothing leaves the selected
  // text alone.
  if (clean.empty()) {
    return;
  }
  // This moves the cursor and may erase rows, so it has to come before the cursor's line is looked
  // up.
  DeleteSelection();
  const std::vector<std::string_view> pieces = base::Split(clean, "\n");
  std::string& line = Line(cursor_.row);
  // The text after the cursor is set aside and put back behind the last piece: "X\nY" inserted
  // after "ab" in "abcd" gives "abX" and "Ycd", with the cursor after "Y".
  const std::string tail = line.substr(Offset(cursor_.col));
  line.erase(Offset(cursor_.col));
  line += pieces.front();
  if (pieces.size() == 1) {
    cursor_.col = Size(line);
    line += tail;
  } else {
    const auto at = lines_.begin() + cursor_.row + 1;
    // Inserting rows can move the stored strings, so the reference to the first line must not be
    // used from here on.
    lines_.insert(at, pieces.begin() + 1, pieces.end());
    cursor_.row += static_cast<int>(pieces.size()) - 1;
    // Measured before the tail is added, so the cursor ends right after the inserted text.
    cursor_.col = Size(Line(cursor_.row));
    Line(cursor_.row) += tail;
  }
  SnapCursor();
}

void TextInput::InsertLineBreak() {
  if (MultiLine()) {
    Insert("\n");
  }
}

// Returns false only when there is no selection and the cursor is at the very start of the text.
bool TextInput::DeleteBackward() {
  if (HasSelection()) {
    DeleteSelection();
    return true;
  }
  // An anchor equal to the cursor selects nothing now, but would once the cursor moves, so it goes
  // before the edit.
  anchor_.reset();
  std::string& line = Line(cursor_.row);
  if (cursor_.col > 0) {
    const size_t start = base::PrevGraphemeBoundary(line, Offset(cursor_.col));
    line.erase(start, Offset(cursor_.col) - start);
    cursor_.col = static_cast<int>(start);
  } else if (cursor_.row > 0) {
    std::string& above = Line(cursor_.row - 1);
    // The old length of the line above is where the two lines meet, and so where the cursor goes.
    const int join = Size(above);
    above += line;
    lines_.erase(lines_.begin() + cursor_.row);
    cursor_ = {cursor_.row - 1, join};
  } else {
    return false;
  }
  SnapCursor();
  return true;
}

bool TextInput::DeleteForward() {
  if (HasSelection()) {
    DeleteSelection();
    return true;
  }
  anchor_.reset();
  std::string& line = Line(cursor_.row);
  if (cursor_.col < Size(line)) {
    const size_t end = base::NextGraphemeBoundary(line, Offset(cursor_.col));
    line.erase(Offset(cursor_.col), end - Offset(cursor_.col));
  } else if (cursor_.row < LastRow()) {
    // The next row is copied before it is erased; the cursor stays where it is, now between the
    // joined parts.
    line += Line(cursor_.row + 1);
    lines_.erase(lines_.begin() + cursor_.row + 1);
  } else {
    return false;
  }
  SnapCursor();
  return true;
}

// Must run before the cursor changes: the first selecting move fixes the anchor at the old
// position, and later ones keep it.
void TextInput::BeginMove(bool select) {
  if (!select) {
    anchor_.reset();
  } else if (!anchor_) {
    anchor_ = cursor_;
  }
}

// One boundary back and one forward returns a cursor already on a boundary to its place, and moves
// one inside a grapheme to its end. With "e" typed before a two-byte combining accent, column 1
// goes back to 0 and forward to 3.
void TextInput::SnapCursor() {
  if (cursor_.col > 0) {
    const std::string& line = Line(cursor_.row);
    cursor_.col = static_cast<int>(
        base::NextGraphemeBoundary(line, base::PrevGraphemeBoundary(line, Offset(cursor_.col))));
  }
}

void TextInput::MoveLeft(bool select) {
  BeginMove(select);
  if (cursor_.col > 0) {
    cursor_.col =
        static_cast<int>(base::PrevGraphemeBoundary(Line(cursor_.row), Offset(cursor_.col)));
  } else if (cursor_.row > 0) {
    --cursor_.row;
    cursor_.col = Size(Line(cursor_.row));
  }
}

void TextInput::MoveRight(bool select) {
  BeginMove(select);
  const std::string& line = Line(cursor_.row);
  if (cursor_.col < Size(line)) {
    cursor_.col = static_cast<int>(base::NextGraphemeBoundary(line, Offset(cursor_.col)));
  } else if (cursor_.row < LastRow()) {
    cursor_ = {cursor_.row + 1, 0};
  }
}

void TextInput::MoveUp(bool select) {
  BeginMove(select);
  if (cursor_.row > 0) {
    MoveToRow(cursor_.row - 1);
  }
}

void TextInput::MoveDown(bool select) {
  BeginMove(select);
  if (cursor_.row < LastRow()) {
    MoveToRow(cursor_.row + 1);
  }
}

void TextInput::MoveToRow(int row) {
  // Columns are compared in cells, so the cursor stays above or below where it was even when
  // the lines hold wide or multi-byte characters.
  const std::string_view line = Line(cursor_.row);
  // Measured anew on each move: after one wide character (3 bytes, 2 cells) the cursor lands at
  // byte 2 of "abcd". A shorter line puts it at that line's end, and the next move starts from
  // that smaller column.
  const int cells = base::DisplayWidth(line.substr(0, Offset(cursor_.col)));
  cursor_ = {row, static_cast<int>(base::CutToWidth(Line(row), cells).size())};
}

void TextInput::MoveLineStart(bool select) {
  BeginMove(select);
  cursor_.col = 0;
}

void TextInput::MoveLineEnd(bool select) {
  BeginMove(select);
  cursor_.col = Size(Line(cursor_.row));
}

void TextInput::MoveTextStart(bool select) {
  BeginMove(select);
  cursor_ = {};
}

void TextInput::MoveTextEnd(bool select) {
  BeginMove(select);
  cursor_ = {LastRow(), Size(lines_.back())};
}

bool TextInput::HasSelection() const {
  // Moving right and back left with shift held returns the cursor to its anchor, which counts as
  // no selection.
  return anchor_ && *anchor_ != cursor_;
}

TextRange TextInput::SelectionBounds() const {
  if (!anchor_) {
    return {cursor_, cursor_};
  }
  // Ordered so that a selection made backwards gives the same range as one made forwards.
  return {std::min(*anchor_, cursor_), std::max(*anchor_, cursor_)};
}

std::string TextInput::SelectedText() const {
  const auto [start, end] = SelectionBounds();
  if (start.row == end.row) {
    return Line(start.row).substr(Offset(start.col), Offset(end.col - start.col));
  }
  std::string out = Line(start.row).substr(Offset(start.col));
  for (int row = start.row + 1; row < end.row; ++row) {
    out += '\n';
    out += Line(row);
  }
  out += '\n';
  out += Line(end.row).substr(0, Offset(end.col));
  return out;
}

std::string TextInput::DeleteSelection() {
  if (!HasSelection()) {
    // Left in place, an anchor at the cursor would make the text inserted next appear selected.
    anchor_.reset();
    return {};
  }
  const auto [start, end] = SelectionBounds();
  std::string removed = SelectedText();
  // The new line is built completely before it is assigned, so this also works within one row.
  // From column 1 of "abc" to column 2 of "ghi", two rows down, it gives "ai", and the erase below
  // removes the two rows after the first.
  Line(start.row) =
      Line(start.row).substr(0, Offset(start.col)) + Line(end.row).substr(Offset(end.col));
  lines_.erase(lines_.begin() + start.row + 1, lines_.begin() + end.row + 1);
  cursor_ = start;
  anchor_.reset();
  SnapCursor();
  return removed;
}

void TextInput::SelectAll() {
  if (Empty()) {
    return;
  }
  anchor_ = TextPos{};
  cursor_ = {LastRow(), Size(lines_.back())};
}

// Returns whether the key was taken. Paste comes first, then the bindings, then typed characters;
// a key matching none of them is left to the caller.
bool TextInput::Update(const term::KeyMsg& key) {
  struct Binding {
    std::string_view key;
    bool multi_line_only;
    void (*run)(TextInput&);
  };
  static constexpr Binding kBindings[] = {
      {"backspace", false, [](TextInput& in) { in.DeleteBackward(); }},
      {"delete", false, [](TextInput& in) { in.DeleteForward(); }},
      {"left", false, [](TextInput& in) { in.MoveLeft(false); }},
      {"right", false, [](TextInput& in) { in.MoveRight(false); }},
      {"home", false, [](TextInput& in) { in.MoveLineStart(false); }},
      {"end", false, [](TextInput& in) { in.MoveLineEnd(false); }},
      {"shift+left", false, [](TextInput& in) { in.MoveLeft(true); }},
      {"shift+right", false, [](TextInput& in) { in.MoveRight(true); }},
      {"shift+home", false, [](TextInput& in) { in.MoveLineStart(true); }},
      {"shift+end", false, [](TextInput& in) { in.MoveLineEnd(true); }},
      {"ctrl+a", false, [](TextInput& in) { in.SelectAll(); }},
      {"up", true, [](TextInput& in) { in.MoveUp(false); }},
      {"down", true, [](TextInput& in) { in.MoveDown(false); }},
      {"shift+up", true, [](TextInput& in) { in.MoveUp(true); }},
      {"shift+down", true, [](TextInput& in) { in.MoveDown(true); }},
      {"alt+enter", true, [](TextInput& in) { in.InsertLineBreak(); }},
  };

  if (key.paste) {
    Insert(key.runes);
    ShowCursor();
    return true;
  }
  for (const Binding& binding : kBindings) {
    if (key.key == binding.key && (MultiLine() || !binding.multi_line_only)) {
      // The result of a delete is ignored, so backspace at the start of the text still counts as
      // taken.
      binding.run(*this);
      ShowCursor();
      return true;
    }
  }
  if (key.runes.empty() || key.alt) {
    return false;
  }
  // A terminal without bracketed paste delivers pasted text as typed characters; a line break
  // among them means it is one, and it goes in whole. A lone control character (a stray ctrl
  // key) is swallowed so it neither shows up in the text nor reaches the owner's bindings.
  const bool line_break = key.runes.find_first_of("\r\n") != std::string::npos;
  // With a break present, Insert filters the controls: "a\rb" becomes two lines, or just "a" in a
  // single-line input. Without one, a single control character drops the whole input, tabs
  // included, although a pasted tab is kept.
  if (line_break || std::none_of(key.runes.begin(), key.runes.end(), IsControl)) {
    Insert(key.runes);
  }
  ShowCursor();
  return true;
}

}  // namespace widgets
