#pragma once

// A terminal emulator in memory (libvterm): feed it what a program writes, read back the screen
// cell by cell and the modes the program switched on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace testsupport {

// A cell's colour as the terminal holds it.
struct CellColor {
  bool is_default = true;  // no colour was set
  int index = -1;          // palette index for 256-colour and 16-colour settings, else -1
  uint8_t r = 0, g = 0, b = 0;

  // "#rrggbb" (palette colours converted), or "" for the default colour.
  std::string Hex() const;
};

struct Cell {
  std::string text;  // the character (UTF-8), "" for a blank never written
  int width = 1;     // 2 for a wide character, whose right half is the next cell
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool reverse = false;
  CellColor fg;
  CellColor bg;
};

// How the program asked the terminal to report the mouse.
enum class MouseMode { kNone, kClick, kDrag, kMove };

// An xterm-like terminal of a fixed size, with the alternate screen enabled.
class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Interprets bytes as the terminal's output stream.
  void Write(std::string_view bytes);
  // Bytes the terminal sends back to the program (replies to status queries) since last time.
  std::string TakeReplies();
  void Resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // One row's text (wide characters once, trailing blanks removed); every row; one cell.
  std::string Row(int row) const;
  std::vector<std::string> Rows() const;
  Cell CellAt(int row, int col) const;
  // Rows joined with "\n", for failure messages.
  std::string Text() const;
  // Whether some row contains text.
  bool Contains(std::string_view text) const;

  // Modes in force.
  bool AltScreen() const { return alt_screen_; }
  bool CursorVisible() const { return cursor_visible_; }
  MouseMode MouseReporting() const { return mouse_; }
  bool BracketedPaste() const;

 private:
  struct Callbacks;

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  mutable std::string replies_;  // collected by BracketedPaste's probe as well
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
  MouseMode mouse_ = MouseMode::kNone;
};

}  // namespace testsupport
