#include "tui/help_overlay.h"

#include "style/ansi.h"
#include "tui/model.h"
#include "tui/overlay.h"
#include "tui/theme.h"

namespace tui {

std::string renderHelpOverlay(const Model& m) {
  return helpCardStyle.Render(helpTitleStyle.Render(" Help ", m.profile) + "\n\n" +
                                  helpHintStyle.Render("Press any key to dismiss", m.profile),
                              m.profile);
}

std::string renderHelpOverView(const std::string& screen, const Model& m) {
  std::string card = renderHelpOverlay(m);
  if (m.Width <= 0 || m.Height <= 0) {
    return card;
  }
  // The background loses its colours so that only the card stands out.
  return overlayBlock(style::Strip(screen), card, m.Width, m.Height, m.profile);
}

}  // namespace tui
