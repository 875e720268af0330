#pragma once

// Laying a framed overlay (help card, todo box) over the screen, whose visible rest is dimmed in
// the theme's overlay colour: the modal placement of src/widgets with the theme applied.
// Widths are display cells; all of these are pure functions.

#include <string>
#include <string_view>
#include <vector>

#include "style/style.h"

namespace tui {

// line without trailing "\r", cut to width and then filled with spaces to exactly width cells;
// the empty text for a width of 0 or less.
std::string fitOverlayLine(std::string_view line, int width);

// The help card's twin of fitOverlayLine, with the same rule.
std::string fitHelpOverlayLine(std::string_view line, int width);

// Exactly height lines of the text (splitRenderedLines, cut short or filled with empty lines),
// each fitted to exactly width cells.
std::vector<std::string> fitOverlayLines(std::string_view text, int width, int height);

// One screen line: the background (escape sequences stripped, fitted to total_width) dimmed with
// overlayDimStyle, with overlay_line placed unchanged at column left (limited to the screen); an
// overlay passing the right edge is fitted to the room left. A overlay_width of 0 or less gives
// the background line fitted to total_width, undimmed.
std::string overlayLine(std::string_view background_line, std::string_view overlay_line, int left,
                        int overlay_width, int total_width, style::ColorProfile profile);

// The overlay centred over a width x height screen whose background is fitted and dimmed; rows
// and columns of the overlay that fall off the screen are dropped. The overlay unchanged when
// width or height is below 1. Callers pass a background with its colours already stripped.
std::string overlayBlock(std::string_view background, std::string_view overlay, int width,
                         int height, style::ColorProfile profile);

}  // namespace tui
