/*
 * Wraps a libvterm terminal so that tests can feed it a program's output and read back the
 * resulting screen. Write passes bytes to the parser, which updates the cells and reports mode
 * changes through SetTermProp into the fields of VtermScreen. CellAt converts one libvterm cell;
 * Row, Rows, Text and Contains are layered on it. Bytes the terminal wants to send back wait in
 * libvterm's output buffer until ReadOutput drains them, which both TakeReplies and BracketedPaste
 * do.
 */
#include "testing/vterm_screen.h"

#include <fmt/format.h>
#include <vterm.h>

#include <algorithm>

namespace testsupport {

namespace {

// Each branch puts the high bits in the lead byte and six bits in each following one: U+20AC
// becomes e2 82 ac.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Takes color by value because the RGB conversion overwrites it in place. The default and indexed
// checks must come before that call, while the original kind is still known.
CellColor ConvertColor(const VTermScreen* screen, VTermColor color, bool foreground) {
  CellColor out;
  out.is_default =
      foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color);
  if (VTERM_COLOR_IS_INDEXED(&color)) {
    out.index = color.indexed.idx;
  }
  vterm_screen_convert_color_to_rgb(screen, &color);
  out.r = color.rgb.red;
  out.g = color.rgb.green;
  out.b = color.rgb.blue;
  return out;
}

void ReadOutput(VTerm* vt, std::string& out) {
  char buffer[256];
  while (const size_t n = vterm_output_read(vt, buffer, sizeof(buffer))) {
    out.append(buffer, n);
  }
}

}  // namespace

std::string CellColor::Hex() const {
  // A default colour gives an empty string, so it differs from an explicit one with the same RGB;
  // 255, 0, 0 gives "#ff0000".
  return is_default ? std::string() : fmt::format("#{:02x}{:02x}{:02x}", r, g, b);
}

// libvterm reports mode changes through the screen's settermprop callback.
struct VtermScreen::Callbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    switch (prop) {
      case VTERM_PROP_ALTSCREEN:
        self->alt_screen_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORVISIBLE:
        self->cursor_visible_ = value->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        self->mouse_ = value->number == VTERM_PROP_MOUSE_CLICK  ? MouseMode::kClick
                       : value->number == VTERM_PROP_MOUSE_DRAG ? MouseMode::kDrag
                       : value->number == VTERM_PROP_MOUSE_MOVE ? MouseMode::kMove
                                                                : MouseMode::kNone;
        break;
      default:
        break;
    }
    return 1;
  }
};

VtermScreen::VtermScreen(int rows, int cols)
    : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(vt_)) {
  vterm_set_utf8(vt_, 1);
  // Without this libvterm ignores a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // Static because libvterm keeps the pointer, not a copy. The entries are positional: settermprop
  // is the fourth.
  static const VTermScreenCallbacks kCallbacks = {
      nullptr, nullptr, nullptr, &Callbacks::SetTermProp, nullptr, nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Reset comes after the callbacks are set, so the properties it initializes reach SetTermProp.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string VtermScreen::TakeReplies() {
  ReadOutput(vt_, replies_);
  return std::move(replies_);
}

void VtermScreen::Resize(int rows, int cols) {
  // Row and Rows loop up to these values, so they must match the size given to libvterm.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

bool VtermScreen::BracketedPaste() const {
  // libvterm keeps the bracketed-paste mode (2004) to itself; it shows in whether starting a
  // paste produces the CSI 200 ~ marker. Replies already waiting are kept; the probe's own
  // bytes are discarded.
  ReadOutput(vt_, replies_);
  vterm_keyboard_start_paste(vt_);
  std::string probe;
  ReadOutput(vt_, probe);
  // The end marker is drained too, or it would turn up later among the replies.
  vterm_keyboard_end_paste(vt_);
  std::string end;
  ReadOutput(vt_, end);
  return !probe.empty();
}

Cell VtermScreen::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  Cell out;
  // A cell holds a base character and any combining ones, ended by zero unless the array is full;
  // a blank cell leaves text empty.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(out.text, cell.chars[i]);
  }
  out.width = static_cast<unsigned char>(cell.width);
  out.bold = cell.attrs.bold != 0;
  out.italic = cell.attrs.italic != 0;
  out.underline = cell.attrs.underline != 0;
  out.reverse = cell.attrs.reverse != 0;
  out.fg = ConvertColor(screen_, cell.fg, true);
  out.bg = ConvertColor(screen_, cell.bg, false);
  return out;
}

std::string VtermScreen::Row(int row) const {
  std::string text;
  for (int col = 0; col < cols_;) {
    const Cell cell = CellAt(row, col);
    text += cell.text.empty() ? " " : cell.text;
    // A double-width character advances by 2, past the column it also covers; max keeps the loop
    // moving if the width is 0.
    col += std::max(1, cell.width);
  }
  // Trims trailing blanks: "ab  " has its last non-space at 1, so two bytes stay. For a blank row
  // npos + 1 wraps to 0, giving an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> VtermScreen::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(rows_));
  for (int row = 0; row < rows_; ++row) {
    rows.push_back(Row(row));
  }
  return rows;
}

std::string VtermScreen::Text() const {
  std::string text;
  for (const std::string& row : Rows()) {
    text += row + "\n";
  }
  return text;
}

// Matches within a single row, so text that continues on the next row is not found, nor are blanks
// trimmed from a row's end.
bool VtermScreen::Contains(std::string_view text) const {
  for (const std::string& row : Rows()) {
    if (row.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace testsupport
