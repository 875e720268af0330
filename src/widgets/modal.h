#pragma once

// Laying one block over another: a modal card over the screen, whose visible rest is dimmed.
// Widths are display cells; all of these are pure functions.

#include <string>
#include <string_view>
#include <vector>

#include "style/style.h"

namespace widgets {

// background with foreground laid over it, the foreground's top-left cell at column x and row y
// (either may be negative). The foreground covers a rectangle of its block width; it is clipped
// to the background's rows and block width. Background lines are filled with spaces up to the
// foreground where they are shorter. Cells are exact: a wide character cut by an edge of the
// foreground shows as a space, and styles around the edges are re-opened and reset.
std::string PlaceOver(std::string_view background, std::string_view foreground, int x, int y);

// line without trailing "\r", cut to width and then filled with spaces to exactly width cells;
// the empty text for a width of 0 or less.
std::string FitLine(std::string_view line, int width);

// Exactly height lines of text (its lines once leading and trailing "\n" are removed, cut short
// or followed by empty ones), each fitted to exactly width cells by FitLine.
std::vector<std::string> FitLines(std::string_view text, int width, int height);

// One screen line: the background (escape sequences stripped, fitted to total_width) painted
// with dim, with overlay_line placed unchanged over the overlay_width cells from column left
// (limited to the screen); an overlay passing the right edge is fitted to the room left. An
// overlay_width of 0 or less gives the background line fitted to total_width, as it was.
std::string OverlayLine(std::string_view background_line, std::string_view overlay_line, int left,
                        int overlay_width, int total_width, const style::Style& dim,
                        style::ColorProfile profile);

// overlay centred over a width x height screen whose background is fitted and painted with dim;
// rows and columns of the overlay that fall off the screen are dropped, and the odd row or
// column goes below and right of it. overlay unchanged when width or height is below 1. Callers
// pass a background with its colours already stripped.
std::string CenterOver(std::string_view background, std::string_view overlay, int width, int height,
                       const style::Style& dim, style::ColorProfile profile);

}  // namespace widgets
