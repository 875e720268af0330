#include "tui/palette.h"

#include <algorithm>

#include "base/strings.h"
#include "tui/messages.h"
#include "tui/text_fit.h"
#include "tui/theme.h"

namespace tui {

void CommandPalette::OpenPalette() {
  Open = true;
  Input.clear();
  SelectedIndex = -1;
  HoverIndex = -1;
  CursorVisible = true;
  SessionClosed = false;
  MultiLine = false;
  Composer.SetValue("");
  MultiLineIsBlocker = false;
}

void CommandPalette::ClosePalette() {
  Open = false;
  SelectedIndex = -1;
  HoverIndex = -1;
  MultiLine = false;
  Composer.SetValue("");
  MultiLineIsBlocker = false;
}

void CommandPalette::EnterEditing(const std::string& text, bool blocker) {
  OpenPalette();
  MultiLine = true;
  Composer.SetValue(text);
  MultiLineIsBlocker = blocker;
}

term::Cmd CommandPalette::Update(const term::Msg& msg) {
  const auto* key = term::MsgAs<term::KeyMsg>(msg);
  if (!Open || key == nullptr) {
    return {};
  }
  if (key->key == "esc") {
    ClosePalette();
    return {};
  }
  if (MultiLine) {
    return handleMultiLineKey(*key);
  }
  return {};
}

term::Cmd CommandPalette::handleMultiLineKey(const term::KeyMsg& key) {
  if (key.key != "enter") {
    Composer.Update(key);
    return {};
  }
  std::string text(base::TrimSpace(Composer.Value()));
  const bool blocker = MultiLineIsBlocker;
  ClosePalette();
  if (text.empty()) {
    return {};
  }
  return term::Deliver(term::App(MultiLineNoteMsg{std::move(text), blocker, false}));
}

std::string CommandPalette::View(style::ColorProfile profile) const {
  if (!Open) {
    return {};
  }
  if (MultiLine) {
    return viewMultiLine(profile);
  }
  const std::string cursor = CursorVisible ? cursorStyle.Render(" ", profile) : " ";
  const int inner = std::max(width_ - paletteInputBoxStyle.HorizontalFrameSize(), 1);
  return paletteInputBoxStyle.Render(renderBoundedInputContent(" ", Input, cursor, "", inner),
                                     profile);
}

std::string CommandPalette::viewMultiLine(style::ColorProfile profile) const {
  const int inner = std::max(width_ - paletteBoxStyle.HorizontalFrameSize(), 10);
  const widgets::TextPos cursor = Composer.Cursor();
  std::string text;
  for (size_t row = 0; row < Composer.Lines().size(); ++row) {
    const std::string& line = Composer.Lines()[row];
    std::string drawn = composerTextStyle.Render(line, profile);
    if (static_cast<int>(row) == cursor.row) {
      const auto col = static_cast<size_t>(cursor.col);
      const std::string cell = CursorVisible ? cursorStyle.Render(" ", profile) : " ";
      drawn = composerTextStyle.Render(line.substr(0, col), profile) + cell +
              composerTextStyle.Render(line.substr(col), profile);
    }
    if (row > 0) {
      text += '\n';
    }
    text += truncateInputToWidth(" " + drawn, inner);
  }
  return paletteBoxStyle.Render(text, profile);
}

}  // namespace tui
