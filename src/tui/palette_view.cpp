// Drawing the palette: the framed command list above the framed one-line input, or the composer
// with its badge, wrapped rows, selection, cursor and key hint.

#include <algorithm>
#include <array>
#include <string_view>

#include "base/strings.h"
#include "base/text_width.h"
#include "tui/palette.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

constexpr std::string_view kEllipsis = "…";

// The one-line input at width cells after the prefix " ": the end of the text always in sight,
// the character under the cursor (or a cell after the text) drawn as the cursor while it shows.
std::string InputLine(const widgets::TextInput& input, bool cursor_visible, int width,
                      style::ColorProfile profile) {
  const std::string text = input.Value();
  const auto cursor = static_cast<size_t>(input.Cursor().col);
  if (!cursor_visible) {
    return renderBoundedInputContent(" ", text, " ", "", width);
  }
  if (cursor >= text.size()) {
    return renderBoundedInputContent(" ", text, cursorStyle.Render(" ", profile), "", width);
  }
  // The tail is cut from the plain text; the cursor is drawn into it where it falls.
  const std::string shown = renderInputTail(text, width - 1);
  const std::string_view tail = std::string_view(shown).starts_with(kEllipsis)
                                    ? std::string_view(shown).substr(kEllipsis.size())
                                    : std::string_view(shown);
  const size_t tail_start = text.size() - tail.size();
  if (!std::string_view(text).ends_with(tail) || cursor < tail_start) {
    return truncateInputToWidth(" " + shown, width);
  }
  const size_t at = shown.size() - tail.size() + (cursor - tail_start);
  const size_t length = base::NextGraphemeBoundary(text, cursor) - cursor;
  return truncateInputToWidth(" " + shown.substr(0, at) +
                                  cursorStyle.Render(shown.substr(at, length), profile) +
                                  shown.substr(at + length),
                              width);
}

// Byte ranges of line cut into rows of at most cells cells (a character wider than that gets a
// row of its own); one empty row for an empty line.
std::vector<std::pair<size_t, size_t>> VisualRows(std::string_view line, int cells) {
  std::vector<std::pair<size_t, size_t>> rows;
  size_t start = 0;
  int width = 0;
  for (size_t at = 0; at < line.size();) {
    const size_t next = base::NextGraphemeBoundary(line, at);
    const int w = base::DisplayWidth(line.substr(at, next - at));
    if (width + w > cells && at > start) {
      rows.emplace_back(start, at);
      start = at;
      width = 0;
    }
    width += w;
    at = next;
  }
  rows.emplace_back(start, line.size());
  return rows;
}

// The widths around a composer row: the badge's text, its padding, and a space.
int BadgeText(bool todo, bool blocker) {
  return base::DisplayWidth(todo ? "Todo" : blocker ? "/block" : "/note");
}

}  // namespace

int CommandPalette::composerRowCells() const {
  const int inner = std::max(width_ - paletteBoxStyle.HorizontalFrameSize(), 10);
  return std::max(inner - BadgeText(MultiLineIsTodo, MultiLineIsBlocker) - 2 - 1, 10);
}

int CommandPalette::composerRowBudget() const {
  // At most half the screen with the frame and the key hint, so the session above stays in
  // sight however long the text grows.
  return height_ > 0 ? std::max(height_ / 2 - 3, 1) : 0;
}

void CommandPalette::revealCursor() {
  const int budget = composerRowBudget();
  const int cursor_line = Composer.Cursor().row;
  const int last = static_cast<int>(Composer.Lines().size()) - 1;
  composerTop_ = std::clamp(composerTop_, 0, std::max(last, 0));
  if (!MultiLine || budget == 0 || cursor_line <= composerTop_) {
    composerTop_ = std::min(composerTop_, cursor_line);
    return;
  }
  // The earliest first line from which the cursor's line still ends inside the budget, found
  // from the cursor upwards so that only the lines on screen are wrapped.
  const int cells = composerRowCells();
  int rows = 0;
  int top = cursor_line;
  for (int line = cursor_line; line >= composerTop_; --line) {
    rows += static_cast<int>(VisualRows(Composer.Lines()[static_cast<size_t>(line)], cells).size());
    if (rows > budget && line < cursor_line) {
      break;
    }
    top = line;
  }
  composerTop_ = std::max(composerTop_, top);
}

std::string composerShortcutHint(int width) {
  static constexpr std::array<std::string_view, 6> kHints = {
      "Ctrl+A select all  ·  Ctrl+C copy  ·  Ctrl+X cut  ·  Ctrl+V paste  ·  Alt+Enter new "
      "line  ·  Enter submit  ·  Esc cancel",
      "Ctrl+A all  ·  Ctrl+C/X/V  ·  Alt+Enter new line  ·  Enter submit  ·  Esc cancel",
      "Alt+Enter new line  ·  Enter submit  ·  Esc cancel",
      "Alt+Enter line  ·  Enter submit  ·  Esc cancel",
      "Alt+Enter line  ·  Enter submit  ·  Esc",
      "Alt+Enter  ·  Enter  ·  Esc",
  };
  if (width <= 0) {
    return std::string(kHints.front());
  }
  for (const std::string_view hint : kHints) {
    if (base::DisplayWidth(hint) <= width) {
      return std::string(hint);
    }
  }
  return truncateInputToWidth(kHints.back(), width);
}

std::string CommandPalette::View(style::ColorProfile profile) const {
  if (!Open) {
    return {};
  }
  return MultiLine ? viewMultiLine(profile) : viewCommandLine(profile);
}

std::string CommandPalette::viewCommandLine(style::ColorProfile profile) const {
  const std::vector<CommandEntry> visible = visiblePaletteCommands();
  std::vector<std::string> rows;
  for (size_t i = 0; i < visible.size(); ++i) {
    const int row = static_cast<int>(i);
    const std::string text =
        std::string(visible[i].Command) + "  " + mutedStyle.Render(visible[i].Description, profile);
    const style::Style& row_style = row == Rows.Selected() ? paletteSelectedStyle
                                    : row == Rows.Hover()  ? paletteHoverStyle
                                                           : paletteItemStyle;
    rows.push_back(row_style.Render(text, profile));
  }
  if (rows.empty()) {
    rows.push_back(paletteItemStyle.Render("No matching commands", profile));
  }
  const std::string list = paletteBoxStyle.Render(base::Join(rows, "\n"), profile);
  // Both frames are equally wide.
  const int inner =
      std::max(maxRenderedLineWidth(list) - paletteInputBoxStyle.HorizontalFrameSize(), 1);
  const std::string input = paletteInputBoxStyle.Width(inner).Render(
      InputLine(Input, CursorVisible, inner, profile), profile);
  return list + "\n" + input;
}

std::string CommandPalette::viewMultiLine(style::ColorProfile profile) const {
  const std::string_view badge_text = MultiLineIsTodo      ? "Todo"
                                      : MultiLineIsBlocker ? "/block"
                                                           : "/note";
  const style::Style& badge_style = MultiLineIsTodo      ? todoBadgeStyle
                                    : MultiLineIsBlocker ? blockerBadgeStyle
                                                         : paletteSelectedStyle;
  const std::string badge = badge_style.Render(badge_text, profile);
  const int badge_width = base::DisplayWidth(badge_text);
  const std::string gutter(static_cast<size_t>(badge_width + 2 + 1), ' ');
  const int inner = std::max(width_ - paletteBoxStyle.HorizontalFrameSize(), 10);
  const int row_cells = composerRowCells();
  const int budget = composerRowBudget();

  const widgets::TextPos cursor = Composer.Cursor();
  const bool selecting = Composer.HasSelection();
  const widgets::TextRange selection = Composer.SelectionBounds();
  const std::vector<std::string>& lines = Composer.Lines();
  std::vector<std::string> out;
  // From the first line shown, as many rows as fit; a line is never cut off at the bottom unless
  // it alone is taller than the room.
  for (size_t r = static_cast<size_t>(composerTop_); r < lines.size(); ++r) {
    const std::string& line = lines[r];
    const int row = static_cast<int>(r);
    // The selected bytes of this line.
    size_t sel_from = 0;
    size_t sel_to = 0;
    if (selecting && selection.start.row <= row && row <= selection.end.row) {
      sel_from = selection.start.row == row ? static_cast<size_t>(selection.start.col) : 0;
      sel_to = selection.end.row == row ? static_cast<size_t>(selection.end.col) : line.size();
    }
    const bool cursor_here = CursorVisible && cursor.row == row;
    const auto cursor_at = static_cast<size_t>(cursor.col);
    const std::vector<std::pair<size_t, size_t>> visual = VisualRows(line, row_cells);
    if (budget > 0 && !out.empty() && static_cast<int>(out.size() + visual.size()) > budget) {
      break;
    }
    for (size_t v = 0; v < visual.size(); ++v) {
      if (budget > 0 && static_cast<int>(out.size()) >= budget) {
        break;
      }
      const auto [from, to] = visual[v];
      std::string drawn;
      // Pieces split at the selection's ends and around the character under the cursor.
      for (size_t at = from; at < to;) {
        const bool on_cursor = cursor_here && at == cursor_at;
        const bool selected = at >= sel_from && at < sel_to;
        size_t end = on_cursor ? base::NextGraphemeBoundary(line, at) : to;
        if (!on_cursor) {
          for (const size_t stop : {sel_from, sel_to, cursor_here ? cursor_at : to}) {
            if (stop > at && stop < end) {
              end = stop;
            }
          }
        }
        const style::Style& piece_style = on_cursor ? (selected ? selectedCursorStyle : cursorStyle)
                                          : selected ? selectionStyle
                                                     : composerTextStyle;
        drawn += piece_style.Render(line.substr(at, end - at), profile);
        at = end;
      }
      if (from == to) {
        drawn = composerTextStyle.Render(" ", profile);
      }
      if (v + 1 == visual.size() && cursor_here && cursor_at >= line.size()) {
        drawn += cursorStyle.Render(" ", profile);
      }
      // The badge leads the first row shown, also when the composer is scrolled.
      const bool first = out.empty();
      std::string row = first ? badge + " " : gutter;
      row += drawn;
      out.push_back(std::move(row));
    }
  }
  out.push_back(mutedStyle.Render(composerShortcutHint(inner), profile));
  return paletteBoxStyle.Render(base::Join(out, "\n"), profile);
}

}  // namespace tui
