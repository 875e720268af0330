#include "tui/palette.h"

#include <algorithm>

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
}

void CommandPalette::ClosePalette() {
  Open = false;
  SelectedIndex = -1;
  HoverIndex = -1;
  MultiLine = false;
}

term::Cmd CommandPalette::Update(const term::Msg& msg) {
  if (!Open) {
    return {};
  }
  if (const auto* key = term::MsgAs<term::KeyMsg>(msg); key != nullptr && key->key == "esc") {
    ClosePalette();
  }
  return {};
}

std::string CommandPalette::View(style::ColorProfile profile) const {
  if (!Open) {
    return {};
  }
  const std::string cursor = CursorVisible ? cursorStyle.Render(" ", profile) : " ";
  const int inner = std::max(width_ - paletteInputBoxStyle.HorizontalFrameSize(), 1);
  return paletteInputBoxStyle.Render(renderBoundedInputContent(" ", Input, cursor, "", inner),
                                     profile);
}

}  // namespace tui
