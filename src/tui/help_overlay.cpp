#include "tui/help_overlay.h"

#include "tui/theme.h"

namespace tui {

Handled HelpOverlay::HandleKey(const term::KeyMsg& /*key*/, Host& /*host*/) {
  Close();
  return Taken();
}

std::string HelpOverlay::View(const Shared& shared) const {
  return renderHelpOverlay(shared);
}

std::string renderHelpOverlay(const Shared& shared) {
  return helpCardStyle.Render(helpTitleStyle.Render(" Help ", shared.profile) + "\n\n" +
                                  helpHintStyle.Render("Press any key to dismiss", shared.profile),
                              shared.profile);
}

}  // namespace tui
