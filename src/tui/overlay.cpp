/*
 * Binds the theme to the fitting and compositing helpers of the widgets library. The fitting
 * functions forward their arguments as they are, while the two compositing ones add
 * overlayDimStyle, so a caller chooses only the colour profile. No state is kept between calls.
 */
#include "tui/overlay.h"

#include "tui/theme.h"
#include "widgets/modal.h"

namespace tui {

std::string fitOverlayLine(std::string_view line, int width) {
  return widgets::FitLine(line, width);
}

std::string fitHelpOverlayLine(std::string_view line, int width) {
  return widgets::FitLine(line, width);
}

std::vector<std::string> fitOverlayLines(std::string_view text, int width, int height) {
  return widgets::FitLines(text, width, height);
}

std::string overlayLine(std::string_view background_line, std::string_view overlay_line, int left,
                        int overlay_width, int total_width, style::ColorProfile profile) {
  return widgets::OverlayLine(background_line, overlay_line, left, overlay_width, total_width,
                              overlayDimStyle, profile);
}

std::string overlayBlock(std::string_view background, std::string_view overlay, int width,
                         int height, style::ColorProfile profile) {
  return widgets::CenterOver(background, overlay, width, height, overlayDimStyle, profile);
}

}  // namespace tui
