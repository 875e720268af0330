// Screen composition: the current view's body on a Width x Height area, overlays on top.

#include <algorithm>
#include <string_view>

#include "base/strings.h"
#include "style/ansi.h"
#include "style/place.h"
#include "tui/active_session_view.h"
#include "tui/help_overlay.h"
#include "tui/model.h"
#include "tui/text_lines.h"

namespace tui {

namespace {

// A screen whose body is one plain line, with the bottom block (messages and key hints) pinned
// under it as on every screen.
std::string renderPlaceholder(std::string_view line, const Model& m) {
  const std::string bottom = renderBottomSection(false, m);
  const int height = std::max(m.Height - countLines(bottom), 1);
  return style::Place(m.Width, height, style::Align::kStart, style::Align::kStart, line) + "\n" +
         bottom;
}

std::string renderBody(const Model& m) {
  switch (m.CurrentView) {
    case ViewSessionList:
      return renderPlaceholder("<session list>", m);
    case ViewActiveSession:
      return m.ActiveSession ? renderActiveSession(m) : renderNoSession(m);
    case ViewHandoffPreview:
      return renderPlaceholder("<handoff preview>", m);
  }
  return "<tavrin TUI>";
}

// Every line cut to width cells: a header or card wider than the screen ends at its edge
// instead of relying on how the terminal clips. Nothing is cut before a size is known.
std::string CutToScreen(std::string_view screen, int width) {
  if (width <= 0) {
    return std::string(screen);
  }
  std::string out;
  out.reserve(screen.size());
  bool first = true;
  for (std::string_view line : base::Split(screen, "\n")) {
    if (!first) {
      out += '\n';
    }
    first = false;
    out += style::Truncate(line, width);
  }
  return out;
}

}  // namespace

std::string Model::View() const {
  std::string screen = CutToScreen(
      style::Place(Width, Height, style::Align::kStart, style::Align::kStart, renderBody(*this)),
      Width);
  if (ShowHelp) {
    screen = renderHelpOverView(screen, *this);
  }
  return screen;
}

}  // namespace tui
